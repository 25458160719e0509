#pragma once
// RegisterSecurityMachineComponents: registers the security machine and the hold-to-unlock
// button with the methods scene-file listeners may call on them (the button's press and release
// among them). Call once before scene files or prefabs are read, and before Instantiate copies
// either component.
namespace engine {
class Registry;
}

void RegisterSecurityMachineComponents(engine::Registry& registry);
