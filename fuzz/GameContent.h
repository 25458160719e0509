#pragma once
// Shared by the fuzz targets that read scene and prefab files: the engine's and the game's
// component types registered once per process, and an engine reading content/ as the game does.
#include "engine/all/EngineComponents.h"
#include "engine/core/Resources.h"
#include "engine/reflect/Registry.h"
#include "game/GameComponents.h"

namespace fuzz {

// Before the first engine: every component type a scene or prefab file may name.
inline void RegisterGameTypesOnce() {
    static const bool registered = [] {
        engine::RegisterEngineComponents(engine::Registry::Global());
        RegisterGameComponents(engine::Registry::Global());
        return true;
    }();
    (void)registered;
}

// With an engine alive: content/ as the root of assets and prefabs, with the game's loaders.
inline void UseGameContent() {
    engine::Resources::SetContentRoot(FUZZ_CONTENT_DIR);
    RegisterGameAssetLoaders();
}

} // namespace fuzz
