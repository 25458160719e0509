// Prefab files: read into a prefab (nothing wakes), then instanced into the scene, which copies
// every field and remaps references inside the copy. A file that does not load must fail with
// SceneLoadError and leave nothing in the scene.
#include <cstdint>
#include <cstdlib>
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/reflect/Instantiate.h"
#include "engine/sceneio/SceneFiles.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/GameContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string file = fuzz::ScratchPath("prefab.json");
    fuzz::RegisterGameTypesOnce();
    fuzz::WriteFile(file, data, size);
    engine::Engine engine;
    fuzz::UseGameContent();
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
