/*
 * Turns the player's entry into the detection volume into an alarm that nothing here resets. Awake
 * finds the sound source and silences it, Init supplies the controller, and OnTriggerEnter then
 * uses both, so the controller and the cone must be set before the first entry.
 */
#include "game/world/CameraEventHandler.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Visitor.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "kits/shooter/NpcAI.h"
#include "game/world/CameraController.h"

namespace {
// Alerted cone: red far beyond the usual 0..1 (it glows), barely opaque.
const engine::Color kAlertColor{255.f, 0.f, 0.f, 0.1f};
} // namespace

void CameraEventHandler::Reflect(engine::Visitor& v) {
    v.Field("alertFX", alertFX);
    v.Field("myController", myController);
    v.Field("triDetector_mat", triDetector_mat);
    v.Field("enemiesToAlert", enemiesToAlert);
}

void CameraEventHandler::Awake() {
    alertFX = GetComponent<engine::AudioSource>();
    if (engine::AudioSource* alarm = alertFX.get()) alarm->enabled = false;
}

void CameraEventHandler::Init(CameraController* controller) {
    myController = controller;
}

void CameraEventHandler::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    myController->SwitchHalo(1, 0);
    triDetector_mat->material()->color = kAlertColor;
    // Entries without an NPC are skipped, so one that is gone does not keep the rest from hunting.
    for (const engine::Ref<shooter::NpcAI>& npc : enemiesToAlert)
        if (shooter::NpcAI* ai = npc.get()) ai->huntPlayer = true;
    if (engine::AudioSource* alarm = alertFX.get(); alarm && !alarm->enabled) alarm->enabled = true;
}
