/*
 * Runs the typing cut-in at a terminal and then moves the mission on. Entering the volume
 * registers this terminal with UIController, the button leads to EnableSecondaryCamAndPlayer, and
 * that starts StopTyping, which waits, restores the first-person view and settles the checkpoint.
 * Start fetches the manager that both later steps rely on.
 */
#include "game/world/DisableTrigger.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Visitor.h"
#include "kits/minimap/MinimapMarker.h"
#include "game/mission/CheckPointController.h"
#include "game/mission/UIController.h"
#include "game/mission/myGameManager.h"

namespace {
void MoveOnto(engine::GameObject& object, const engine::Transform& spot) {
    object.transform().SetPositionAndRotation(spot.position(), spot.rotation());
}
} // namespace

void DisableTrigger::Reflect(engine::Visitor& v) {
    v.Field("animOffset", animOffset);
    v.Field("camPos", camPos);
    v.Field("charPos", charPos);
    v.Field("anim_time", anim_time);
    v.Field("rescueIndex", rescueIndex);
    v.Field("gc", gc);
    v.Field("type", type);
}

void DisableTrigger::Start() {
    gc = myGameManager::Instance;
}

void DisableTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    UIController& menus = *UIController::instance;
    menus.btn_typing->SetActive(true);
    menus.RegisterDisableTrigger(this);
}

void DisableTrigger::OnTriggerExit(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    UIController::instance->btn_typing->SetActive(false);
}

void DisableTrigger::EnableSecondaryCamAndPlayer() {
    UIController::instance->btn_typing->SetActive(false);
    myGameManager& manager = *gc;
    manager.controlsUI->SetActive(false);
    engine::GameObject& figure = *manager.thirdPersonModel;
    // Figure and camera are placed before they are switched on, so neither is activated at its
    // former spot.
    MoveOnto(figure, *charPos);
    MoveOnto(*manager.thirdPersonCam, *camPos);
    figure.SetActive(true);
    engine::Ref<engine::Animator>(figure.GetComponent<engine::Animator>())
        ->SetFloat("State", animOffset);
    manager.thirdPersonCam->SetActive(true);
    if (auto* marker = GetComponent<minimap::MinimapMarker>()) marker->SetVisible(false);
    StartCoroutine("StopTyping", StopTyping());
}

engine::Routine DisableTrigger::StopTyping() {
    co_await engine::WaitForSeconds{anim_time};
    gc->EnableFirstPerson();
    // The first-person view is already back here, so an unknown kind can stop without leaving the
    // player in the cut-in.
    if (type != ComputerType::camera && type != ComputerType::airSupport) co_return;
    CheckPointController& chain = *CheckPointController::instance;
    // With rescueIndex 7, a chain at 6 shows checkpoint 7, while a chain at 7 or 8 only gets
    // objective 7 - 3 = 4 completed, if it is still open. An index of 3 or less gives no
    // objective.
    if (chain.CurrentNumber() < rescueIndex) {
        chain.showNext(rescueIndex, true);
    } else {
        // The chain is past this terminal's checkpoint already (its stage ended another way:
        // the hostage taker fell before anyone typed). Showing that checkpoint again would bring
        // back a stage nothing can end; the hacking still counts for its objective.
        const int32_t objective = rescueIndex - 3;
        if (objective >= 1 && !gc->GetStatusOfObjective(objective))
            gc->CompleteObjective(objective);
    }
    // Done last, since switching the object off also ends its routines.
    gameObject().SetActive(false);
}
