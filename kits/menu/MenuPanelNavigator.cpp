/*
 * Drives the main menu by playing named animator states, so the panel layout lives in the
 * animation and scene data and not in code. Menu buttons call the From...To... methods, which go
 * through PlayState unless they have extra work to do. Start prepares what the rest relies on: the
 * shared sound player, the quick-save slot number and the event system used for delayed selection.
 * The navigator does not record which panel is open, so a transition is played whatever panel is
 * showing.
 */
#include "kits/menu/MenuPanelNavigator.h"

#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/reflect/Visitor.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "kits/menu/CharacterSelectMenuController.h"
#include "kits/menu/SceneFade.h"
#include "kits/menu/SoundPlayer.h"

namespace menukit {

void MenuPanelNavigator::Reflect(engine::Visitor& v) {
    v.Field("MenuButtonsAnimator", MenuButtonsAnimator);
    v.Field("newGameSceneName", newGameSceneName);
    v.Field("quickSaveSlotID", quickSaveSlotID);
    v.Field("UseLevelSelectMenu", UseLevelSelectMenu);
    v.Field("MainMenuToStartMenu", MainMenuToStartMenu);
    v.Field("StartMenuToMainMenu", StartMenuToMainMenu);
    v.Field("StartMenuToLevelSelectMenu", StartMenuToLevelSelectMenu);
    v.Field("LevelSelectMenuToStartMenu", LevelSelectMenuToStartMenu);
    v.Field("StartMenuToLoadSlotMenu", StartMenuToLoadSlotMenu);
    v.Field("LoadSlotMenuToStartMenu", LoadSlotMenuToStartMenu);
    v.Field("MainMenuToCharMenu", MainMenuToCharMenu);
    v.Field("CharMenuToMainMenu", CharMenuToMainMenu);
    v.Field("MainMenuToOptionsMenu", MainMenuToOptionsMenu);
    v.Field("OptionsMenuToMainMenu", OptionsMenuToMainMenu);
    v.Field("OptionsMenuToGameplayMenu", OptionsMenuToGameplayMenu);
    v.Field("GameplayMenuToOptionsMenu", GameplayMenuToOptionsMenu);
    v.Field("OptionsMenuToGraphicsMenu", OptionsMenuToGraphicsMenu);
    v.Field("GraphicsMenuToOptionsMenu", GraphicsMenuToOptionsMenu);
    v.Field("ButtonClickSFX", ButtonClickSFX);
    v.Field("MainMenuSFX", MainMenuSFX);
    v.Field("eventSystem", eventSystem);
}

void MenuPanelNavigator::Start() {
    // The sound player is created only when none exists, and before the music is requested.
    // Instance is tested again below because it may still be empty after this call.
    if (!SoundPlayer::Instance) SoundPlayer::CreateFromTemplate();
    // LoadSlotButton::RefreshSlot compares its own slot number with this key to decide whether to
    // blank the percentage.
    engine::PlayerPrefs::SetInt("quickSaveSlot", quickSaveSlotID);
    if (SoundPlayer* sounds = SoundPlayer::Instance.get(); sounds && !MainMenuSFX.empty())
        sounds->Play(MainMenuSFX);
    eventSystem = engine::FindObjectOfType<engine::EventSystem>();
}

// ---- Transitions ----

void MenuPanelNavigator::PlayState(const std::string& state) {
    // A missing animator skips the animation, but the click still sounds.
    if (engine::Animator* animator = MenuButtonsAnimator.get()) animator->Play(state);
    PlayClickSound();
}

void MenuPanelNavigator::FromMainMenuToStartMenu() {
    PlayState(MainMenuToStartMenu);
}
void MenuPanelNavigator::FromStartMenuToMainMenu() {
    PlayState(StartMenuToMainMenu);
}
void MenuPanelNavigator::FromLevelSelectMenuToStartMenu() {
    PlayState(LevelSelectMenuToStartMenu);
}
void MenuPanelNavigator::FromStartMenuToLoadSlotMenu() {
    PlayState(StartMenuToLoadSlotMenu);
}
void MenuPanelNavigator::FromLoadSlotMenuToStartMenu() {
    PlayState(LoadSlotMenuToStartMenu);
}
void MenuPanelNavigator::FromMainMenuToCharMenu() {
    PlayState(MainMenuToCharMenu);
}
void MenuPanelNavigator::FromMainMenuToOptionsMenu() {
    PlayState(MainMenuToOptionsMenu);
}
void MenuPanelNavigator::FromOptionsMenuToMainMenu() {
    PlayState(OptionsMenuToMainMenu);
}
void MenuPanelNavigator::FromOptionsMenuToGameplayMenu() {
    PlayState(OptionsMenuToGameplayMenu);
}
void MenuPanelNavigator::FromGameplayMenuToOptionsMenu() {
    PlayState(GameplayMenuToOptionsMenu);
}
void MenuPanelNavigator::FromOptionsMenuToGraphicsMenu() {
    PlayState(OptionsMenuToGraphicsMenu);
}
void MenuPanelNavigator::FromGraphicsMenuToOptionsMenu() {
    PlayState(GraphicsMenuToOptionsMenu);
}

// Does not use PlayState, because the character browser is reset between the animation and the
// click. A scene without a character browser just skips that step.
void MenuPanelNavigator::FromCharMenuToMainMenu() {
    if (engine::Animator* animator = MenuButtonsAnimator.get()) animator->Play(CharMenuToMainMenu);
    if (auto* characters = engine::FindObjectOfType<CharacterSelectMenuController>())
        characters->GetCharacter();
    PlayClickSound();
}

// With the level browser in use nothing is stored and no scene is loaded here; only the panel
// changes. The click sounds in both cases.
void MenuPanelNavigator::FromStartMenuToNewGame() {
    if (UseLevelSelectMenu) {
        if (engine::Animator* animator = MenuButtonsAnimator.get())
            animator->Play(StartMenuToLevelSelectMenu);
    } else {
        // With 0 here, LoadManager::Start does not call PlacePlayer, so the player stays at the
        // scene's own start point.
        engine::PlayerPrefs::SetInt("playloadedGame", 0); // a fresh start, not a loaded slot
        // An empty newGameSceneName leads back to the main menu, because LoadingScreen puts that
        // in place of an empty name.
        engine::PlayerPrefs::SetString("sceneToLoad", newGameSceneName);
        FadeIntoScene("LoadingScreen");
    }
    PlayClickSound();
}

void MenuPanelNavigator::QuitGame() {
    engine::Application::Quit();
}

// ---- Selection ----

void MenuPanelNavigator::ChangeSelectedObject(engine::GameObject* Obj) {
    // Each call starts its own wait and cancels none before it, so of several quick calls the last
    // one ends up with the selection.
    StartCoroutine(SelectAfterDelay(Obj));
}

// The object is taken by value as a Ref, so the coroutine keeps its own copy across the wait. It
// is looked up only afterwards, and nothing is selected if it is gone by then.
engine::Routine MenuPanelNavigator::SelectAfterDelay(engine::Ref<engine::GameObject> obj) {
    co_await engine::WaitForSeconds{0.25f};
    engine::GameObject* target = obj.get();
    if (!target) co_return;
    // The two selections are independent: without an event system the button is still told to
    // select itself, and an object without a button still becomes the event system's selection.
    if (engine::EventSystem* events = eventSystem.get()) events->SetSelectedGameObject(target);
    if (auto* button = target->GetComponent<engine::Button>()) button->Select();
}

// ---- Sounds ----

void MenuPanelNavigator::PlayClickSound() {
    if (SoundPlayer* sounds = SoundPlayer::Instance.get()) sounds->Play(ButtonClickSFX);
}

// Being static, it lets other menus click without a reference to the navigator. The sound is the
// one set on the navigator found in the scene.
void MenuPanelNavigator::PlaySceneClickSound() {
    if (auto* navigator = engine::FindObjectOfType<MenuPanelNavigator>())
        navigator->PlayClickSound();
}

} // namespace menukit
