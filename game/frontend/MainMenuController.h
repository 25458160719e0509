#pragma once
// MainMenuController: the main menu scene (build index 1). It owns the menu's own popup (a title,
// a detail text, an accept and a deny button), the music and sound toggles, the rate-us,
// privacy-policy, more-games and quit popups, New game and the switching of the option panels.
//
// Other front-end components find the scene's one controller and use its popup:
//
//   if (auto* menu = engine::FindObjectOfType<MainMenuController>())
//       menu->ShowOneButtonPopUp("Sorry", "AD not available right now.", "Ok");
//
// The popup. ShowPopUp shows the accept button and labels the deny button "NO"; accepting runs
// the given action, then closes the popup and clicks. ShowOneButtonPopUp hides the accept button
// and puts its own text on the deny button. Both drop the handlers of any earlier popup first,
// so accepting never runs an older popup's action. DismisPopUp removes every run-time click
// handler of both buttons (handlers from the scene file stay), clicks and plays "DismissPopUp"
// on `animPopup`.
//
// Creation sets the time scale to 1, makes sure the sound player exists (cloned from its
// resource template), unlocks the cursor, applies the stored difficulty and wires the two
// toggles. Start takes the animator of its own object into `anim`, stores the quick-save slot
// and, while "rate" is 0, opens the rate-us popup at one start in three.
//
// Every operation that nothing else calls is attached to a control of the menu scene.
//
// Sections: scene settings · popup · sound and music · menu popups · new game · option panels.
#include <cstdint>
#include <functional>
#include <string>
#include "engine/anim/AnimationEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Text;
} // namespace engine

class DifficultySettings;

class MainMenuController : public engine::Behaviour, public engine::AnimationEventReceiver {
public:
    // ---- Scene settings, in declaration order ----
    engine::Ref<engine::Animator> anim;      // panel tweens; replaced at Start by our own animator
    engine::Ref<engine::Animator> animPopup; // plays "ShowPopup" and "DismissPopUp"
    std::string newGameSceneName;            // New game's scene when level selection is off
    int32_t quickSaveSlotID = 0;             // stored under "quickSaveSlot" at Start
    engine::Ref<engine::GameObject> MainOptionsPanel;
    engine::Ref<engine::GameObject> StartGameOptionsPanel;
    engine::Ref<engine::GameObject> ReconfigPanel;
    engine::Ref<engine::GameObject> GamePanel;
    engine::Ref<engine::GameObject> ControlsPanel;
    engine::Ref<engine::GameObject> GfxPanel;
    engine::Ref<engine::GameObject> LoadGamePanel;
    engine::Ref<engine::Text> tittle;     // popup title
    engine::Ref<engine::Text> detailText; // popup body
    engine::Ref<engine::Button> AcceptButton;
    engine::Ref<engine::Button> DenyButton; // its label is the Text on it or under it
    engine::Ref<DifficultySettings> difficulty;
    engine::Ref<engine::Button> btn_Sound; // labelled "ON" / "OFF"
    engine::Ref<engine::Button> btn_Music; // labelled "ON" / "OFF"

    // Pages opened by the rate-us and more-games popups (the app-store page is the prefix
    // followed by the package identifier) and by the privacy-policy popup.
    std::string storePagePrefix = "https://play.google.com/store/apps/details?id=";
    std::string developerPageUrl =
        "https://play.google.com/store/apps/developer?id=Fieldops+Studio";
    std::string privacyPolicyUrl = "https://fieldops.studio/privacy-policy";

    // ---- Popup ----
    // Two-button popup: accepting runs `toPerform` (may be empty), then DismisPopUp, then "Click".
    void ShowPopUp(const std::string& title, const std::string& details,
                   std::function<void()> toPerform);
    // One-button popup: only the deny button, labelled `buttonText`, which closes it.
    void ShowOneButtonPopUp(const std::string& title, const std::string& details,
                            const std::string& buttonText);
    void DismisPopUp();

    // ---- Sound and music ----
    void OnMusic(); // toggles "gameMusic" and the "BG" music
    void OnSound(); // toggles "gameSound" (missions read it when they begin)
    // Labels both toggles from the stored values and starts or stops "BG". The scene calls it
    // when the menu is first shown (an animation event of the menu's opening state).
    void InitSoundAndMusic();

    // ---- Menu popups ----
    void RateUs();
    void PrivacyPolicy();
    void MoreGames();
    void Quit();

    // ---- New game ----
    // Marks the next mission as a fresh start; without level selection it also loads
    // `newGameSceneName` through the loading scene.
    void newGame();

    // ---- Option panels ----
    void openOptions();
    void openStartGameOptions();
    void openReconfig();
    void openOptions_Game();
    void openOptions_Controls();
    void openOptions_Gfx();
    void openContinue_Load();
    void back_options();
    void back_options_panels();
    void playClickSound();
    void playHoverClip();

    void Reflect(engine::Visitor& v) override;
    // Animation events of the menu's animator: "InitSoundAndMusic".
    bool OnAnimationEvent(const engine::AnimationEvent& evt) override;

protected:
    void Awake() override;
    void Start() override;

private:
    void ShowTopPanel(engine::GameObject* shown);
    void ShowSubPanel(engine::GameObject* shown);
    void PlayAnim(const char* state);
    void RemovePopupHandlers();
    static void SendEvent(const char* name);
};
