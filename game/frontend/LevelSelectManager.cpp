/*
 * Builds the level list once in Start, then moves between panels by playing animator states. It
 * keeps no record of which panel is open, so the order comes from its callers, among them the
 * level items and GunSelection. The opening methods share one pattern of state, keyboard selection
 * and click sound, while the closing ones just play a state. moreMissionOpen checks first that
 * there is something to show.
 */
#include "game/frontend/LevelSelectManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Visitor.h"
#include "engine/render/Sprite.h"
#include "kits/menu/MenuKeyboardController.h"
#include "kits/menu/SceneFade.h"
#include "kits/menu/SoundPlayer.h"
#include "game/frontend/DynamicMissionScreen.h"
#include "game/frontend/LevelSelectItem.h"
#include "game/frontend/MainMenuController.h"

namespace {

void Click() {
    if (auto* sounds = menukit::SoundPlayer::Instance.get()) sounds->Play("Click");
}

} // namespace

void LevelItemsConfiguration::Reflect(engine::Visitor& v) {
    v.Field("levelName", levelName);
    v.Field("hasSubLevel", hasSubLevel);
    v.Field("subLevelName", subLevelName);
    v.Field("isLocked", isLocked);
    v.Field("levelToLoad", levelToLoad);
    v.Field("levelImage", levelImage);
}

void LevelSelectManager::Reflect(engine::Visitor& v) {
    v.Field("hasLevelSelection", hasLevelSelection);
    v.Field("levelItemsContainer", levelItemsContainer);
    v.Field("LevelItemTemplate", LevelItemTemplate);
    v.Field("levelItemsConfiguration", levelItemsConfiguration);
    v.Field("firstItem", firstItem);
}

void LevelSelectManager::Start() {
    // With level selection off no items are built. MainMenuController::newGame reads the same flag
    // and then loads its own scene directly, so the two must agree.
    if (hasLevelSelection) InitializeLevelSelectMenu();
}

// ---- Building the list ----

void LevelSelectManager::InitializeLevelSelectMenu() {
    for (size_t i = 0; i < levelItemsConfiguration.size(); ++i) {
        LevelSelectItem* item = createLevelItem();
        const LevelItemsConfiguration& level = levelItemsConfiguration[i];
        // Indexes start at 0 but the number shown starts at 1, so entry 0 is displayed as level 1.
        item->setLevelItem(level.levelImage, int32_t(i + 1), level.levelName, level.hasSubLevel,
                           level.subLevelName, level.levelToLoad, level.isLocked);
        if (i == 0) firstItem = &item->gameObject();
    }
}

LevelSelectItem* LevelSelectManager::createLevelItem() {
    LevelSelectItem* item = engine::Instantiate(LevelItemTemplate);
    engine::Transform& t = item->transform();
    t.SetParent(levelItemsContainer.get(), false);
    // Scale and position are local, so they are set after the parent; they then count relative to
    // the container, whatever the template had.
    t.SetLocalScale(engine::Vector3{1.f, 1.f, 1.f});
    t.SetLocalPosition(engine::Vector3{0.f, 0.f, 0.f});
    return item;
}

// ---- Panels ----

void LevelSelectManager::Play(const char* state) {
    // Without an animator on this object nothing is played, yet the caller still goes on to its
    // selection and sound.
    if (engine::Animator* a = GetComponent<engine::Animator>()) a->Play(state);
}

void LevelSelectManager::SelectFirstItem() {
    if (auto* keys = GetComponent<menukit::MenuKeyboardController>())
        keys->SetNextSelected(firstItem.get());
}

void LevelSelectManager::openLevelSelect() {
    Play("LevelSelect_on");
    SelectFirstItem();
    Click();
}

void LevelSelectManager::closeLevelSelect() {
    Play("LevelSelect_off");
}

void LevelSelectManager::GunSelectionOpen() {
    Play("GunSelectionOpen");
    SelectFirstItem();
    Click();
}

void LevelSelectManager::GunSelectionClose() {
    Play("GunSelectionClose");
}

void LevelSelectManager::closeGunSelection() {
    GunSelectionClose();
}

void LevelSelectManager::StoreOpen() {
    Play("StoreOpen");
    SelectFirstItem();
    Click();
}

void LevelSelectManager::StoreClose() {
    Play("StoreClose");
}

void LevelSelectManager::moreMissionOpen() {
    const DynamicMissionScreen* feed = engine::FindObjectOfType<DynamicMissionScreen>();
    // A missing screen, an unset container and an empty container all end in the same popup. The
    // null test comes first, so childCount is not called on a missing list.
    const engine::Transform* list = feed ? feed->pnl_MissionItemsContainer.get() : nullptr;
    if (!list || list->childCount() == 0) {
        if (MainMenuController* menu = engine::FindObjectOfType<MainMenuController>())
            menu->ShowOneButtonPopUp(
                "Sorry", "Unable to load more missions.\nPlease check your internet connection!",
                "Ok");
        // Leaves before the state is played, so the current panel stays in place behind the popup.
        return;
    }
    Play("MoreMissionOpen");
    SelectFirstItem();
    Click();
}

void LevelSelectManager::moreMissionClose() {
    Play("MoreMissionClose");
}

// ---- Loading ----

void LevelSelectManager::OpenLoading() {
    menukit::FadeIntoScene("LoadingScreen");
    // Scheduled and not called directly, so the panel's closing state does not start together with
    // the fade.
    Invoke(&LevelSelectManager::closeGunSelection, 1.f);
}
