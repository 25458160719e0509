/*
 * Ties two component types, and the methods listed with each, to string names in the registry
 * passed in; the function keeps no state of its own.
 */
#include "game/world/ObjectiveAndDifficultyComponents.h"

#include "engine/reflect/Registry.h"
#include "game/mission/ObjectiveTrigger.h"
#include "game/world/DifficultySettings.h"

void RegisterObjectiveAndDifficultyComponents(engine::Registry& registry) {
    registry.Add<ObjectiveTrigger>("ObjectiveTrigger")
        .Method("Action", &ObjectiveTrigger::Action)
        .Method("Over", &ObjectiveTrigger::Over);
    registry.Add<DifficultySettings>("DifficultySettings")
        .Method("setDifficulty", &DifficultySettings::setDifficulty);
}
