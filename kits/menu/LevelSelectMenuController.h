#pragma once
// LevelSelectMenuController: the menu kit's level browser. The next control shows the level at
// the browser's index and moves the index on (wrapping); PlayLevel starts the level last shown
// as a fresh start through the loading scene.
//
// An empty list is a scene fault: the browser logs it, naming itself, and leaves its labels.
#include <cstdint>
#include <string>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class Sprite;
class Text;
} // namespace engine

namespace menukit {

struct AllLevelsData {
    std::string LevelTitle;
    std::string LevelDescription;
    std::string SceneToLoad;
    engine::Ref<engine::Sprite> LevelSprite;

    void Reflect(engine::Visitor& v);
};

class LevelSelectMenuController : public engine::Behaviour {
public:
    // ---- Scene settings and state ----
    engine::Ref<engine::Text> LevelTitleText;
    engine::Ref<engine::Text> LevelDescriptionText;
    engine::Ref<engine::Image> LevelImage;
    std::vector<menukit::AllLevelsData> AllLevelsData;
    int32_t _totalLevels = 0;
    int32_t _currentSelectedLevelCount = 0;
    std::string _currentSelectedLevelSceneName;

    // Shows the level at the index and moves the index on.
    void ChangeLevel();
    // Stores the shown level under "sceneToLoad", marks a fresh start ("slotLoaded_" -1,
    // "playloadedGame" 0) and fades into "LoadingScreen".
    void PlayLevel();
    void PlayClickSound();

    void Reflect(engine::Visitor& v) override;

protected:
    void Start() override;
};

} // namespace menukit
