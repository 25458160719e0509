#pragma once
// Registers the screen fades, the brightness effect and the in-game menus (component types and
// the methods scene-file listeners may call). Call once at start-up, before scenes load.
namespace engine {
class Registry;
}

void RegisterFadeAndMenuComponents(engine::Registry& registry);
