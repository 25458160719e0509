#pragma once
// EventNamee: what happened, as reported to the HUD's mission statistics through
// StatusBar::GameEvent. The values are stored and passed as plain numbers (scene files use
// 0, 1, 2), so they stay fixed.
#include <cstdint>

enum class EventNamee : int32_t {
    EnemySpawned = 0, // an enemy appeared: no count changes, the percentages are refreshed
    EnemyKilled = 1,  // one more kill
    TaskCompleted = 2 // one more completed task
};
