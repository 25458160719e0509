/*
 * Runs the in-game panels as a list of openings. HideCanvases switches off the shown canvases and
 * files them under the panel being opened; RestoreCanvases takes that entry out and switches the
 * same canvases back on. Whether any entry is left then decides if isOpen is cleared and if the
 * game leaves its slowed state. The save panel is the special case: it opens through SaveGame but
 * its closing arrives through RaiseUnpause. The load menu only plays animator states and leaves
 * the list alone. The last part builds the panel tree and its animations, whose state names must
 * match the ones played here.
 */
#include "game/mission/UIController.h"

#include <algorithm>
#include <string>
#include <utility>
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/reflect/Visitor.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hud/Fader.h"
#include "game/mission/PauseMenuOptions.h"
#include "game/services/AdsManager.h"
#include "kits/menu/LoadSlotButton.h"
#include "kits/menu/SavePanel.h"
#include "kits/touch/VirtualInput.h"
#include "game/world/DisableTrigger.h"

engine::Ref<UIController> UIController::instance;

// ---- Lifecycle ----

void UIController::Awake() {
    instance = this;
}

void UIController::Start() {
    fader = engine::FindObjectOfType<Fader>();
}

// The cursor is freed again on every frame, so other code that locks it while a panel is up is
// overridden at the next update. The save menu is tested separately because it can be on screen
// while isOpen is false.
void UIController::Update() {
    if (usingUFPS || !forceCursorOnWhilePause) return;
    const bool saveMenuShown = saveMenu && saveMenu->activeInHierarchy();
    if (!isOpen && !saveMenuShown) return;
    touchkit::VirtualInput::SetCursorVisible(true);
    touchkit::VirtualInput::SetCursorLockState(engine::CursorLockMode::None);
}

void UIController::OnDestroy() {
    // A later controller may have replaced this one in the static, and destroying the older one
    // must not clear the newer.
    if (instance == this) instance.Reset();
}

// ---- Opening and closing panels ----

void UIController::openPauseMenu() {
    // Must come before pauseMenu is switched on: a canvas inside the pause menu would otherwise be
    // found by the search and hidden again.
    HideCanvases(Panel::PauseMenu);
    saveMenu->SetActive(false);
    pauseMenu->SetActive(true);
    PlayClickSound();
    PlayState("OpenPauseMenu");
    // At 0.0001 one second of game time takes 10,000 real seconds, so anything that must move
    // while a panel is up has to run on unscaled time.
    if (!usingUFPS) engine::Time::SetTimeScale(kPausedTimeScale);
    isOpen = true;
    engine::Ref<PauseMenuOptions>(GetComponent<PauseMenuOptions>())->Init();
    onPause.Invoke();
    PlayBlur();
    SendEvent("game_paused");
}

void UIController::closePauseMenu() {
    RestoreCanvases(Panel::PauseMenu);
    // Read after RestoreCanvases has removed this panel's entry; read earlier, the list would
    // still count the panel that is closing.
    const bool last = openings_.empty();
    if (last && !usingUFPS) engine::Time::SetTimeScale(1.f);
    PlayClickSound();
    PlayState("ClosePauseMenu");
    if (last) isOpen = false;
    PlayBlur();
    onUnpause.Invoke();
}

void UIController::openObjective() {
    HideCanvases(Panel::Objective);
    FinishOpening("OpenObjective");
}

void UIController::closeObjective() {
    ClosePanel(Panel::Objective, "CloseObjective");
}

void UIController::ShowPopUp(int j) {
    HideCanvases(Panel::PopUp);
    PopUpString->text = "You have completed task " + std::to_string(j) + " successfully !!!";
    FinishOpening("InGamePopUpOpen");
}

void UIController::DismissPopUp() {
    ClosePanel(Panel::PopUp, "InGamePopUpClose");
}

void UIController::openGameOver() {
    HideCanvases(Panel::GameOver);
    FinishOpening("GameOverOpen");
}

void UIController::closeGameOver() {
    ClosePanel(Panel::GameOver, "GameOverClose");
}

void UIController::SaveGame() {
    // Nothing in this class closes this opening by a method of its own, so its entry stays in
    // openings_, and the game counts as paused, until RaiseUnpause is called.
    HideCanvases(Panel::SaveGame);
    FinishOpening("saveGameUI_open");
    SendEvent("game_saved");
}

// What every opening but the pause menu's does once the canvases are hidden.
void UIController::FinishOpening(std::string_view openState) {
    // Clears away a save menu left on screen. When the save panel itself is opening, its opening
    // state in the standard controller switches the object on again, so this has to precede
    // PlayState.
    saveMenu->SetActive(false);
    PlayClickSound();
    PlayState(openState);
    if (!usingUFPS) engine::Time::SetTimeScale(kPausedTimeScale);
    isOpen = true;
    PlayBlur();
    onPause.Invoke();
}

// Mirrors FinishOpening. With the objective panel open and a popup over it, openings_ holds two
// entries: closing the popup leaves one and the game stays slowed, closing the objective panel
// empties the list and sets the scale to 1. Closing a panel that was not open restores nothing but
// still plays the state and raises onUnpause.
void UIController::ClosePanel(Panel panel, std::string_view closeState) {
    RestoreCanvases(panel);
    // The game runs again only once no panel stays open behind this one.
    const bool last = openings_.empty();
    if (last && !usingUFPS) engine::Time::SetTimeScale(1.f);
    PlayClickSound();
    PlayState(closeState);
    if (last) isOpen = false;
    onUnpause.Invoke();
    PlayBlur();
}

void UIController::RaiseUnpause() {
    // The save panel has closed; its closing also hides the pause menu it may have been opened
    // from. Both openings end here and give back what they hid.
    RestoreCanvases(Panel::SaveGame);
    // Does nothing when the save panel was opened without the pause menu, since RestoreCanvases
    // returns early for a panel that has no entry.
    RestoreCanvases(Panel::PauseMenu);
    // This method never writes a time scale of 1; with no entry left it leaves the scale as it
    // finds it.
    if (openings_.empty())
        isOpen = false;
    else if (!usingUFPS)
        engine::Time::SetTimeScale(kPausedTimeScale); // a panel opened earlier is still up
    onUnpause.Invoke();
}

// ---- Canvases ----

void UIController::HideCanvases(Panel panel) {
    // allUI is a snapshot of the latest opening only. The lasting record is the copy kept in
    // openings_, which is why closing a panel does not read allUI.
    allUI.clear();
    for (engine::Canvas* canvas : engine::FindObjectsOfType<engine::Canvas>())
        allUI.emplace_back(canvas);
    // The menus live under the "Fader" canvas, so hiding it would hide the panel being opened. It
    // is still recorded below, and switching it on at closing changes nothing while it is already
    // on.
    for (const engine::Ref<engine::Canvas>& canvas : allUI)
        if (canvas->gameObject().name != "Fader") canvas->gameObject().SetActive(false);

    // Opening a panel that is already open adds what it hides now to what it hid before.
    auto it = std::find_if(openings_.begin(), openings_.end(),
                           [panel](const Opening& o) { return o.panel == panel; });
    // The old entry is taken out and added again at the end, so a panel has at most one entry and
    // reopening makes it the newest. RestoreCanvases relies on this, as it removes just the first
    // match.
    Opening opening{panel, {}};
    if (it != openings_.end()) {
        opening = std::move(*it);
        openings_.erase(it);
    }
    // Merges without duplicates: an entry holding {HUD, Fader} that now finds {Fader, Map} becomes
    // {HUD, Fader, Map}. Replacing the old list instead would lose the HUD, which is already
    // hidden and no longer found.
    for (const engine::Ref<engine::Canvas>& canvas : allUI)
        if (std::find(opening.canvases.begin(), opening.canvases.end(), canvas) ==
            opening.canvases.end())
            opening.canvases.push_back(canvas);
    openings_.push_back(std::move(opening));
}

void UIController::RestoreCanvases(Panel panel) {
    auto it = std::find_if(openings_.begin(), openings_.end(),
                           [panel](const Opening& o) { return o.panel == panel; });
    if (it == openings_.end()) return; // closed without being opened: nothing to bring back
    // Moved out of the list before any canvas is switched on, so whatever activation triggers may
    // open or close panels without disturbing the loop below.
    Opening opening = std::move(*it);
    openings_.erase(it);
    // A canvas may have been destroyed while the panel was up; its Ref then gives null and is
    // skipped.
    for (const engine::Ref<engine::Canvas>& canvas : opening.canvases)
        if (engine::Canvas* c = canvas.get()) c->gameObject().SetActive(true);
}

// ---- The load menu ----

void UIController::openLoadGame() {
    PlayState("loadGameOpen");
    initLoadGameMenu();
}

void UIController::closeLoadGame() {
    PlayState("loadGameClose");
}

void UIController::initLoadGameMenu() {
    for (const engine::Ref<menukit::LoadSlotButton>& slot : loadSlots)
        if (menukit::LoadSlotButton* button = slot.get()) button->RefreshSlot();
}

// Registering the same button again has no effect, so it is refreshed once per opening even if it
// also came in through the scene's loadSlots field.
void UIController::RegisterLoadSlot(menukit::LoadSlotButton& button) {
    const engine::Ref<menukit::LoadSlotButton> ref(button);
    if (std::find(loadSlots.begin(), loadSlots.end(), ref) == loadSlots.end())
        loadSlots.push_back(ref);
}

// ---- Other operations ----

void UIController::hideMenus() {
    saveMenu->SetActive(false);
    pauseMenu->SetActive(false);
}

void UIController::goToMainMenu() {
    SendEvent("home_btn_clicked");
    engine::SceneManager::LoadScene(1);
}

void UIController::RegisterDisableTrigger(DisableTrigger* d) {
    triggerr = d;
}

// Needs triggerr to be set beforehand, by RegisterDisableTrigger or by scene data.
void UIController::OnCLickTyping() {
    triggerr->EnableSecondaryCamAndPlayer();
}

// ---- Helpers ----

void UIController::PlayState(std::string_view state) {
    // The Animator must sit on this same object, and its controller must contain the state names
    // passed in.
    engine::Ref<engine::Animator>(GetComponent<engine::Animator>())->Play(state);
}

void UIController::PlayClickSound() {
    engine::Ref<menukit::SavePanel>(GetComponent<menukit::SavePanel>())->PlayClickSound();
}

// Openings and closings play the same state. Blur is optional: without a main camera, or an
// animator on it, the call ends quietly.
void UIController::PlayBlur() {
    if (!useBlur) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    if (auto* animator = camera->GetComponent<engine::Animator>()) animator->Play("BlurOff");
}

void UIController::SendEvent(std::string_view name) {
    if (AdsManager* ads = AdsManager::Instance.get()) ads->SetEvent(name);
}

// openings_ is left out on purpose of the scene fields: it is filled only by openings made at run
// time.
void UIController::Reflect(engine::Visitor& v) {
    v.Field("triggerr", triggerr);
    v.Field("btn_typing", btn_typing);
    v.Field("arrowDirection", arrowDirection);
    v.Field("distance_txt", distance_txt);
    v.Field("useBlur", useBlur);
    v.Field("forceCursorOnWhilePause", forceCursorOnWhilePause);
    v.Field("PopUpString", PopUpString);
    v.Field("saveMenu", saveMenu);
    v.Field("pauseMenu", pauseMenu);
    v.Field("skipButton", skipButton);
    v.Field("fader", fader);
    v.Field("isOpen", isOpen);
    v.Field("allUI", allUI);
    v.Field("onPause", onPause);
    v.Field("onUnpause", onUnpause);
    v.Field("loadSlots", loadSlots);
    v.Field("usingUFPS", usingUFPS);
    v.Field("openPMenu", openPMenu);
}

// ---- Building in code ----

namespace {
// One row per panel: the two states UIController plays and the path of the child they animate,
// counted from the object that carries the animator. A renamed state must also change in the
// PlayState callers, a renamed child in BuildInGameMenus.
struct PanelStates {
    const char* open;
    const char* close;
    const char* path;
};
constexpr PanelStates kPanelStates[] = {
    {"OpenPauseMenu", "ClosePauseMenu", "PauseMenu"},
    {"OpenObjective", "CloseObjective", "ObjectivePanel"},
    {"InGamePopUpOpen", "InGamePopUpClose", "PopUp"},
    {"GameOverOpen", "GameOverClose", "GameOverPanel"},
    {"saveGameUI_open", "saveGameUI_close", "SaveMenu"},
    {"loadGameOpen", "loadGameClose", "LoadGamePanel"},
};
constexpr float kPanelAnimSeconds = 0.2f;

// A hidden panel filling its parent.
engine::GameObject* AddPanel(engine::Transform* parent, const char* name) {
    engine::RectTransform* rect = engine::RectTransform::CreateObject(name, parent, false);
    rect->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    rect->sizeDelta = {0.f, 0.f};
    rect->SetAnchoredPosition({0.f, 0.f});
    return &rect->gameObject();
}

engine::Text* AddLabel(engine::Transform& parent, const char* name) {
    engine::RectTransform* rect = engine::RectTransform::CreateObject(name, &parent);
    rect->sizeDelta = {600.f, 48.f};
    auto* text = rect->gameObject().AddComponent<engine::Text>();
    text->fontSize = 24;
    text->alignment = engine::TextAnchor::MiddleCenter;
    return text;
}
} // namespace

std::unique_ptr<engine::AnimatorController> MakeInGameMenuAnimatorController() {
    auto controller = std::make_unique<engine::AnimatorController>();
    controller->name = "InGameMenus";
    // Idle touches no panel, so the menus stay hidden, as built, until the first opening state
    // plays.
    controller->AddState("Idle", 1.f);
    const engine::Vector3 small{0.8f, 0.8f, 1.f}, full{1.f, 1.f, 1.f};
    for (const PanelStates& p : kPanelStates) {
        controller->AddState(p.open, kPanelAnimSeconds)
            .Activate(0.f, p.path)
            .TweenLocalScale(0.f, p.path, small, full, kPanelAnimSeconds);
        // The panel is switched off at the end of the tween; at time 0 it would vanish before the
        // shrinking could be seen.
        controller->AddState(p.close, kPanelAnimSeconds)
            .TweenLocalScale(0.f, p.path, full, small, kPanelAnimSeconds)
            .Deactivate(kPanelAnimSeconds, p.path);
    }
    controller->defaultState = "Idle";
    return controller;
}

UIController* BuildInGameMenus(engine::Transform* parent) {
    engine::GameObject* root = AddPanel(parent, "InGameMenus");
    engine::Transform* tree = &root->transform();

    engine::GameObject* pause = AddPanel(tree, "PauseMenu");
    engine::Text* selectedItem = AddLabel(pause->transform(), "SelectedItem");
    engine::Text* selectedItemInfo = AddLabel(pause->transform(), "SelectedItemInfo");
    engine::GameObject* options = AddPanel(&pause->transform(), "Options");
    AddPanel(tree, "ObjectivePanel");
    engine::GameObject* popUp = AddPanel(tree, "PopUp");
    engine::Text* popUpText = AddLabel(popUp->transform(), "PopUpText");
    AddPanel(tree, "GameOverPanel");
    engine::GameObject* saveMenu = AddPanel(tree, "SaveMenu");
    AddPanel(tree, "LoadGamePanel");

    // The controller is shared by name: a second build finds the one already added and does not
    // create another. Add takes over the unique_ptr, so the animator holds only a plain pointer.
    auto* controller = engine::Resources::Load<engine::AnimatorController>("anim/InGameMenus");
    if (!controller)
        controller = engine::Resources::Add("anim/InGameMenus", MakeInGameMenuAnimatorController());
    auto* animator = root->AddComponent<engine::Animator>();
    animator->runtimeAnimatorController = controller;
    animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime; // runs while time is slowed

    root->AddComponent<menukit::SavePanel>();
    auto* pauseOptions = root->AddComponent<PauseMenuOptions>();
    pauseOptions->SelectedItemText = selectedItem;
    pauseOptions->SelectedItemInfoText = selectedItemInfo;
    pauseOptions->OptionsContainer = options;

    auto* menus = root->AddComponent<UIController>();
    menus->PopUpString = popUpText;
    menus->saveMenu = saveMenu;
    menus->pauseMenu = pause;
    // The root was created inactive and is switched on only now, so its components wake with their
    // fields already wired.
    root->SetActive(true);
    return menus;
}
