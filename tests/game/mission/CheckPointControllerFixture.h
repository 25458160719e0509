/*
 * Builds a playable mission in memory, so that tests can move the checkpoint chain by direct calls
 * or by the player's own actions and then read the result. Build() creates the pieces in an order
 * set by their references: each builder uses members that an earlier one filled in. Objects that
 * need wiring are mostly created inactive, filled in, and only then switched on, so their
 * components wake complete. The members are plain pointers into the current scene, and they go
 * stale when that scene is unloaded, until Build() runs again. After an action the engine has to
 * step before deferred work, such as a scene load, can be seen.
 */
#pragma once
// A gameplay scene around the checkpoint chain, built from the real pieces: the mission manager
// with ten objectives and its banner, the in-game menus under the fade canvas "Fader" (whose
// animator is also the manager's full-screen fade), the HUD status bar, the popup dialog, the
// ads and analytics facade, a first-person player (tag "Player", character controller, kit
// camera) and the chain itself: fourteen checkpoints 40 units apart along x, each a box trigger
// with a visible marker as child 0 and a minimap marker, plus every stage object the checkpoints
// switch on.
//
// The player is the game's (GamePlayer with GameHitProcessor, holding the pistol in slot 1 and
// a rifle in slot 2): AimAt / ShootAt turn his camera and fire one shot through the real aim
// ray; WalkTo walks him with the movement input. Enter(k) puts him into checkpoint k at once;
// Leave() takes him back to open ground. The typing button, the touch controls and the cut-in
// figure with its camera are there for the terminals.
// Preferences ("PracticeComplete") are written before the scene wakes; Start() runs the first
// frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>
#include "game/GameComponents.h"
#include "engine/anim/AnimRegistration.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/reflect/Registry.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/Camera.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRegistration.h"
#include "kits/menu/MenuComponents.h"
#include "kits/menu/PopupDialog.h"
#include "kits/minimap/MinimapMarker.h"
#include "kits/shooter/Inventory.h"
#include "kits/shooter/NpcComponents.h"
#include "kits/shooter/Player.h"
#include "kits/shooter/PlayerComponents.h"
#include "kits/shooter/PlayerCamera.h"
#include "kits/shooter/PlayerInput.h"
#include "kits/shooter/Walker.h"
#include "game/hud/Fader.h"
#include "game/hud/HudComponents.h"
#include "game/hud/StatusBar.h"
#include "game/mission/CheckPoint.h"
#include "game/mission/CheckPointController.h"
#include "game/mission/CheckpointComponents.h"
#include "game/mission/GameObjective.h"
#include "game/mission/InGameMenuComponents.h"
#include "game/mission/InteractionPanel.h"
#include "game/mission/Mission.h"
#include "game/mission/MissionHubComponents.h"
#include "game/mission/UIController.h"
#include "game/mission/myGameManager.h"
#include "game/services/AdsManager.h"
#include "game/kit/GameHitProcessor.h"
#include "game/kit/GamePlayer.h"
#include "tests/game/PlayerDriver.h"
#include "sdks/analytics/Analytics.h"

namespace cptest {

using engine::GameObject;
using engine::Vector3;

// Valid numbers are 0 to 13; 14 is the first one out of range.
constexpr int kCheckpoints = 14;
// The volumes are 6 units wide, so neighbours are 34 units apart at their edges and the player
// stands in one checkpoint at a time.
constexpr float kSpacing = 40.f; // between two checkpoints along x
// 200 units off the row of checkpoints, which lies at z = 0, so a player here touches none of
// them. He starts here, both missions start here, and Leave() brings him back.
const Vector3 kOpenGround{0.f, 0.f, -200.f};

// Choices that have to be made before the scene exists: prefsPath is used while the engine is
// constructed, the others while Build() runs. The defaults give a training run with all the pieces
// present.
struct ChainOptions {
    bool practiceComplete = false;  // "PracticeComplete" = 1 before the scene wakes
    // A checkpoint listed here still gets its volume, its in-level marker and its place in the
    // chain; it lacks just the minimap component.
    std::vector<int> withoutMarker; // checkpoints the scene gives no minimap marker
    // When false, popup stays null, and of the popup helpers only PopupShown() may be called.
    bool withPopup = true;          // the scene has a popup dialog
    bool withAds = true;            // the ads and analytics facade exists
    int objectives = 10;            // entries of the manager's objective list
    std::string prefsPath;          // the preference store's file; empty: in memory
};

// Every component type the scene's pieces copy or read from files.
inline void RegisterAll() {
    // Fills the global registry. The ChainScene constructor calls this for each scene, so a test
    // that creates several scenes registers the types repeatedly.
    RegisterGameComponents(engine::Registry::Global());
}

// Returns the component and not its object, since the label fields of the HUD and the banner take
// a Text directly.
inline engine::Text* AddText(GameObject& parent, const std::string& name) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetParent(&parent.transform(), false);
    return go->AddComponent<engine::Text>();
}

inline engine::Image* AddImage(GameObject& parent, const std::string& name) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetParent(&parent.transform(), false);
    return go->AddComponent<engine::Image>();
}

// Stage objects start switched off, so that a test finding one active knows the chain or a
// checkpoint switched it on.
inline GameObject* Stage(const std::string& name) {
    return GameObject::Create(name, false);
}

// Holds the engine together with pointers to everything a test needs to touch. The pointers are
// null until Build() has run, so a test calls Build() or Start() first. Use Build() alone when
// further objects have to be in the scene before its first frame, then step the engine by hand.
struct ChainScene {
    // Declared first, so it is constructed before the other members and destroyed after them.
    engine::Engine engine;
    ChainOptions options;

    // Stays null when options.withPopup is false.
    menukit::PopupDialog* popup = nullptr;
    AdsManager* ads = nullptr;
    Fader* fader = nullptr;
    UIController* menus = nullptr;
    engine::Text* distanceLabel = nullptr;
    GameObject* arrow = nullptr;
    StatusBar* hud = nullptr;

    GameObject* playerObject = nullptr;
    GamePlayer* player = nullptr;
    shooter::PlayerInput* input = nullptr;
    shooter::Inventory* inventory = nullptr;
    GameObject* typingButton = nullptr;
    GameObject* controls = nullptr;
    GameObject* figure = nullptr;
    GameObject* figureCam = nullptr;
    // Tests read its far clip plane, which goes to 100 at checkpoint 10 and back to 60 after the
    // delay in ReduceFar().
    shooter::PlayerCamera* kitCamera = nullptr;

    myGameManager* manager = nullptr;
    GameObject* missionAssets[2] = {nullptr, nullptr};
    GameObject* companion = nullptr;
    GameObject* hostage = nullptr;
    GameObject* captain = nullptr;

    CheckPointController* chain = nullptr;
    // Indexed by checkpoint number, with the same pointers in the same order as chain->checkPtArr.
    std::array<CheckPoint*, kCheckpoints> checkpoints{};
    GameObject* joystick = nullptr;
    GameObject* partnerAssets = nullptr;
    GameObject* hardDisk = nullptr;
    GameObject* captainHostage = nullptr;
    // The object itself stays active. Whether the wall is up is told by the enabled flag of its
    // BoxCollider, which starts off.
    GameObject* blockSniperWall = nullptr;
    GameObject* sniperEnemies = nullptr;
    GameObject* jeep = nullptr;
    GameObject* normalHeli = nullptr;
    // Starts active, unlike escapeHeliAnim, so the end of the mission can be seen to switch it
    // off.
    GameObject* escapeHeliStatic = nullptr;
    GameObject* escapeHeliAnim = nullptr;

    // The engine has to read the preference path from o before o is moved into options. The member
    // order guarantees this, because C++ initialises members in the order they are declared.
    explicit ChainScene(ChainOptions o = {}) : engine(EngineOptionsFor(o)), options(std::move(o)) {
        RegisterAll();
        // The position in this list is the build index: LoadScene(1) means "MainMenu" and
        // LoadScene(3) means "Mission".
        engine::SceneManager::SetBuildList({"Boot", "MainMenu", "LoadingScreen", "Mission"});
        // Loading "Mission" creates a single named object, not this whole scene, so a test proves
        // that the load happened by finding "NextMissionScene". A test that wants the full scene
        // back registers its own builder over this one.
        engine::SceneManager::RegisterBuilder("Mission",
                                              [] { GameObject::Create("NextMissionScene"); });
    }

    // Static because it runs in the constructor's initialiser list, before any member is
    // constructed.
    static engine::EngineOptions EngineOptionsFor(const ChainOptions& o) {
        engine::EngineOptions e;
        e.prefsPath = o.prefsPath;
        return e;
    }

    // Creates the scene; the chain wakes last. Nothing has started yet.
    void Build() {
        // The flag has to be stored before the chain wakes, since it decides the first checkpoint:
        // 3 when it is 1, and 0 when it is absent.
        if (options.practiceComplete) engine::PlayerPrefs::SetInt("PracticeComplete", 1);
        if (options.withPopup) popup = menukit::BuildPopupDialog();
        if (options.withAds) {
            ads = GameObject::Create("Ads")->AddComponent<AdsManager>();
            ads->CancelInvoke(); // no menu load in the middle of a test
        }
        // The fader comes before the menus because they are built under its transform.
        fader = BuildFader();
        menus = BuildInGameMenus(&fader->transform());
        // The HUD needs menus, the player hands himself to hud, and the manager needs the player,
        // the menus and the fader. Swapping these calls would pass null pointers along.
        BuildHud();
        BuildPlayer();
        BuildManager();
        BuildChain();
    }

    // Build, then run the first frame.
    void Start() {
        Build();
        engine.Step();
    }

    // ---- Walking ----
    Vector3 PositionOf(int number) const { return {number * kSpacing, 0.f, 0.f}; }
    // Sets the position directly, so nothing between the old place and the new one is crossed and
    // no checkpoint on the way is triggered. The tenth of a second that follows lets physics find
    // the new overlap and the scripts answer it, so the caller can check the result at once.
    void MovePlayer(const Vector3& p) {
        playerObject->transform().SetPosition(p);
        engine.RunFor(0.1f);
    }
    void Enter(int number) { MovePlayer(PositionOf(number)); }
    void Leave() { MovePlayer(kOpenGround); }
    // The player's own actions (see gametest::PlayerDriver).
    gametest::PlayerDriver driver() { return {&engine, player}; }
    // Each call makes a fresh driver, which therefore holds the current player pointer even after
    // a second Build().
    void AimAt(const Vector3& point) { driver().AimAt(point); }
    bool ShootAt(const Vector3& point) { return driver().ShootAt(point); }
    bool ShootAt(const GameObject& target) { return driver().ShootAt(target); }
    // Walks through the scene in game time, so volumes on the way do trigger, unlike with
    // MovePlayer(). Gives up after the given seconds and returns false, so callers assert the
    // result.
    bool WalkTo(const Vector3& point, float reach = 0.5f, double seconds = 60.0) {
        return driver().WalkTo(point, reach, seconds);
    }
    bool Draw(int slot) { return driver().Draw(slot); }

    // ---- Reading ----
    CheckPoint& At(int number) const { return *checkpoints.at(size_t(number)); }
    // Reads the checkpoint object's own switch. A number outside the chain throws from At(); a
    // negative one does too, because it becomes a huge size_t.
    bool Shown(int number) const { return At(number).gameObject().activeSelf(); }
    // False for a marker that is hidden and also for a checkpoint that has no marker component.
    bool MarkerLit(int number) const {
        auto* marker = At(number).GetComponent<minimap::MinimapMarker>();
        return marker && marker->isVisible();
    }
    // The checkpoints whose objects are active.
    std::vector<int> ShownCheckpoints() const {
        // Filled in ascending order. Comparing the result with a list of one number proves both
        // that this checkpoint is shown and that no other is.
        std::vector<int> shown;
        for (int k = 0; k < kCheckpoints; ++k)
            if (Shown(k)) shown.push_back(k);
        return shown;
    }
    // Independent of Shown(): a confirmed checkpoint can still be active while its volume is off,
    // so that it does not trigger again.
    bool VolumeOn(int number) const {
        return At(number).GetComponent<engine::BoxCollider>()->enabled;
    }
    // Child 0 is the "Marker" object that BuildChain() attaches. Another child attached before it
    // would make this read the wrong object.
    bool MarkerInLevel(int number) const {
        return At(number).transform().GetChild(0).gameObject().activeSelf();
    }
    // The null test lets scenes without a dialog ask this question. The accessors below use popup
    // directly and need the dialog to exist.
    bool PopupShown() const { return popup && popup->IsShown(); }
    std::string PopupName() const { return popup->dialogBox->name; }
    std::string Heading() const { return popup->headingText->text; }
    std::string Instruction() const { return popup->instructionText->text; }
    std::string PositiveLabel() const { return popup->positiveButtonText->text; }
    std::string NegativeLabel() const { return popup->negativeButtonText->text; }
    // Presses the real button, so its listeners run as they would for the player. Tests that
    // depend on the press assert the returned value.
    bool ClickPositive() { return popup->positiveButton->Click(); }
    bool ClickNegative() { return popup->negativeButton->Click(); }
    // Reads the label's own switch and says nothing about whether its parents are active.
    bool DistanceShown() const { return distanceLabel->gameObject().activeSelf(); }
    bool ArrowShown() const { return arrow->activeSelf(); }
    // Objectives are numbered from 1 but stored from 0, so ObjectiveDone(6) reads entry 5. Number
    // 0 throws.
    bool ObjectiveDone(int number) const {
        return manager->objectives.at(size_t(number - 1)).status;
    }
    // True just while the fade state is the current one, so it has to be read soon after the event
    // that starts the fade.
    bool FadePlaying() const {
        return fader->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).IsName(
            "Fader In");
    }
    bool GameOverPlaying() const {
        return menus->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).IsName(
            "GameOverOpen");
    }
    // Analytics events sent so far, in order, without the facade's own "login".
    static std::vector<std::string> Events() {
        // Reads the shared analytics instance and not this scene, which is why the function can be
        // static.
        std::vector<std::string> names;
        for (const auto& e : analytics::Analytics::Instance().events())
            if (e.name != "login") names.push_back(e.name);
        return names;
    }
    // Passes when nothing was logged as an error; otherwise lists the errors.
    ::testing::AssertionResult NoErrors() {
        const auto errors = engine.log().Errors();
        if (errors.empty()) return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure();
        for (const auto& e : errors)
            failure << e << "\n";
        return failure;
    }
    // Compares whole names. Tests use the count to tell an event sent once from one sent twice.
    static long Count(const std::vector<std::string>& names, const std::string& name) {
        return std::count(names.begin(), names.end(), name);
    }

private:
    // Runs after the menus exist, because the label, the arrow and the typing button are handed to
    // them here. The HUD object is left switched off at the end: its Player is still missing, and
    // BuildPlayer() sets it and then switches the HUD on.
    void BuildHud() {
        auto* canvasObject = &engine::RectTransform::CreateObject("HUDCanvas")->gameObject();
        canvasObject->AddComponent<engine::Canvas>();
        distanceLabel = AddText(*canvasObject, "Distance");
        arrow = GameObject::Create("Arrow");
        arrow->transform().SetParent(&canvasObject->transform(), false);
        menus->distance_txt = distanceLabel;
        typingButton = GameObject::Create("TypingButton", false);
        typingButton->transform().SetParent(&canvasObject->transform(), false);
        typingButton->AddComponent<engine::Image>();
        // Clicking this button in a test takes the same path as in the game, through the menus'
        // own handler.
        typingButton->AddComponent<engine::Button>()->onClick.AddListener(
            menus, &UIController::OnCLickTyping);
        menus->btn_typing = typingButton;
        menus->arrowDirection = arrow;

        auto* hudObject = GameObject::Create("HUD", false);
        hudObject->transform().SetParent(&canvasObject->transform(), false);
        hud = hudObject->AddComponent<StatusBar>();
        hud->energy_bar = AddImage(*hudObject, "EnergyBar");
        hud->remainingGame_bar = AddImage(*hudObject, "RemainingGameBar");
        hud->hp_bar = AddImage(*hudObject, "HpBar");
        hud->killedEnemy_bar = AddImage(*hudObject, "KilledEnemyBar");
        hud->totalBullet_txt = AddText(*hudObject, "TotalBullet");
        hud->remainingBullet_txt = AddText(*hudObject, "RemainingBullet");
        hud->remainingGrenades_txt = AddText(*hudObject, "RemainingGrenades");
        hud->killedEnemy_txt = AddText(*hudObject, "KilledEnemy");
        hud->totalEnemy_txt = AddText(*hudObject, "TotalEnemy");
        hud->GunImage = AddImage(*hudObject, "GunImage");
        hud->Bullets = AddText(*hudObject, "Bullets");
        hud->uIController = menus;
        auto* autoShoot = GameObject::Create("AutoShoot");
        autoShoot->transform().SetParent(&hudObject->transform(), false);
        autoShoot->AddComponent<engine::Image>();
        hud->btn_autoShoot = autoShoot->AddComponent<engine::Button>();
        auto* fire = GameObject::Create("Fire");
        fire->transform().SetParent(&hudObject->transform(), false);
        hud->btn_Fire = fire;
    }

    // Puts the player together while he is inactive, so the components that look for one another
    // when they wake find the full set, with the weapons already in the inventory.
    void BuildPlayer() {
        playerObject = GameObject::Create("Player", false);
        playerObject->tag = "Player";
        playerObject->transform().SetPosition(kOpenGround);
        playerObject->AddComponent<engine::CharacterController>();
        input = playerObject->AddComponent<shooter::PlayerInput>();
        // With the device switched off, the input values come from the test and its driver alone.
        input->readDevice = false;
        inventory = playerObject->AddComponent<shooter::Inventory>();
        // The position in the weapons list is the slot number: 0 is empty hands, 1 the pistol, 2
        // the rifle.
        shooter::Weapon hands;
        hands.name = "none";
        hands.owned = true;
        shooter::Weapon pistol;
        pistol.name = "m1911";
        pistol.owned = true;
        // Assigned from right to left: 12 rounds are loaded and the magazine holds 12, so the
        // pistol starts full.
        pistol.magazineSize = pistol.bulletsInMagazine = 12;
        shooter::Weapon rifle;
        rifle.name = "ak47";
        // In the list but not yet owned, so that picking the rifle up changes something a test can
        // see.
        rifle.owned = false;
        inventory->weapons = {hands, pistol, rifle};
        shooter::Weapon frag;
        frag.name = "frag";
        frag.ammunition = 4;
        inventory->grenades = {frag};
        // He starts with empty hands, so a test has to call Draw(1) before it shoots with the
        // pistol.
        inventory->currentSlot = 0;
        // This fixture builds no floor. With gravity the player would drop out of the checkpoint
        // volumes, which reach just 2 units up and down.
        playerObject->AddComponent<shooter::Walker>()->gravityScale = 0.f;
        auto* cameraObject = GameObject::Create("PlayerCamera");
        cameraObject->tag = "MainCamera";
        cameraObject->transform().SetParent(&playerObject->transform(), false);
        cameraObject->AddComponent<engine::Camera>();
        kitCamera = cameraObject->AddComponent<shooter::PlayerCamera>();
        playerObject->AddComponent<GameHitProcessor>();
        player = playerObject->AddComponent<GamePlayer>();
        // Fights and explosions near the player must not end a run halfway through the chain.
        player->invulnerable = true;
        // Set before the HUD is switched on two steps further down, so the status bar wakes with
        // its player.
        hud->Player = player;
        playerObject->SetActive(true);
        hud->gameObject().SetActive(true);
    }

    // Gathers what the manager refers to, fills its lists, and switches it on last. It needs the
    // fader, the menus and the player from the earlier builders.
    void BuildManager() {
        for (int m = 0; m < 2; ++m)
            missionAssets[m] = GameObject::Create("Mission" + std::to_string(m) + "Assets");
        auto* start = GameObject::Create("Start");
        // Both missions share this start, which is where the player already stands.
        start->transform().SetPosition(kOpenGround);

        companion = Stage("Companion");
        hostage = GameObject::Create("Hostage");
        captain = GameObject::Create("Captain", false);
        // Two states are enough for the tests: the captain is expected in "Idle" once he has been
        // freed, which the main mission checks by name.
        auto captainStates = std::make_unique<engine::AnimatorController>();
        captainStates->AddState("Tied", 1.f, true);
        captainStates->AddState("Idle", 1.f, true);
        captain->AddComponent<engine::Animator>()->runtimeAnimatorController =
            engine::Resources::Add("anim/Captain", std::move(captainStates));
        captain->SetActive(true);

        auto* bannerObject = GameObject::Create("ObjectivePanel", false);
        bannerObject->transform().SetLocalScale({0.f, 0.f, 0.f});
        auto* banner = bannerObject->AddComponent<InteractionPanel>();
        banner->description = AddText(*bannerObject, "Description");
        banner->typeCharacterOffset = 0.001f;

        // Never switched on here: it is handed over as itemObjective, the pattern for the rows,
        // and is not a row itself.
        auto* rowTemplate = GameObject::Create("ObjectiveRow", false);
        AddText(*rowTemplate, "Number");
        AddText(*rowTemplate, "Description");
        AddText(*rowTemplate, "Status");

        auto* managerObject = GameObject::Create("GameManager", false);
        manager = managerObject->AddComponent<myGameManager>();
        manager->missions = {{&start->transform(), missionAssets[0]},
                             {&start->transform(), missionAssets[1]}};
        manager->companion = companion;
        manager->Fader = &fader->gameObject();
        manager->hostage = hostage;
        manager->captain = captain;
        manager->player = player;
        manager->playerWeapon = player->GetComponent<shooter::Inventory>();
        manager->uIController = menus;
        manager->objectivePanel = banner;
        manager->objectiveButton =
            GameObject::Create("ObjectiveButton", false)->AddComponent<engine::Button>();
        manager->scrn_Objectives = GameObject::Create("ObjectivesScreen", false);
        manager->itemObjective = rowTemplate;
        manager->pnl_Objectives = &GameObject::Create("ObjectivesPanel")->transform();
        manager->btn_Objective =
            GameObject::Create("ObjectivesButton")->AddComponent<engine::Button>();
        controls = GameObject::Create("Controls");
        // The figure and its camera start off. The main mission expects the figure on while the
        // player types and off again when checkpoint 7 appears.
        figure = GameObject::Create("ThirdPersonFigure", false);
        auto figureStates = std::make_unique<engine::AnimatorController>();
        figureStates->AddFloat("State");
        figureStates->AddState("Work", 1.f, true);
        figure->AddComponent<engine::Animator>()->runtimeAnimatorController =
            engine::Resources::Add("anim/ChainFigure", std::move(figureStates));
        figureCam = GameObject::Create("ThirdPersonCamera", false);
        manager->controlsUI = controls;
        manager->thirdPersonModel = figure;
        manager->thirdPersonCam = figureCam;
        // Counts from 1 so that index equals the objective's number, while its place in the list
        // is one lower. With the default of 10, objective 10 sits at position 9.
        for (int k = 1; k <= options.objectives; ++k) {
            GameObjective objective;
            objective.index = k;
            objective.description = "objective " + std::to_string(k);
            manager->objectives.push_back(objective);
        }
        managerObject->SetActive(true);
    }

    // Creates the stage objects, then the checkpoints, and switches the chain on at the very end,
    // when its array is full and the checkpoints have their stage objects.
    void BuildChain() {
        joystick = GameObject::Create("Joystick");
        partnerAssets = Stage("PartnerAssets");
        hardDisk = Stage("HardDisk");
        captainHostage = Stage("CaptainHostage");
        blockSniperWall = GameObject::Create("BlockSniperWall");
        // Far from the row at z = 0 and from open ground at z = -200, so a raised wall stands in
        // nobody's way in the tests that walk.
        blockSniperWall->transform().SetPosition({0.f, 0.f, 300.f});
        blockSniperWall->AddComponent<engine::BoxCollider>()->enabled = false;
        sniperEnemies = Stage("SniperEnemies");
        jeep = Stage("Jeep");
        normalHeli = Stage("NormalHeli");
        escapeHeliStatic = GameObject::Create("EscapeHeliStatic");
        escapeHeliAnim = Stage("EscapeHeliAnim");

        auto* chainObject = GameObject::Create("CheckPoints", false);
        chain = chainObject->AddComponent<CheckPointController>();
        chain->captainHostage = captainHostage;
        chain->hardDisk = hardDisk;
        chain->partnerAssets = partnerAssets;
        chain->joystick = joystick;
        chain->blockSniperWall = blockSniperWall;
        for (int k = 0; k < kCheckpoints; ++k) {
            auto* go = GameObject::Create("CheckPoint" + std::to_string(k));
            go->transform().SetPosition(PositionOf(k));
            auto* volume = go->AddComponent<engine::BoxCollider>();
            volume->isTrigger = true;
            // Reaches 3 units from the centre along x and z. A player placed 12.9 units away is
            // therefore outside and sets nothing off.
            volume->size = {6.f, 4.f, 6.f};
            // Has to be the first child, because MarkerInLevel() looks at child 0.
            auto* inLevel = GameObject::Create("Marker");
            inLevel->transform().SetParent(&go->transform(), false);
            const auto& skip = options.withoutMarker;
            if (std::find(skip.begin(), skip.end(), k) == skip.end())
                go->AddComponent<minimap::MinimapMarker>();
            // Added after the volume, the child and the minimap marker, so that all of them are
            // there by the time this component wakes.
            auto* checkpoint = go->AddComponent<CheckPoint>();
            // The number, the place in both arrays and the position along x all agree. Checkpoint
            // 5, for example, is checkpoints[5], stands at x = 200 and is shown by showNext(5,
            // ...).
            checkpoint->checkPtNumber = k;
            checkpoints[size_t(k)] = checkpoint;
            chain->checkPtArr.push_back(checkpoint);
        }
        // These four checkpoints hold stage objects of their own. The hard disk, the partner's
        // assets and the captain hostage belong to the chain object instead.
        checkpoints[5]->sniperEnemies = sniperEnemies;
        checkpoints[8]->Jeep = jeep;
        checkpoints[10]->normalHeli = normalHeli;
        checkpoints[13]->escapeHeliStatic = escapeHeliStatic;
        checkpoints[13]->escapeHeliAnim = escapeHeliAnim;
        chainObject->SetActive(true);
    }
};

} // namespace cptest
