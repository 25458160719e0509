#pragma once
// Registers the game's versions of the shooter kit's components (player, NPC parts, explosive,
// weapon pickup, hit processing), as scene files name them.
namespace engine {
class Registry;
}

void RegisterKitComponents(engine::Registry& registry);
