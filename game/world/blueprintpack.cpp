/*
 * Handles a pickup in two places: Start hides the object when the loaded slot already records its
 * objective as done, and OnTriggerEnter runs the pickup itself when the player touches it. Both
 * end by deactivating the object.
 */
#include "game/world/blueprintpack.h"

#include <string>
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "kits/menu/ConfigStore.h"
#include "kits/minimap/MinimapMarker.h"
#include "game/mission/CheckPointController.h"
#include "game/mission/myGameManager.h"

void blueprintpack::Reflect(engine::Visitor&) {}

void blueprintpack::Start() {
    using menukit::ConfigStore;
    if (ConfigStore::GetInt("playloadedGame") != 1) return;
    // The saved flag of the disk's own objective (list entry kObjective - 1).
    const myGameManager* manager = myGameManager::Instance.get();
    // kObjective counts from one and the list from zero, so objective 7 is entry 6 and the list
    // needs at least 7 entries; with fewer, or without a manager, the disk stays.
    if (!manager || size_t(kObjective) > manager->objectives.size()) return;
    const int32_t index = manager->objectives[size_t(kObjective - 1)].index;
    const std::string slot = std::to_string(ConfigStore::GetInt(ConfigStore::kSlotKey));
    if (ConfigStore::GetInt("game_objective_" + std::to_string(index) + "_" + slot) == 1)
        gameObject().SetActive(false);
}

void blueprintpack::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    myGameManager::Instance->CompleteObjective(kObjective);
    if (auto* marker = GetComponent<minimap::MinimapMarker>()) marker->SetVisible(false);
    CheckPointController::instance->showNext(kNextCheckpoint, true);
    gameObject().SetActive(false);
}
