#pragma once
// Registers the mission intro's component type (and the methods its buttons call) with a
// reflection registry. Call once at start-up, before scenes or prefabs using it load.
namespace engine {
class Registry;
}

void RegisterMissionIntroComponents(engine::Registry& registry);
