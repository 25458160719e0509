#pragma once
// UIController: the in-game menus of a gameplay scene: the pause menu, the objective panel, the
// task-completed popup, the game-over (results) panel, the save panel and the load-game panel.
//
// Opening one of the first five hides every shown canvas of the scene except the fade canvas
// (the one whose object is named "Fader", which is also where the menus themselves live), plays
// the panel's opening state on this object's animator, slows the game to a time scale of 0.0001
// (slowed, not stopped) and raises `onPause`. Closing brings the hidden canvases back, plays the
// closing state and raises `onUnpause`; once no other panel stays open it also sets the time
// scale back to 1 and `isOpen` to false. With `usingUFPS` set the time scale and the cursor are
// left alone.
//
// Panels may open on top of each other (a task popup while the objective panel is open). Each
// opening remembers the canvases it found shown, and closing a panel brings back the canvases of
// that panel's own opening only: closing the popup restores what was still shown when the popup
// opened, and the HUD hidden by the objective panel returns when the objective panel closes.
//
// The animator runs on real time (updateMode UnscaledTime), so the panels animate while the game
// is slowed; its states show and hide the panels (see MakeInGameMenuAnimatorController). The
// menu kit's SavePanel on the same object plays the click sound of every opening and closing.
//
// Sections: the instance · scene settings · run-time state · opening and closing panels · the load
// menu · other operations · building in code.
#include <memory>
#include <string_view>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "kits/menu/InGameMenus.h"

namespace engine {
class AnimatorController;
class Canvas;
class GameObject;
class Text;
class Transform;
} // namespace engine

namespace menukit {
class LoadSlotButton;
class SavePanel;
} // namespace menukit

class DisableTrigger;
class Fader;

class UIController : public engine::Behaviour, public menukit::InGameMenus {
public:
    static constexpr float kPausedTimeScale = 0.0001f;

    // ---- The instance ----
    // The scene's controller, set when it wakes (a later controller replaces an earlier one).
    static engine::Ref<UIController> instance;

    // ---- Scene settings and run-time state (in declaration order) ----
    engine::Ref<DisableTrigger> triggerr;           // the terminal the player stands at
    engine::Ref<engine::GameObject> btn_typing;     // the terminal's typing button
    engine::Ref<engine::GameObject> arrowDirection; // HUD arrow towards the shown checkpoint
    engine::Ref<engine::Text> distance_txt;         // HUD distance to the shown checkpoint
    bool useBlur = false;                 // openings and closings play "BlurOff" on the main camera
    bool forceCursorOnWhilePause = false; // keep the cursor shown and free while a menu is open
    engine::Ref<engine::Text> PopUpString; // text of the task-completed popup
    engine::Ref<engine::GameObject> saveMenu;
    engine::Ref<engine::GameObject> pauseMenu;
    engine::Ref<engine::GameObject> skipButton; // kept for the scene; nothing reads it
    engine::Ref<Fader> fader;                   // the scene's Fader, looked up on the first frame
    bool isOpen = false;                        // a panel is open
    std::vector<engine::Ref<engine::Canvas>> allUI; // canvases shown when the last panel opened
    engine::Event<> onPause;                        // a panel opened
    engine::Event<> onUnpause;                      // a panel closed
    std::vector<engine::Ref<menukit::LoadSlotButton>> loadSlots; // the load-game panel's buttons
    bool usingUFPS = false; // panels change neither the time scale nor the cursor
    bool openPMenu = true;  // what canOpen answers

    // ---- Opening and closing panels ----
    // Opening state / closing state played on this object's animator:
    void openPauseMenu();  // "OpenPauseMenu"; shows pauseMenu, event "game_paused"
    void closePauseMenu(); // "ClosePauseMenu" (the animation hides pauseMenu)
    void openObjective();  // "OpenObjective"
    void closeObjective(); // "CloseObjective"
    // The task-completed popup: "You have completed task " + j + " successfully !!!".
    void ShowPopUp(int j); // "InGamePopUpOpen"
    void DismissPopUp();   // "InGamePopUpClose"
    void openGameOver();   // "GameOverOpen"
    void closeGameOver();  // "GameOverClose"
    // Opens the save panel: "saveGameUI_open", event "game_saved". The save panel closes itself
    // and then calls RaiseUnpause, which gives back what this opening hid.
    void SaveGame();

    // ---- The load menu ----
    // Play "loadGameOpen" / "loadGameClose"; neither touches the canvases, the time scale or
    // isOpen. Opening refreshes every load-slot button (initLoadGameMenu).
    void openLoadGame();
    void closeLoadGame();
    void initLoadGameMenu();

    // ---- Other operations ----
    // Deactivates saveMenu and pauseMenu (the save panel and the loader call it).
    void hideMenus();
    // Event "home_btn_clicked", then the main menu (scene index 1). The time scale is left as it
    // is; the main menu sets its own.
    void goToMainMenu();
    // The terminal the typing button acts on (the last one the player walked up to).
    void RegisterDisableTrigger(DisableTrigger* d);
    // The typing button: starts the registered terminal's typing cut-in.
    void OnCLickTyping();
    bool canOpen() const { return openPMenu; }
    void sendCurrentSavePointData() {}

    // ---- For the menu kit (menukit::InGameMenus) ----
    void RegisterLoadSlot(menukit::LoadSlotButton& button) override;
    void HideInGameMenus() override { hideMenus(); }
    void RaisePause() override { onPause.Invoke(); }
    // The save panel closed: the canvases hidden by SaveGame and by the pause menu come back, and
    // the game stays slowed only while another panel is still open.
    void RaiseUnpause() override;

    void Reflect(engine::Visitor& v) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    enum class Panel { PauseMenu, Objective, PopUp, GameOver, SaveGame };
    // The canvases one opening found shown, kept until that panel closes.
    struct Opening {
        Panel panel;
        std::vector<engine::Ref<engine::Canvas>> canvases;
    };

    void HideCanvases(Panel panel);
    void RestoreCanvases(Panel panel);
    void FinishOpening(std::string_view openState);
    void ClosePanel(Panel panel, std::string_view closeState);
    void PlayState(std::string_view state);
    void PlayClickSound();
    void PlayBlur();
    static void SendEvent(std::string_view name);

    std::vector<Opening> openings_; // oldest first
};

// ---- Building in code ----
// The standard panel animations for the tree BuildInGameMenus makes: "Idle" (the default), and
// for each panel an opening state that switches it on and scales it up from 0.8 in 0.2 s, and a
// closing state that scales it down and switches it off at 0.2 s:
//   OpenPauseMenu / ClosePauseMenu      PauseMenu
//   OpenObjective / CloseObjective      ObjectivePanel
//   InGamePopUpOpen / InGamePopUpClose  PopUp
//   GameOverOpen / GameOverClose        GameOverPanel
//   saveGameUI_open / saveGameUI_close  SaveMenu
//   loadGameOpen / loadGameClose        LoadGamePanel
std::unique_ptr<engine::AnimatorController> MakeInGameMenuAnimatorController();
// Creates the standard in-game menus under `parent` (put them under the canvas named "Fader",
// which panel openings leave shown):
//   InGameMenus (UIController, menukit::SavePanel, PauseMenuOptions,
//                Animator on real time running MakeInGameMenuAnimatorController())
//     PauseMenu > SelectedItem (Text), SelectedItemInfo (Text), Options
//     ObjectivePanel, PopUp > PopUpText (Text), GameOverPanel, SaveMenu, LoadGamePanel
// Every panel and Options start hidden; the controller's and the options' fields are wired to
// them. The animator's controller is owned by the current engine's Resources
// ("anim/InGameMenus"). Built inside a scene builder the menus wake with the scene.
UIController* BuildInGameMenus(engine::Transform* parent = nullptr);
