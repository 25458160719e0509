// Prefab files: read into a prefab (nothing wakes), then instanced into the scene, which copies
// every field and remaps references inside the copy. A file that does not load must fail with
// SceneLoadError and leave nothing in the scene.
#include <cstdint>
#include <cstdlib>
#include "engine/all/EngineComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Registry.h"
#include "engine/sceneio/SceneFiles.h"
#include "fuzz/FuzzSupport.h"
#include "game/GameComponents.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string file = fuzz::ScratchPath("prefab.json");
    static const bool registered = [] {
        engine::RegisterEngineComponents(engine::Registry::Global());
        RegisterGameComponents(engine::Registry::Global());
        return true;
    }();
    (void)registered;
    fuzz::WriteFile(file, data, size);
    engine::Engine engine;
    engine::Resources::SetContentRoot(FUZZ_CONTENT_DIR);
    RegisterGameAssetLoaders();
    std::unique_ptr<engine::Prefab> prefab;
    try {
        prefab = engine::SceneFiles::LoadPrefab(file);
    } catch (const engine::SceneLoadError&) {
        if (engine.activeScene().objectCount() != 0) std::abort();
        return 0;
    }
    engine::Instantiate(&prefab->root());
    return 0;
}
