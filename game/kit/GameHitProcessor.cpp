/*
 * Tells the struck security camera or training target that a shot hit it.
 */
#include "game/kit/GameHitProcessor.h"

#include "engine/core/GameObject.h"
#include "game/world/CameraController.h"
#include "game/world/Target.h"

void GameHitProcessor::Reflect(engine::Visitor& v) {
    shooter::WeaponHitProcessor::Reflect(v);
}

bool GameHitProcessor::OnHitObject(engine::GameObject& hit, const engine::RaycastHit&) {
    // The camera is tested first, so an object with both components reacts as a camera only.
    if (auto* camera = hit.GetComponent<CameraController>())
        camera->DestroyCamera();
    else if (auto* target = hit.GetComponent<Target>())
        target->OnHit();
    return true;
}
