#pragma once
// Registers the touch kit's component types (scene files, prefabs, Instantiate) and its enums.
namespace engine {
class Registry;
}

namespace touchkit {

void RegisterTouchKitComponents(engine::Registry& registry);

} // namespace touchkit
