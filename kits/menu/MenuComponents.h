#pragma once
// Registers the menu kit's component types (and the methods scene-file listeners may call) with
// a reflection registry. Call once at start-up, before scenes or prefabs using them load.
namespace engine {
class Registry;
}

namespace menukit {

void RegisterMenuComponents(engine::Registry& registry);

} // namespace menukit
