/*
 * Leads the player through one objective handover. Entering the volume binds the manager's button
 * to Action, which opens the panel and schedules Over; leaving unbinds it. Over closes the
 * presentation and can also run straight from OnTriggerEnter, so it must work without Action
 * having run and when called twice.
 */
#include "game/mission/ObjectiveTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Visitor.h"
#include "kits/minimap/MinimapMarker.h"
#include "game/hud/EventNamee.h"
#include "game/hud/StatusBar.h"
#include "game/mission/UIController.h"
#include "game/mission/myGameManager.h"

void ObjectiveTrigger::Reflect(engine::Visitor& v) {
    v.Field("objective", objective);
    v.Field("lastObjective", lastObjective);
    v.Field("once", once);
}

// ---- The volume ----

void ObjectiveTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    myGameManager::Instance->ObjectiveButtonAction(true, this, &ObjectiveTrigger::Action);
    if (lastObjective) Over();
}

void ObjectiveTrigger::OnTriggerExit(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    myGameManager::Instance->ObjectiveButtonAction(false, this, &ObjectiveTrigger::Action);
}

// ---- The presentation ----

void ObjectiveTrigger::Action() {
    myGameManager& manager = *myGameManager::Instance;
    manager.uIController->openObjective();
    // Unbinds here rather than waiting for the player to leave, as the volume is switched off just
    // below.
    manager.ObjectiveButtonAction(false, this, &ObjectiveTrigger::Action);
    if (objective) objective->SetActive(true);
    // Handed out once: the player cannot pick the same objective up again.
    if (auto* volume = GetComponent<engine::BoxCollider>()) volume->enabled = false;
    // The panel slowed the game down; the objective is shown with the world still moving.
    engine::Time::SetTimeScale(1.f);
    // Pressed at second 10, the button leads to Over at 15 and to the marker's removal at 16.
    Invoke(&ObjectiveTrigger::Over, kPresentSeconds);
}

void ObjectiveTrigger::Over() {
    if (objective) objective->SetActive(false);
    myGameManager::Instance->uIController->closeObjective();
    // Over can run twice on a lastObjective trigger, on entry and again after the button is
    // pressed; the flag limits the HUD event to the first run.
    if (!once) {
        StatusBar::instance->GameEvent(EventNamee::TaskCompleted);
        once = true;
    }
    engine::Time::SetTimeScale(1.f);
    if (auto* marker = GetComponent<minimap::MinimapMarker>())
        engine::Destroy(marker, kMarkerRemovalSeconds);
}
