#pragma once
// GameObjective: one entry of a gameplay scene's objective list (scene data), held by the mission
// manager. Callers name an entry by its objective number (see myGameManager::CompleteObjective);
// `index` is independent of the position in the list.
#include <cstdint>
#include <string>
#include "engine/core/Object.h"

namespace engine {
class AudioClip;
class Visitor;
} // namespace engine

struct GameObjective {
    std::string description;              // the text of its row in the objective list screen
    std::string des_Completed;            // completion text (scene data only)
    engine::Ref<engine::AudioClip> audio; // scene data only
    int32_t index = 0;       // shown as "Objective : <index>"; part of the saved flag key; the list
                             // screen leaves out entries numbered 20, 21 and 22
    bool status = false;     // completed during this run of the scene
    bool spawnEnemy = false; // completing it wakes the enemy area at the same list position
    bool isShowAD = false;   // scene data only

    void Reflect(engine::Visitor& v);
};
