#pragma once
// LevelSelectItem: one level button of the level select, filled by LevelSelectManager. Tapping an
// unlocked item (loadThisLevel, bound to the item's button in the template) makes its level the
// fresh start to load and opens the gun selection; a locked item ignores the tap.
#include <cstdint>
#include <string>
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
class Sprite;
class Text;
} // namespace engine

class LevelSelectItem : public engine::Behaviour {
public:
    // ---- Scene settings (on the template) ----
    engine::Ref<engine::Image> LevelImage;
    engine::Ref<engine::Text> levelCount;   // the level's number
    engine::Ref<engine::Text> levelName;    // title
    engine::Ref<engine::Text> levelSubName; // sub-title; its object hides without one
    engine::Ref<engine::GameObject> lockIcon;
    bool isLocked = false;
    std::string levelToLoad;

    // Fills the item: picture, number (plain decimal), title, sub-title or none, lock and scene.
    void setLevelItem(engine::Ref<engine::Sprite> levelImg, int32_t levelC,
                      const std::string& levelNm, bool hasSubName, const std::string& subName,
                      const std::string& sceneName, bool locked);
    // Unlocked: writes "slotLoaded_" = -1, "playloadedGame" = 0 and "sceneToLoad", then opens
    // the gun selection of the scene's LevelSelectManager.
    void loadThisLevel();

    void Reflect(engine::Visitor& v) override;
};
