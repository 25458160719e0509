#pragma once
// The game's own content for tests: the repository's content folder, and an engine set up the
// way the game runs (every component type registered, the asset loaders, the build list built
// from the scene files).
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/SceneManager.h"
#include "engine/reflect/Registry.h"
#include "engine/sceneio/SceneFiles.h"
#include "game/GameComponents.h"
#include "game/frontend/DynamicMissionScreen.h"
#include "game/hud/GameStartScene.h"

namespace gamecontent {

// The repository's content folder: FIELDOPS_CONTENT when set, else the nearest folder above the
// working directory (ctest runs in the build tree) that holds content/scenes/Mission.json. Empty
// when there is none.
inline std::string FindContentRoot() {
    namespace fs = std::filesystem;
    if (const char* env = std::getenv("FIELDOPS_CONTENT"); env && *env) return env;
    std::error_code ec;
    for (fs::path dir = fs::current_path(ec); !dir.empty(); dir = dir.parent_path()) {
        if (fs::is_regular_file(dir / "content" / "scenes" / "Mission.json", ec))
            return (dir / "content").string();
        if (dir == dir.root_path()) break;
    }
    return {};
}

// An address that refuses at once: where tests send the menu's more-missions feed, so that no
// test reaches out to the network unless it serves the feed itself.
inline constexpr const char* kNoFeed = "http://127.0.0.1:1/more-missions.json";

// Registers every component type of the game and the game's asset loaders, reading assets from
// the content folder; false when the content folder is not found.
inline bool UseContentFolder() {
    RegisterGameComponents(engine::Registry::Global());
    const std::string content = FindContentRoot();
    if (content.empty()) return false;
    engine::Resources::SetContentRoot(content);
    RegisterGameAssetLoaders();
    return true;
}

// Scene `name` is built from content/scenes/<name>.json; when the file does not load, its error
// is kept in `loadError` (which must outlive the engine's scene builders) and passed on.
inline void RegisterSceneFile(const std::string& name, std::string& loadError) {
    engine::SceneManager::RegisterBuilder(name, [name, &loadError] {
        try {
            engine::SceneFiles::BuildInto("scenes/" + name);
        } catch (const engine::SceneLoadError& e) {
            loadError = e.what();
            throw;
        }
    });
}

// Sets up the current engine to load the game's scenes from their files, every loaded scene's
// feed pointed at kNoFeed before it starts; false when the content folder is not found.
inline bool UseGameContent() {
    if (!UseContentFolder()) return false;
    RegisterGameScenes();
    engine::SceneManager::sceneLoaded().AddListener([](const engine::SceneInfo&) {
        for (DynamicMissionScreen* feed : engine::FindObjectsOfType<DynamicMissionScreen>(true))
            feed->link = kNoFeed;
    });
    return true;
}

// Takes the mission scene's intro the shortest way (video skipped, offer declined, map closed),
// so that its gameplay comes alive in this frame; false when the scene has no intro.
inline bool PassMissionIntro() {
    GameStartScene* intro = engine::FindObjectOfType<GameStartScene>();
    if (!intro) return false;
    intro->SkipVideo();
    intro->close2x();
    intro->closeMap();
    return true;
}

// `lines` one to a row, each on a new line and indented: how a test lists the engine's errors in
// its failure message ("errors:" + Joined(...)).
inline std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines)
        all += "\n  " + line;
    return all;
}

// An object of `scene` by its path from a root ("HUD/Enemies/Total"), active or not; throws
// std::runtime_error naming the path when there is none.
inline engine::GameObject& ObjectAt(engine::Scene& scene, const std::string& path) {
    const size_t slash = path.find('/');
    for (engine::GameObject* root : scene.GetRootGameObjects()) {
        if (root->name != path.substr(0, slash)) continue;
        if (slash == std::string::npos) return *root;
        if (engine::Transform* t = root->transform().Find(path.substr(slash + 1)))
            return t->gameObject();
    }
    throw std::runtime_error("no object " + path);
}
template <class T> T& ComponentAt(engine::Scene& scene, const std::string& path) {
    T* c = ObjectAt(scene, path).GetComponent<T>();
    if (!c) throw std::runtime_error("no component on " + path);
    return *c;
}

} // namespace gamecontent
