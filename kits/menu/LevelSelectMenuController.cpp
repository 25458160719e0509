/*
 * Shows one level of a list at a time and hands the shown one to the loading scene through the
 * preference store. Start caches the count and calls ChangeLevel, which displays the entry at the
 * index and then advances it. ChangeLevel also copies the scene name into a member, because the
 * index no longer points at the shown level when PlayLevel runs.
 */
#include "kits/menu/LevelSelectMenuController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Visitor.h"
#include "engine/render/Sprite.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "kits/menu/MenuPanelNavigator.h"
#include "kits/menu/SceneFade.h"

namespace menukit {

void AllLevelsData::Reflect(engine::Visitor& v) {
    v.Field("LevelTitle", LevelTitle);
    v.Field("LevelDescription", LevelDescription);
    v.Field("SceneToLoad", SceneToLoad);
    v.Field("LevelSprite", LevelSprite);
}

void LevelSelectMenuController::Reflect(engine::Visitor& v) {
    v.Field("LevelTitleText", LevelTitleText);
    v.Field("LevelDescriptionText", LevelDescriptionText);
    v.Field("LevelImage", LevelImage);
    v.Field("AllLevelsData", AllLevelsData);
    v.Field("_totalLevels", _totalLevels);
    v.Field("_currentSelectedLevelCount", _currentSelectedLevelCount);
    v.Field("_currentSelectedLevelSceneName", _currentSelectedLevelSceneName);
}

void LevelSelectMenuController::Start() {
    _totalLevels = int32_t(AllLevelsData.size());
    ChangeLevel();
}

void LevelSelectMenuController::ChangeLevel() {
    if (AllLevelsData.empty()) {
        engine::Debug::Log("Level browser " + gameObject().name + " has no levels");
        return;
    }
    // The index is a reflected field and may not fit the list, so it is brought into range before
    // the unchecked access below.
    if (_currentSelectedLevelCount < 0 ||
        size_t(_currentSelectedLevelCount) >= AllLevelsData.size())
        _currentSelectedLevelCount = 0;
    // The type needs its namespace here, because inside the class the member of the same name
    // hides it.
    const menukit::AllLevelsData& level = AllLevelsData[size_t(_currentSelectedLevelCount)];
    if (engine::Text* title = LevelTitleText.get()) title->text = level.LevelTitle;
    if (engine::Text* description = LevelDescriptionText.get())
        description->text = level.LevelDescription;
    if (engine::Image* image = LevelImage.get()) image->sprite = level.LevelSprite;
    _currentSelectedLevelSceneName = level.SceneToLoad;
    // With four levels, index 3 goes back to 0; with a single level it stays at 0, so each press
    // shows that level again.
    _currentSelectedLevelCount =
        _currentSelectedLevelCount >= _totalLevels - 1 ? 0 : _currentSelectedLevelCount + 1;
    PlayClickSound();
}

void LevelSelectMenuController::PlayLevel() {
    // All three values are written before the fade is requested, so they are in place when the
    // loading scene starts.
    engine::PlayerPrefs::SetString("sceneToLoad", _currentSelectedLevelSceneName);
    engine::PlayerPrefs::SetInt("slotLoaded_", -1);
    engine::PlayerPrefs::SetInt("playloadedGame", 0); // a fresh start: no old slot applies
    FadeIntoScene("LoadingScreen");
}

void LevelSelectMenuController::PlayClickSound() {
    MenuPanelNavigator::PlaySceneClickSound();
}

} // namespace menukit
