#pragma once
// The game's kit hooks reach the mission's single instances (HUD, checkpoint chain, mission
// manager). A kit NPC, explosive or pickup may stand in a scene without them (a test range, a
// front-end backdrop): there the hook skips the call and logs one line naming what is missing,
// instead of faulting the frame.
#include <string>
#include <string_view>
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace gamekit {

// The instance, or null after logging "<hook>: no <what> in the scene".
template <class T>
T* SceneInstance(const engine::Ref<T>& instance, std::string_view what, std::string_view hook) {
    if (T* found = instance.get()) return found;
    engine::Debug::Log(std::string(hook) + ": no " + std::string(what) + " in the scene");
    return nullptr;
}

} // namespace gamekit
