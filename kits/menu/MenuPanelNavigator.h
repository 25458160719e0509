#pragma once
// MenuPanelNavigator: moves between the menu kit's panels (main, start, level browser, load
// slots, characters, options, gameplay and graphics options) by playing named states on one
// animator, and plays the click sound after each transition.
//
// Each transition field holds the name of the animator state it plays (scene data). Start makes
// sure the sound player exists (cloned from its resource template), stores the quick-save slot,
// plays the menu music (unless MainMenuSFX is empty) and finds the event system.
//
// New game (FromStartMenuToNewGame) leads to the level browser when UseLevelSelectMenu is set;
// otherwise it marks a fresh start ("playloadedGame" 0), stores `newGameSceneName` under
// "sceneToLoad" and fades into "LoadingScreen".
//
// Sections: scene settings · transitions · selection · sounds.
#include <cstdint>
#include <string>
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class EventSystem;
class GameObject;
} // namespace engine

namespace menukit {

class MenuPanelNavigator : public engine::Behaviour {
public:
    // ---- Scene settings ----
    engine::Ref<engine::Animator> MenuButtonsAnimator;
    std::string newGameSceneName;
    int32_t quickSaveSlotID = 0;
    bool UseLevelSelectMenu = false;
    std::string MainMenuToStartMenu, StartMenuToMainMenu, StartMenuToLevelSelectMenu,
        LevelSelectMenuToStartMenu, StartMenuToLoadSlotMenu, LoadSlotMenuToStartMenu,
        MainMenuToCharMenu, CharMenuToMainMenu, MainMenuToOptionsMenu, OptionsMenuToMainMenu,
        OptionsMenuToGameplayMenu, GameplayMenuToOptionsMenu, OptionsMenuToGraphicsMenu,
        GraphicsMenuToOptionsMenu;
    std::string ButtonClickSFX = "Click";
    std::string MainMenuSFX = "BG";               // empty: the navigator leaves the music to others
    engine::Ref<engine::EventSystem> eventSystem; // found at start

    // ---- Transitions (each plays its state, then clicks) ----
    void FromMainMenuToStartMenu();
    void FromStartMenuToMainMenu();
    void FromStartMenuToNewGame();
    void FromLevelSelectMenuToStartMenu();
    void FromStartMenuToLoadSlotMenu();
    void FromLoadSlotMenuToStartMenu();
    void FromMainMenuToCharMenu();
    void FromCharMenuToMainMenu(); // also brings the character browser back to the chosen one
    void FromMainMenuToOptionsMenu();
    void FromOptionsMenuToMainMenu();
    void FromOptionsMenuToGameplayMenu();
    void FromGameplayMenuToOptionsMenu();
    void FromOptionsMenuToGraphicsMenu();
    void FromGraphicsMenuToOptionsMenu();
    void QuitGame();

    // ---- Selection ----
    // After 0.25 s of game time makes `Obj` the event system's selection (and selects its
    // button, if it has one).
    void ChangeSelectedObject(engine::GameObject* Obj);

    // ---- Sounds ----
    void PlayClickSound();
    // The click sound of the scene's navigator, when there is one and a sound player exists.
    static void PlaySceneClickSound();

    void Reflect(engine::Visitor& v) override;

protected:
    void Start() override;

private:
    void PlayState(const std::string& state);
    engine::Routine SelectAfterDelay(engine::Ref<engine::GameObject> obj);
};

} // namespace menukit
