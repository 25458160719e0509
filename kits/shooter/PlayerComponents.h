#pragma once
// Registers the player side of the shooter kit with the reflection registry (scene files,
// prefabs, Instantiate). Called once by the application and by tests.
namespace engine {
class Registry;
}

namespace shooter {

void RegisterShooterPlayerComponents(engine::Registry& registry);

} // namespace shooter
