#pragma once
// Registers the NPC side of the shooter kit (NPC AI, damage, attack, body parts, waypoint
// groups, explosives) with the reflection registry (scene files, prefabs, Instantiate). Called
// once by the application and by tests.
namespace engine {
class Registry;
}

namespace shooter {

void RegisterShooterNpcComponents(engine::Registry& registry);

} // namespace shooter
