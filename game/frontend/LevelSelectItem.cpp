/*
 * Carries one level's settings from the configured list to the tap that starts it. setLevelItem
 * keeps the lock and the scene name on the item, and loadThisLevel later turns them into
 * preferences and opens the next panel.
 */
#include "game/frontend/LevelSelectItem.h"

#include <string>
#include <utility>
#include "engine/core/GameObject.h"
#include "engine/reflect/Visitor.h"
#include "engine/render/Sprite.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/LevelSelectManager.h"

void LevelSelectItem::Reflect(engine::Visitor& v) {
    v.Field("LevelImage", LevelImage);
    v.Field("levelCount", levelCount);
    v.Field("levelName", levelName);
    v.Field("levelSubName", levelSubName);
    v.Field("lockIcon", lockIcon);
    v.Field("isLocked", isLocked);
    v.Field("levelToLoad", levelToLoad);
}

void LevelSelectItem::setLevelItem(engine::Ref<engine::Sprite> levelImg, int32_t levelC,
                                   const std::string& levelNm, bool hasSubName,
                                   const std::string& subName, const std::string& sceneName,
                                   bool locked) {
    if (engine::Image* image = LevelImage.get()) image->sprite = std::move(levelImg);
    if (engine::Text* count = levelCount.get()) count->text = std::to_string(levelC);
    if (engine::Text* title = levelName.get()) title->text = levelNm;
    // Nothing here switches a hidden sub-title back on; that is enough because the manager fills a
    // fresh clone for each level.
    if (engine::Text* sub = levelSubName.get()) {
        if (hasSubName)
            sub->text = subName;
        else
            sub->gameObject().SetActive(false);
    }
    isLocked = locked;
    levelToLoad = sceneName;
    if (engine::GameObject* lock = lockIcon.get()) lock->SetActive(locked);
}

void LevelSelectItem::loadThisLevel() {
    // Tested before any write, so tapping a locked level leaves the previously stored scene and
    // slot values alone.
    if (isLocked) return;
    engine::PlayerPrefs::SetInt("slotLoaded_", -1);
    // A fresh start: no slot's records are applied, even after a loaded game.
    engine::PlayerPrefs::SetInt("playloadedGame", 0);
    engine::PlayerPrefs::SetString("sceneToLoad", levelToLoad);
    // The preferences are written first, so the chosen level is already stored when the gun
    // selection opens. Without a manager they stay written and no panel opens.
    if (LevelSelectManager* manager = engine::FindObjectOfType<LevelSelectManager>())
        manager->GunSelectionOpen();
}
