/*
 * Locates the content folder, lists its scene files once at construction, and connects them to the
 * engine. The build list and the list of scenes with a file are kept apart, because a core scene
 * holds its place in the build list even when its file is absent. InstallInto registers builders
 * that refer back to this object and leave load errors in it, to be collected with TakeLoadError.
 */
#include "app/run/GameContent.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/reflect/Registry.h"
#include "engine/sceneio/SceneFiles.h"
#include "game/GameComponents.h"

#ifndef FIELDOPS_SOURCE_CONTENT
#define FIELDOPS_SOURCE_CONTENT ""
#endif

namespace fieldops {

namespace fs = std::filesystem;

// The order matters: these names open the build list, so their positions are their scene indices.
const std::vector<std::string>& GameContent::CoreScenes() {
    static const std::vector<std::string> scenes = {"Boot", "MainMenu", "LoadingScreen", "Mission"};
    return scenes;
}

std::string GameContent::FindContentFolder(const std::string& explicitDir,
                                           const std::string& exePath, std::string& error) {
    std::error_code ec;
    // A path that cannot be examined counts as a folder without scenes; the error code is not
    // looked at.
    auto holdsScenes = [&](const fs::path& dir) { return fs::is_directory(dir / "scenes", ec); };
    if (!explicitDir.empty()) {
        // An explicit folder is the only one tried, so a mistyped path gives an error and not some
        // other content.
        if (holdsScenes(explicitDir)) return fs::absolute(explicitDir, ec).string();
        error = "the content folder " + explicitDir + " has no scenes/ folder";
        return {};
    }
    std::vector<fs::path> candidates;
    if (const char* env = std::getenv("FIELDOPS_CONTENT"); env && *env)
        candidates.emplace_back(env);
    if (!exePath.empty()) {
        const fs::path exe = fs::weakly_canonical(exePath, ec);
        // Two steps up from the program, then down: /opt/x/bin/fieldops gives
        // /opt/x/share/fieldops/content.
        candidates.push_back(exe.parent_path().parent_path() / "share" / "fieldops" / "content");
    }
    if (*FIELDOPS_SOURCE_CONTENT) candidates.emplace_back(FIELDOPS_SOURCE_CONTENT);
    for (const fs::path& dir : candidates)
        if (holdsScenes(dir)) return fs::absolute(dir, ec).string();
    error = "no content folder found (looked in";
    for (const fs::path& dir : candidates)
        error.append(" ").append(dir.string());
    error += "); give one with --content";
    return {};
}

GameContent::GameContent(std::string folder) : folder_(std::move(folder)) {
    buildList_ = CoreScenes();
    std::vector<std::string> levels;
    std::error_code ec;
    // If the folder cannot be read, the loop has no entries and only the core names stay in the
    // build list.
    for (const auto& entry : fs::directory_iterator(fs::path(folder_) / "scenes", ec)) {
        if (!entry.is_regular_file(ec) || entry.path().extension() != ".json") continue;
        const std::string name = entry.path().stem().string();
        withFile_.push_back(name);
        // Core scenes are already in the list, so they are noted as having a file but not added
        // twice.
        if (std::find(buildList_.begin(), buildList_.end(), name) == buildList_.end())
            levels.push_back(name);
    }
    // Directory order is unspecified; sorting keeps the indices of the further levels the same
    // from one machine to another.
    std::sort(levels.begin(), levels.end());
    buildList_.insert(buildList_.end(), levels.begin(), levels.end());
}

bool GameContent::HasScene(const std::string& name) const {
    return std::find(withFile_.begin(), withFile_.end(), name) != withFile_.end();
}

std::vector<std::string> GameContent::MissingScenes() const {
    std::vector<std::string> missing;
    for (const std::string& name : CoreScenes())
        if (!HasScene(name)) missing.push_back(name);
    return missing;
}

std::string GameContent::StartScene() const {
    for (const std::string& name : buildList_)
        if (HasScene(name)) return name;
    return {};
}

void GameContent::InstallInto() {
    RegisterGameComponents(engine::Registry::Global());
    engine::Resources::SetContentRoot(folder_);
    RegisterGameAssetLoaders();
    engine::SceneManager::SetBuildList(buildList_);
    for (const std::string& name : buildList_) {
        if (!HasScene(name)) continue;
        // The builder captures this object, so it must outlive the engine's use of the builders.
        // The name is copied, since the loop variable ends with each pass.
        engine::SceneManager::RegisterBuilder(name, [this, name] {
            try {
                engine::SceneFiles::BuildInto("scenes/" + name);
            } catch (const engine::SceneLoadError& e) {
                // The message is kept before the exception travels on into the engine, so the
                // runner can pick it up after the step.
                loadError_ = e.what();
                throw;
            }
        });
    }
}

std::string GameContent::TakeLoadError() {
    std::string error = std::move(loadError_);
    // A moved-from string has an unspecified value, so it is cleared explicitly; a second call
    // then returns empty.
    loadError_.clear();
    return error;
}

} // namespace fieldops
