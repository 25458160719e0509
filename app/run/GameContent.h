#pragma once
// GameContent: where the game's content folder is and which scenes it holds, and the scene
// sources of an engine made from it.
//
// The content folder is, in this order: the --content option, $FIELDOPS_CONTENT, the installed
// folder (<prefix>/share/fieldops/content beside <prefix>/bin/fieldops), the source tree's
// content/ the program was built from. A folder counts when it holds scenes/.
//
// The build list is the game's: 0 "Boot", 1 "MainMenu", 2 "LoadingScreen", 3 "Mission", then
// every other scene file of content/scenes/ (the further levels, loaded by name) in name order.
// Each scene with a file is registered as a scene builder reading it; a file that does not load
// (unknown type, bad field, broken reference, malformed JSON) fails its load with the
// SceneLoadError naming the file, the object path and the field, kept in `loadError()` for the
// runner to stop on.
#include <string>
#include <vector>

namespace fieldops {

class GameContent {
public:
    static const std::vector<std::string>& CoreScenes(); // Boot, MainMenu, LoadingScreen, Mission

    // `explicitDir` empty: searched as above. Empty result with `error` set when none is found.
    static std::string FindContentFolder(const std::string& explicitDir, const std::string& exePath,
                                         std::string& error);

    explicit GameContent(std::string folder);

    const std::string& folder() const { return folder_; }
    const std::vector<std::string>& buildList() const { return buildList_; }
    bool HasScene(const std::string& name) const;
    // The core scenes without a file (a build still being put together).
    std::vector<std::string> MissingScenes() const;
    // The scene autoplay starts at: "Boot", else the first scene of the build list that has a
    // file. Empty when the folder holds no scene.
    std::string StartScene() const;

    // Registers the components once per process, then for the current engine: the content
    // root, the asset loaders, the build list and a builder per scene file.
    void InstallInto();

    // The error of the last scene file that failed to load (empty when none did), and clears it.
    std::string TakeLoadError();

private:
    std::string folder_;
    std::vector<std::string> buildList_;
    std::vector<std::string> withFile_;
    std::string loadError_;
};

} // namespace fieldops
