#pragma once
// Registers the objective triggers and the difficulty settings with the component registry:
// ObjectiveTrigger (methods Action, Over) and DifficultySettings (method setDifficulty, int).
namespace engine {
class Registry;
}

void RegisterObjectiveAndDifficultyComponents(engine::Registry& registry);
