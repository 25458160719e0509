#pragma once
// Registers the vision filters' component types (scene files, prefabs, Instantiate).
namespace engine {
class Registry;
}

namespace visionfx {

void RegisterVisionEffectComponents(engine::Registry& registry);

} // namespace visionfx
