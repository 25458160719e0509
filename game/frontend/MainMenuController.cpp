/*
 * Runs the main menu. Awake prepares time, cursor, difficulty and the two toggle buttons; Start
 * fetches the animator and may open the rating popup. Every question shares one popup, whose
 * buttons get new handlers at each showing and lose them on dismissal. Option panels are switched
 * in two separate groups, and the sound labels follow the values in ConfigStore. newGame resets
 * the load preferences, then either loads a scene itself or leaves the next step to the level
 * select on the same object.
 */
#include "game/frontend/MainMenuController.h"

#include <utility>
#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/reflect/Visitor.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "kits/menu/ConfigStore.h"
#include "kits/menu/SceneFade.h"
#include "kits/menu/SoundPlayer.h"
#include "game/frontend/LevelSelectManager.h"
#include "game/services/AdsManager.h"
#include "game/world/DifficultySettings.h"

using engine::PlayerPrefs;

namespace {

// The label of a toggle or popup button: the Text on the button's object or below it.
engine::Text* LabelOf(engine::Button* button) {
    // A null button yields a null label, so callers can pass an unset reference straight in.
    return button ? button->gameObject().GetComponentInChildren<engine::Text>(true) : nullptr;
}

void SetLabel(engine::Button* button, const char* text) {
    if (engine::Text* label = LabelOf(button)) label->text = text;
}

void PlaySound(const char* name) {
    if (auto* sounds = menukit::SoundPlayer::Instance.get()) sounds->Play(name);
}

void StopSound(const char* name) {
    if (auto* sounds = menukit::SoundPlayer::Instance.get()) sounds->Stop(name);
}

} // namespace

void MainMenuController::Reflect(engine::Visitor& v) {
    v.Field("anim", anim);
    v.Field("animPopup", animPopup);
    v.Field("newGameSceneName", newGameSceneName);
    v.Field("quickSaveSlotID", quickSaveSlotID);
    v.Field("MainOptionsPanel", MainOptionsPanel);
    v.Field("StartGameOptionsPanel", StartGameOptionsPanel);
    v.Field("ReconfigPanel", ReconfigPanel);
    v.Field("GamePanel", GamePanel);
    v.Field("ControlsPanel", ControlsPanel);
    v.Field("GfxPanel", GfxPanel);
    v.Field("LoadGamePanel", LoadGamePanel);
    v.Field("tittle", tittle);
    v.Field("detailText", detailText);
    v.Field("AcceptButton", AcceptButton);
    v.Field("DenyButton", DenyButton);
    v.Field("difficulty", difficulty);
    v.Field("btn_Sound", btn_Sound);
    v.Field("btn_Music", btn_Music);
    v.Field("storePagePrefix", storePagePrefix);
    v.Field("developerPageUrl", developerPageUrl);
    v.Field("privacyPolicyUrl", privacyPolicyUrl);
}

bool MainMenuController::OnAnimationEvent(const engine::AnimationEvent& evt) {
    // The text must match the function name carried by the animation event. Other names return
    // false, which reports them as not handled here.
    if (evt.functionName != "InitSoundAndMusic") return false;
    InitSoundAndMusic();
    return true;
}

// ---- Creation and start ----

void MainMenuController::Awake() {
    // The menu runs at normal speed whatever scale was set before it, for example 0 by a pause.
    engine::Time::SetTimeScale(1.f);
    // Created only when there is none yet, so coming back to the menu does not add a second
    // player.
    if (!menukit::SoundPlayer::Instance) menukit::SoundPlayer::CreateFromTemplate();
    engine::Cursor::lockState = engine::CursorLockMode::None;
    engine::Cursor::visible = true;
    // With no stored level the difficulty falls back to 0, and that value is applied as well.
    if (DifficultySettings* d = difficulty.get())
        d->setDifficulty(PlayerPrefs::GetInt(DifficultySettings::kLevelKey, 0));
    if (engine::Button* music = btn_Music.get())
        music->onClick.AddListener(this, &MainMenuController::OnMusic);
    if (engine::Button* sound = btn_Sound.get())
        sound->onClick.AddListener(this, &MainMenuController::OnSound);
}

void MainMenuController::Start() {
    // Replaces the reference loaded from the scene with this object's own animator. If the object
    // has none, PlayAnim does nothing.
    anim = GetComponent<engine::Animator>();
    PlayerPrefs::SetInt("quickSaveSlot", quickSaveSlotID);
    // The draw takes place only while "rate" is 0. Accepting the rating popup stores 1, after
    // which it no longer opens by itself.
    if (PlayerPrefs::GetInt("rate", 0) == 0 && engine::Random::Range(0, 3) == 1) RateUs();
}

// ---- Popup ----

void MainMenuController::RemovePopupHandlers() {
    if (engine::Button* accept = AcceptButton.get()) accept->onClick.RemoveAllListeners();
    if (engine::Button* deny = DenyButton.get()) deny->onClick.RemoveAllListeners();
}

void MainMenuController::ShowPopUp(const std::string& title, const std::string& details,
                                   std::function<void()> toPerform) {
    RemovePopupHandlers(); // a popup replacing one still shown drops the earlier action
    if (engine::Text* t = tittle.get()) t->text = title;
    // ShowOneButtonPopUp hides this button, so a question with two answers has to bring it back.
    if (engine::Button* accept = AcceptButton.get()) accept->gameObject().SetActive(true);
    // The one-button popup writes its own text on the same button, so "NO" must be restored here.
    SetLabel(DenyButton.get(), "NO");
    if (engine::Text* d = detailText.get()) d->text = details;
    // The action may destroy the menu, so the handler goes through this reference and looks the
    // menu up again after the action has run.
    engine::Ref<MainMenuController> self(this);
    if (engine::Button* accept = AcceptButton.get())
        accept->onClick.AddListener([self, action = std::move(toPerform)] {
            // The action runs before DismisPopUp, because that call removes this very listener.
            // Keep any use of the captured values ahead of it. An empty action is allowed and just
            // closes the popup.
            if (action) action();
            if (MainMenuController* menu = self.get()) menu->DismisPopUp();
            PlaySound("Click");
        });
    if (engine::Button* deny = DenyButton.get())
        deny->onClick.AddListener(this, &MainMenuController::DismisPopUp);
    if (engine::Animator* a = animPopup.get()) a->Play("ShowPopup");
}

void MainMenuController::ShowOneButtonPopUp(const std::string& title, const std::string& details,
                                            const std::string& buttonText) {
    // Also drops the accept action of an earlier question, even though that button is about to be
    // hidden.
    RemovePopupHandlers();
    if (engine::Text* t = tittle.get()) t->text = title;
    if (engine::Button* accept = AcceptButton.get()) accept->gameObject().SetActive(false);
    if (engine::Text* label = LabelOf(DenyButton.get())) label->text = buttonText;
    if (engine::Text* d = detailText.get()) d->text = details;
    if (engine::Button* deny = DenyButton.get())
        deny->onClick.AddListener(this, &MainMenuController::DismisPopUp);
    if (engine::Animator* a = animPopup.get()) a->Play("ShowPopup");
}

void MainMenuController::DismisPopUp() {
    // Handlers go before the closing animation starts, so a second tap while it plays cannot
    // repeat the action.
    RemovePopupHandlers();
    playClickSound();
    if (engine::Animator* a = animPopup.get()) a->Play("DismissPopUp");
}

// ---- Sound and music ----

void MainMenuController::OnMusic() {
    // Only a stored 1 counts as on. From 1 a tap stores 0, shows "OFF" and stops "BG"; from 0 or
    // another value it stores 1 and starts the track.
    if (menukit::ConfigStore::GetInt("gameMusic") == 1) {
        menukit::ConfigStore::SetInt("gameMusic", 0);
        SetLabel(btn_Music.get(), "OFF");
        StopSound("BG");
    } else {
        menukit::ConfigStore::SetInt("gameMusic", 1);
        SetLabel(btn_Music.get(), "ON");
        PlaySound("BG");
    }
}

// Changes just the stored value and the label; unlike OnMusic it neither starts nor stops a sound.
void MainMenuController::OnSound() {
    if (menukit::ConfigStore::GetInt("gameSound") == 1) {
        menukit::ConfigStore::SetInt("gameSound", 0);
        SetLabel(btn_Sound.get(), "OFF");
    } else {
        menukit::ConfigStore::SetInt("gameSound", 1);
        SetLabel(btn_Sound.get(), "ON");
    }
}

// Brings the labels and the background track in line with the stored settings without changing
// them. It is reached through OnAnimationEvent, not from Awake or Start, so the labels keep their
// scene text until that event arrives.
void MainMenuController::InitSoundAndMusic() {
    SetLabel(btn_Sound.get(), menukit::ConfigStore::GetInt("gameSound") == 1 ? "ON" : "OFF");
    if (menukit::ConfigStore::GetInt("gameMusic") == 1) {
        PlaySound("BG");
        SetLabel(btn_Music.get(), "ON");
    } else {
        SetLabel(btn_Music.get(), "OFF");
        StopSound("BG");
    }
}

// ---- Menu popups ----

void MainMenuController::SendEvent(const char* name) {
    // Without an AdsManager the event is dropped and the menu action carries on.
    if (AdsManager* ads = AdsManager::Instance.get()) ads->SetEvent(name);
}

void MainMenuController::RateUs() {
    // Sent when the popup opens, before the player answers, and so also when Start opens it.
    SendEvent("rateus_clicked");
    // The page address is put together now and captured by value, so the action needs nothing from
    // the menu when it runs. Answering "NO" leaves "rate" unchanged, and a later start may ask
    // again.
    ShowPopUp("Rate us", "We value your feedback, please rate your experience! Thank you!",
              [page = storePagePrefix + engine::Application::identifier()] {
                  engine::Application::OpenURL(page);
                  PlayerPrefs::SetInt("rate", 1);
              });
}

void MainMenuController::PrivacyPolicy() {
    // The address is copied into the action, so a later change to the field does not affect a
    // popup already shown.
    ShowPopUp("Privacy Policy", "Would you like to read our privacy policy?",
              [page = privacyPolicyUrl] { engine::Application::OpenURL(page); });
    SendEvent("privacy_clicked");
}

void MainMenuController::MoreGames() {
    ShowPopUp("More Games", "Would you like to try more games from our store?",
              [page = developerPageUrl] { engine::Application::OpenURL(page); });
}

void MainMenuController::Quit() {
    SendEvent("game_exit_clicked");
    ShowPopUp("Exit", "Are you sure you want to quit?", [] { engine::Application::Quit(); });
}

// ---- New game ----

void MainMenuController::newGame() {
    // These resets apply on both paths, so a new game does not pick up a slot chosen earlier.
    PlayerPrefs::SetInt("playloadedGame", 0);
    PlayerPrefs::SetInt("loadSlot", 0);
    // Without a level select on this object there is no panel to lead on: load directly.
    const LevelSelectManager* levels = GetComponent<LevelSelectManager>();
    // When level selection is available no scene is stored here; the level item tapped later
    // writes "sceneToLoad" itself.
    if (!levels || !levels->hasLevelSelection) {
        PlayerPrefs::SetString("sceneToLoad", newGameSceneName);
        menukit::FadeIntoScene("LoadingScreen");
    }
    PlayerPrefs::DeleteKey("slotLoaded_");
    PlaySound("Click");
}

// ---- Option panels ----

void MainMenuController::PlayAnim(const char* state) {
    if (engine::Animator* a = anim.get()) a->Play(state);
}

// Turns on the given panel and turns off the others in this group. If the wanted panel is unset,
// null matches none of them and the whole group is hidden.
void MainMenuController::ShowTopPanel(engine::GameObject* shown) {
    for (engine::GameObject* panel :
         {MainOptionsPanel.get(), StartGameOptionsPanel.get(), ReconfigPanel.get()})
        if (panel) panel->SetActive(panel == shown);
}

// Works like ShowTopPanel on the second group and leaves the first untouched, so a sub-panel can
// open while its top panel stays active.
void MainMenuController::ShowSubPanel(engine::GameObject* shown) {
    for (engine::GameObject* panel :
         {GamePanel.get(), ControlsPanel.get(), GfxPanel.get(), LoadGamePanel.get()})
        if (panel) panel->SetActive(panel == shown);
}

void MainMenuController::openOptions() {
    // The panel is chosen before the animation starts, so the right content is already active when
    // the state begins.
    ShowTopPanel(MainOptionsPanel.get());
    PlayAnim("buttonTweenAnims_on");
    playClickSound();
    SendEvent("options_clicked");
}

void MainMenuController::openStartGameOptions() {
    ShowTopPanel(StartGameOptionsPanel.get());
    PlayAnim("buttonTweenAnims_on");
    playClickSound();
}

void MainMenuController::openReconfig() {
    ShowTopPanel(ReconfigPanel.get());
    PlayAnim("OptTweenAnim_off");
    playClickSound();
}

void MainMenuController::openOptions_Game() {
    ShowSubPanel(GamePanel.get());
    PlayAnim("OptTweenAnim_on");
    playClickSound();
}

void MainMenuController::openOptions_Controls() {
    ShowSubPanel(ControlsPanel.get());
    PlayAnim("OptTweenAnim_on");
    playClickSound();
}

void MainMenuController::openOptions_Gfx() {
    ShowSubPanel(GfxPanel.get());
    PlayAnim("OptTweenAnim_on");
    playClickSound();
}

void MainMenuController::openContinue_Load() {
    ShowSubPanel(LoadGamePanel.get());
    PlayAnim("OptTweenAnim_on");
    playClickSound();
}

// Going back only plays a state. The panels keep their active flags until the next ShowTopPanel or
// ShowSubPanel call.
void MainMenuController::back_options() {
    PlayAnim("buttonTweenAnims_off");
    playClickSound();
}

void MainMenuController::back_options_panels() {
    PlayAnim("OptTweenAnim_off");
    playClickSound();
}

// Shared by the panel methods and DismisPopUp; without a SoundPlayer it is silent.
void MainMenuController::playClickSound() {
    PlaySound("Click");
}

void MainMenuController::playHoverClip() {}
