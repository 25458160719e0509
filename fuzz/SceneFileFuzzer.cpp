// Scene files as the game loads them: read from a file, built with every engine and game
// component type, prefabs from content/, and woken. A file that does not load must fail with
// SceneLoadError and leave the scene as it was; anything else (another exception, a sanitizer
// report, a hang) is a finding.
#include <cstdint>
#include <cstdlib>
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/sceneio/SceneFiles.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/GameContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string file = fuzz::ScratchPath("scene.json");
    fuzz::RegisterGameTypesOnce();
    fuzz::WriteFile(file, data, size);
    engine::Engine engine;
    fuzz::UseGameContent();
    engine::Scene* before = &engine.activeScene();
    try {
        engine::SceneFiles::LoadScene(file);
    } catch (const engine::SceneLoadError&) {
        if (&engine.activeScene() != before || engine.activeScene().objectCount() != 0)
            std::abort(); // a failed load left something behind
    }
    return 0;
}
