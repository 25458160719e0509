/*
 * Keeps the intact and destroyed states of a camera with a red and a green halo. Start ties the
 * event handler to this controller unless the camera is already destroyed. Hits arrive through
 * DestroyCamera(), a restored state through the ObjectsSaver overload; both end in ShowDestroyed,
 * but only the hit path adds the particle effect and reports to the saver.
 */
#include "game/world/CameraController.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Visitor.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/CameraEventHandler.h"

void CameraController::Reflect(engine::Visitor& v) {
    v.Field("cameraType", cameraType);
    v.Field("obj_Camera", obj_Camera);
    v.Field("haloRed", haloRed);
    v.Field("haloGreen", haloGreen);
    v.Field("eventHandler", eventHandler);
    v.Field("particleEffect", particleEffect);
    v.Field("destroyedCamera", destroyedCamera);
    v.Field("isMoving", isMoving);
    v.Field("isAlerted", isAlerted);
    v.Field("anim", anim);
    v.Field("isDestroyed", isDestroyed);
    v.Field("hitPoints", hitPoints);
}

void CameraController::Start() {
    anim = GetComponent<engine::Animator>();
    if (isDestroyed) {
        if (engine::Animator* sweep = anim.get()) sweep->enabled = false;
        return; // shown destroyed from a loaded slot: no detection part any more
    }
    eventHandler->myController = this;
}

// The arguments act as flags, not brightness: (1, 0) shows red only, and any nonzero value counts
// as on.
void CameraController::SwitchHalo(int32_t rVal, int32_t gVal) {
    haloRed->gameObject().SetActive(rVal != 0);
    haloGreen->gameObject().SetActive(gVal != 0);
}

void CameraController::DestroyCamera() {
    // Starting from hitPoints 0, the first call only raises it to 1 and the second destroys the
    // camera; calls after that just count.
    if (isDestroyed || hitPoints < 1) {
        ++hitPoints;
        return;
    }
    ShowDestroyed();
    particleEffect->SetActive(true);
    ReportDestroyed();
}

void CameraController::DestroyCamera(ObjectsSaver*) {
    ShowDestroyed();
}

// Everything a shot-down camera shows, in both the live and the loaded case.
void CameraController::ShowDestroyed() {
    if (auto* handler = GetComponentInChildren<CameraEventHandler>(true))
        handler->triDetector_mat->gameObject().SetActive(false);
    isDestroyed = true;
    // Covers a call that comes before Start has filled anim.
    if (!anim) anim = GetComponent<engine::Animator>();
    if (engine::Animator* sweep = anim.get()) sweep->enabled = false;
    haloRed->gameObject().SetActive(false);
    haloGreen->gameObject().SetActive(false);
    obj_Camera->GetComponent<engine::MeshRenderer>()->enabled = false;
    // Start skips eventHandler when isDestroyed is set, because its object is gone from here on.
    engine::Destroy(&eventHandler->gameObject());
    destroyedCamera->SetActive(true);
}

void CameraController::ReportDestroyed() {
    if (auto* saver = GetComponent<ObjectsSaver>()) saver->DestroyHook();
}
