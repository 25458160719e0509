#pragma once
// Registers the combat world's components: training targets, security cameras, world triggers
// and scenery animators.
namespace engine {
class Registry;
}

void RegisterCombatWorldComponents(engine::Registry& registry);
