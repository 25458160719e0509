#pragma once
// Registers the minimap's component types (scene files, prefabs, Instantiate).
namespace engine {
class Registry;
}

namespace minimap {

void RegisterMinimapComponents(engine::Registry& registry);

} // namespace minimap
