/*
 * Looks up an ActivationController on the collider that enters or leaves and passes it 1 or 0; a
 * collider without one is ignored, and no tag is checked.
 */
#include "game/world/PlayerActivator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/world/ActivationController.h"

void PlayerActivator::Reflect(engine::Visitor&) {}

void PlayerActivator::OnTriggerEnter(engine::Collider& other) {
    if (auto* controller = other.GetComponent<ActivationController>()) controller->ActiveEnemy(1);
}

void PlayerActivator::OnTriggerExit(engine::Collider& other) {
    if (auto* controller = other.GetComponent<ActivationController>()) controller->ActiveEnemy(0);
}
