// Saved games in the game's own scenes (content/scenes/Mission.json and LoadingScreen.json), on the
// real preference store in a file that a new engine reopens: the keys a full save and a quick
// save write and their order, the slot labels, the three load paths, the loading scene, the
// quick load, and the results page of the game-over screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputDevice.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/CharacterController.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PrefStore.h"
#include "engine/storage/PrefsService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "kits/menu/LoadSlotButton.h"
#include "kits/menu/LoadingScreen.h"
#include "kits/menu/SavePanel.h"
#include "kits/menu/SaveSlotButton.h"
#include "kits/shooter/NpcDamage.h"
#include "kits/shooter/SaveState.h"
#include "game/hud/GameFinishStats.h"
#include "game/hud/StatusBar.h"
#include "game/mission/UIController.h"
#include "game/mission/myGameManager.h"
#include "game/services/AdsManager.h"
#include "sdks/analytics/Analytics.h"
#include "tests/engine/storage/StorageTestSupport.h"
#include "tests/game/GameContent.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Vector3;
using Strings = std::vector<std::string>;

// Position of the mission in the build list. StartMission loads by this number and then checks the
// scene's name, so a reordered build list fails there at once.
constexpr int kMissionIndex = 3;
const char* const kMenus = "Fader/InGameMenus";

// One run of the game on the store file `path`: a new engine, the game's content, and the
// scenes of the build list from their files (the main menu is a bare stand-in).
struct GameRun {
    // Built in the initialiser list, before the constructor body points it at the content and
    // registers the main menu. It lives as long as the run, so ending the run's scope is what
    // closes the game.
    engine::Engine engine;
    Strings written; // keys written since Watch(), in call order

    // A constructor cannot use the ASSERT macros, which return from the function, so a missing
    // content folder is thrown and the test framework reports the exception as a failure.
    explicit GameRun(const std::filesystem::path& path) : engine(Options(path)) {
        if (!gamecontent::UseGameContent()) throw std::runtime_error("no content folder");
        engine::SceneManager::RegisterBuilder("MainMenu",
                                              [] { GameObject::Create("MainMenuRoot"); });
    }
    // Static because it is called while `engine` is still being constructed; it must not touch any
    // member.
    static engine::EngineOptions Options(const std::filesystem::path& path) {
        engine::EngineOptions o;
        o.prefsPath = path.string();
        return o;
    }

    // The mission scene as the main mission, through its first frame.
    void StartMission() {
        // Stored before the load so that the scene finds it when it starts. The first step below
        // lets the scene switch happen and the second runs the new scene. An ASSERT in here ends
        // just this method, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop the test
        // too.
        PlayerPrefs::SetInt("PracticeComplete", 1);
        engine::SceneManager::LoadScene(kMissionIndex);
        engine.Step();
        engine.Step();
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "Mission");
        ASSERT_TRUE(gamecontent::PassMissionIntro());
        engine.Step();
    }

    // Forgets the keys seen so far and records from here on, so call it right before the action
    // whose writes matter. The observer holds `this`, so the run must stay where it is. Each key
    // is copied into a string of its own, as a view need not outlive the call.
    void Watch() {
        written.clear();
        engine.GetService<engine::PrefsService>().store().SetWriteObserver(
            [this](std::string_view key) { written.emplace_back(key); });
    }

    // Searches the active scene at each call. A reference taken from it belongs to that scene and
    // must not be used after another scene has loaded; look the path up again instead.
    GameObject& At(const std::string& path) {
        return gamecontent::ObjectAt(engine.activeScene(), path);
    }
    // The type must be named, as in At<engine::Text>(path). A plain At(path) cannot deduce T and
    // therefore picks the overload that returns the object.
    template <class T> T& At(const std::string& path) {
        return gamecontent::ComponentAt<T>(engine.activeScene(), path);
    }
    std::string Label(const std::string& path) { return At<engine::Text>(path).text; }

    // Moves the player through its character controller and lets physics report it.
    void WalkPlayerTo(const Vector3& to) {
        // Move takes a displacement, not a target, hence the subtraction. A player at z = -10 sent
        // to z = 6 moves by +16. The frames afterwards give triggers such as the save point time
        // to notice him.
        GameObject& player = At("Player");
        player.GetComponent<engine::CharacterController>()->Move(to -
                                                                 player.transform().position());
        engine.RunFrames(3);
    }
    // The key counts as input for the frames that follow, so its effects can be checked as soon as
    // this returns.
    void Tap(engine::KeyCode key) {
        engine::InputDevice::TapKey(key);
        engine.RunFrames(2);
    }
    // Fails when the button refuses the click, for example because it is not interactable. The
    // ASSERT leaves just this method, so the test itself carries on. Tests that expect a refusal
    // call Button::Click directly.
    void Click(const std::string& path) { ASSERT_TRUE(At<engine::Button>(path).Click()) << path; }

    // Puts each entry on an indented line of its own for failure messages; an empty list gives an
    // empty text.
    std::string Joined(const Strings& lines) {
        std::string all;
        for (const std::string& l : lines)
            all += "\n  " + l;
        return all;
    }
    void ExpectNoErrors() {
        EXPECT_TRUE(engine.log().Errors().empty()) << Joined(engine.log().Errors());
    }
};

// Each test gets a new fixture and so an empty folder of its own. All runs within one test share
// `store_`, which is how a later engine sees what an earlier one saved.
class SavedGame : public ::testing::Test {
protected:
    storage_test::TempDir dir_;
    // Must stay below `dir_`, because members are initialised in the order of declaration and this
    // path is built from it.
    std::filesystem::path store_ = dir_ / "prefs.sqlite";
};

const Vector3 kSavePoint{0.f, 0.f, 6.f}; // MainMission/SavePoint

// Kills one of the scene's saved guards the way a shot does.
void Kill(GameRun& run, const std::string& guard) {
    // One hit with far more damage than needed for a single blow, credited to the player. The
    // full-save test later finds this kill as the guard's dead flag and as a total of 1.
    shooter::DamageInfo hit;
    hit.amount = 500.f;
    hit.byPlayer = true;
    run.At<shooter::NpcDamage>("MainMission/Guards/" + guard + "/Body").ApplyDamage(hit);
}

} // namespace

// Plays up to a save in one engine, compares the exact list of keys written, then opens the file
// with a second engine and reads the values back.
TEST_F(SavedGame, AFullSaveAtTheSavePointWritesTheSlotInOrderAndSurvivesANewRun) {
    // Declared outside the block because it is compared with the stored position after the first
    // run is gone.
    Vector3 guardFell;
    {
        // The block ends this run before the second one opens the same file, so what is read later
        // comes from the store and not from memory.
        GameRun run(store_);
        ASSERT_NO_FATAL_FAILURE(run.StartMission());
        myGameManager& manager = *myGameManager::Instance;
        Kill(run, "Guard1");
        guardFell = run.At("MainMission/Guards/Guard1/Body").transform().position();
        // The argument counts from zero while the keys count from one: 1 here turns
        // game_objective_2_3 to 1 and leaves game_objective_1_3 at 0.
        manager.SetObjectStatus(1); // objective index 2 done
        StatusBar& hud = *StatusBar::instance;
        // The figures are set by hand and differ from the one real kill on purpose of telling
        // sources apart: slot_killedEnemy_3 must hold the status bar's 2, totalenemieskilled3 the
        // 1 guard that died.
        hud.totalEnemy = 8;
        hud.totalTask = 5;
        hud.killedEnemy = 2;
        hud.taskCompleted = 1;
        hud.headShoot = 1;
        hud.UpdateGameStats();

        run.WalkPlayerTo(kSavePoint);
        run.Tap(engine::KeyCode::E);
        EXPECT_TRUE(run.At("Fader/InGameMenus/SaveMenu").activeSelf());
        EXPECT_FALSE(run.At("HUD").activeSelf()) << "the canvases are hidden at the save point";
        EXPECT_TRUE(run.At("Fader").activeSelf()) << "but not the one holding the panel";
        // Time is slowed almost to a stop but not to zero while the panel is open; closing it must
        // bring the scale back to 1.
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0000001f);

        run.Click("Fader/InGameMenus/SaveMenu/Slots/Slot3");
        EXPECT_TRUE(run.At("Fader/InGameMenus/SaveMenu/Confirmation").activeSelf());
        // Starts after the slot was picked, so the list holds just what confirming writes.
        run.Watch();
        run.Click("Fader/InGameMenus/SaveMenu/Confirmation/Yes");
        // Compared as a whole, so an extra, missing or moved key fails. The slot number ends most
        // names: "yard_guard_1_dead" becomes "yard_guard_1_dead3". The dead guard stores a
        // position after his flag, the living one stores the flag alone, so killing another guard
        // here would lengthen the list.
        const Strings expected = {"saveSlot",
                                  "yard_guard_1_dead3",
                                  "yard_guard_1_position.x3",
                                  "yard_guard_1_position.y3",
                                  "yard_guard_1_position.z3",
                                  "yard_guard_2_dead3",
                                  "totalenemieskilled3",
                                  "camera_1_destroy3",     // the warehouse camera, not shot
                                  "gate_machine_destroy3", // the two security machines
                                  "server_machine_destroy3",
                                  "game_objective_1_3",
                                  "game_objective_2_3",
                                  "game_objective_3_3",
                                  "game_objective_4_3",
                                  "game_objective_5_3",
                                  "game_objective_6_3",
                                  "game_objective_7_3",
                                  "game_objective_8_3",
                                  "game_objective_9_3",
                                  "game_objective_10_3",
                                  "game_objective_20_3",
                                  "game_objective_21_3",
                                  "savestate_3_player",
                                  "savestate_3_checkpoints", // the scene's checkpoint chain
                                  "savestate_3",
                                  "slot_3",
                                  "slot_saveName_3",
                                  "saveTriggerId_3_posX",
                                  "saveTriggerId_3_posY",
                                  "saveTriggerId_3_posZ",
                                  "saveTriggerId_3_rotX",
                                  "saveTriggerId_3_rotY",
                                  "saveTriggerId_3_rotZ",
                                  "slot_savePercentage_3",
                                  "saveTriggerId_3",
                                  "slot_sceneName_3",
                                  "slot_killedEnemy_3",
                                  "slot_totalEnemy_3",
                                  "slot_totalTask_3",
                                  "slot_taskCompleted_3",
                                  "slot_headShoot_3",
                                  "slot_enemyPercent_3",
                                  "slot_taskPercent_3",
                                  "slot_gamePercent_3"};
        EXPECT_EQ(run.written, expected);
        EXPECT_FALSE(run.At("Fader/InGameMenus/SaveMenu/Confirmation").activeSelf());
        EXPECT_EQ(run.Label("Fader/InGameMenus/SaveMenu/Slots/Slot3/Name"), "Save Point 3");
        EXPECT_EQ(run.Label("Fader/InGameMenus/SaveMenu/Slots/Slot3/Percent"), "22.5%");

        run.Click("Fader/InGameMenus/SaveMenu/Close");
        EXPECT_TRUE(run.At("HUD").activeSelf());
        EXPECT_FALSE(run.At("Fader/InGameMenus/SaveMenu").activeSelf());
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
        run.ExpectNoErrors();
    } // quit

    // No scene is loaded in this run. The preferences are read straight from the reopened file.
    GameRun again(store_);
    EXPECT_EQ(PlayerPrefs::GetInt("saveSlot"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("slot_3"), 3);
    EXPECT_EQ(PlayerPrefs::GetString("slot_saveName_3"), "Save Point 3");
    EXPECT_EQ(PlayerPrefs::GetString("slot_sceneName_3"), "Mission");
    EXPECT_EQ(PlayerPrefs::GetInt("saveTriggerId_3"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("yard_guard_1_dead3"), 1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("yard_guard_1_position.x3"), guardFell.x);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("yard_guard_1_position.z3"), guardFell.z);
    // The fallback of -1 separates a stored 0 from a missing key, which would otherwise read as 0
    // as well. The same holds for the camera and the first objective below.
    EXPECT_EQ(PlayerPrefs::GetInt("yard_guard_2_dead3", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("totalenemieskilled3"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("camera_1_destroy3", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("game_objective_2_3"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("game_objective_1_3", -1), 0);
    EXPECT_NEAR(PlayerPrefs::GetFloat("saveTriggerId_3_posZ"), kSavePoint.z, 0.05f);
    EXPECT_EQ(PlayerPrefs::GetInt("slot_killedEnemy_3"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("slot_taskCompleted_3"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("slot_headShoot_3"), 1);
    // 2 of 8 enemies and 1 of 5 tasks: (2/8 + 1/5) / 2.
    EXPECT_NEAR(PlayerPrefs::GetFloat("slot_gamePercent_3"), 0.225f, 1e-6f);
    EXPECT_NEAR(PlayerPrefs::GetFloat("slot_savePercentage_3"), 22.5f, 1e-4f);
    // The service must recognise the slot from the file alone, since this engine never saved
    // anything itself.
    EXPECT_TRUE(shooter::SaveState::Instance().HasSavedGameInSlot(3));
}

TEST_F(SavedGame, DecliningWritesNothingAndTheQuickSaveSlotTakesNoFullSave) {
    GameRun run(store_);
    ASSERT_NO_FATAL_FAILURE(run.StartMission());
    run.WalkPlayerTo(kSavePoint);
    run.Tap(engine::KeyCode::E);
    const std::string slots = "Fader/InGameMenus/SaveMenu/Slots/";
    // Slot 1 belongs to the quick save. It is shown in the panel but takes no click, so the
    // confirmation must stay closed.
    EXPECT_FALSE(run.At<engine::Button>(slots + "Slot1").interactable);
    EXPECT_EQ(run.Label(slots + "Slot1/Percent"), "");
    EXPECT_FALSE(run.At<engine::Button>(slots + "Slot1").Click()) << "the quick-save slot";
    EXPECT_FALSE(run.At("Fader/InGameMenus/SaveMenu/Confirmation").activeSelf());

    run.Click(slots + "Slot2");
    // Watching begins with the confirmation already open, so a single write caused by answering No
    // would show up.
    run.Watch();
    run.Click("Fader/InGameMenus/SaveMenu/Confirmation/No");
    EXPECT_TRUE(run.written.empty()) << run.Joined(run.written);
    EXPECT_FALSE(run.At("Fader/InGameMenus/SaveMenu/Confirmation").activeSelf());
    run.ExpectNoErrors();
}

TEST_F(SavedGame, AQuickSaveStoresOnlyThePlayersPlaceAndTheServiceRecord) {
    {
        GameRun run(store_);
        // A slot from an earlier full save. The quick save writes to slot 1 and must leave this
        // value alone, which the second run checks.
        PlayerPrefs::SetInt("saveSlot", 3);
        ASSERT_NO_FATAL_FAILURE(run.StartMission());
        // The quick-save button hands its labels to the panel when it first starts.
        run.WalkPlayerTo(kSavePoint);
        run.Tap(engine::KeyCode::E);
        run.Click("Fader/InGameMenus/SaveMenu/Close");
        // Well away from the save point at z = 6, so a stored position taken from there instead of
        // from the player would be noticed.
        run.WalkPlayerTo({2.f, 0.f, -10.f});
        // Taken from the player after the walk, not from the requested target, because physics
        // decides where he really ends up.
        const Vector3 at = run.At("Player").transform().position();
        run.Watch();
        run.Tap(engine::KeyCode::F5);
        // Compared with a full save there are no guards, machines, objectives or statistics, and
        // saveSlot is absent. The service writes its three keys first, then come the labels and
        // the player's position.
        const Strings expected = {"savestate_1_player",
                                  "savestate_1_checkpoints",
                                  "savestate_1",
                                  "QuickSaveDataIsPresent",
                                  "slot_1",
                                  "slot_saveName_1",
                                  "slot_sceneName_1",
                                  "player.position.x",
                                  "player.position.y",
                                  "player.position.z"};
        EXPECT_EQ(run.written, expected);
        const std::string slot1 = "Fader/InGameMenus/SaveMenu/Slots/Slot1/";
        EXPECT_EQ(run.Label(slot1 + "Name"), "Quicksave : Mission");
        EXPECT_EQ(run.Label(slot1 + "Percent"), "");
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("player.position.x"), at.x);
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("player.position.z"), at.z);
        EXPECT_TRUE(run.At<engine::Animator>("HUD/SaveText")
                        .GetCurrentAnimatorStateInfo(0)
                        .IsName("SaveTextHUD"))
            << "the on-screen notice that the game was saved";
        run.ExpectNoErrors();
    }
    GameRun again(store_);
    EXPECT_EQ(PlayerPrefs::GetInt("saveSlot"), 3) << "a quick save leaves the slot in use";
    EXPECT_EQ(PlayerPrefs::GetString("slot_saveName_1"), "Quicksave : Mission");
    EXPECT_EQ(PlayerPrefs::GetInt("QuickSaveDataIsPresent"), 1);
    // With no percentage stored, the quick-save slot has nothing to show beside its name.
    EXPECT_FALSE(PlayerPrefs::HasKey("slot_savePercentage_1"));
    EXPECT_TRUE(shooter::SaveState::Instance().HasSavedGameInSlot(1));
}

TEST_F(SavedGame, LoadSlotLabelsShowTheStoredPercentageInItsShortestText) {
    GameRun run(store_);
    // Makes slot 1 the quick-save slot. It gets a percentage of 12 below all the same, so its
    // empty label proves that the value is passed over and not merely missing.
    PlayerPrefs::SetInt("quickSaveSlot", 1);
    struct Stored {
        int slot;
        const char* name;
        float percent;
        const char* shown;
    };
    // 36.5 has to appear as "36.5%" and 40 as "40%", without a trailing ".0". Slot 4 gets no keys
    // and stands for an unused slot.
    for (const Stored& s :
         {Stored{1, "Quicksave : Mission", 12.f, ""}, Stored{2, "Save Point 2", 36.5f, "36.5%"},
          Stored{3, "Save Point 3", 40.f, "40%"}}) {
        const std::string n = std::to_string(s.slot);
        PlayerPrefs::SetInt("slot_" + n, s.slot);
        PlayerPrefs::SetString("slot_saveName_" + n, s.name);
        PlayerPrefs::SetFloat("slot_savePercentage_" + n, s.percent);
        PlayerPrefs::SetString("slot_sceneName_" + n, "Mission");
    }
    ASSERT_NO_FATAL_FAILURE(run.StartMission());
    UIController::instance->openLoadGame();
    const std::string slots = "Fader/InGameMenus/LoadGamePanel/Slots/Slot";
    EXPECT_EQ(run.Label(slots + "1/Percent"), "");
    EXPECT_EQ(run.Label(slots + "2/Name"), "Save Point 2");
    EXPECT_EQ(run.Label(slots + "2/Percent"), "36.5%");
    EXPECT_EQ(run.Label(slots + "3/Percent"), "40%");
    EXPECT_EQ(run.Label(slots + "4/Name"), "Empty slot") << "an empty slot keeps its labels";
    // Filling the panel also hands the stored scene name to the button, which needs it when it is
    // clicked.
    EXPECT_EQ(run.At<menukit::LoadSlotButton>(slots + "3").sceneName, "Mission");
}

// The three ways a load-slot button can go, each from the in-game load menu of the mission.
TEST_F(SavedGame, EachLoadPathWritesItsKeysAndGoesThroughTheLoadingScene) {
    {
        GameRun run(store_);
        ASSERT_NO_FATAL_FAILURE(run.StartMission());
        // Calls the service directly, without the save panel, so the slot_ keys the load menu
        // looks at are added by hand.
        shooter::SaveState::Instance().SaveSlot(3); // slot 3: a record of the service
        PlayerPrefs::SetInt("slot_3", 3);
        PlayerPrefs::SetString("slot_sceneName_3", "Mission");
        PlayerPrefs::SetInt("slot_2", 2); // slot 2: only the scene name
        PlayerPrefs::SetString("slot_sceneName_2", "Mission");
    }
    // The last three fields are what must be true one frame after the click; `loads` tells whether
    // the loading scene follows.
    struct Case {
        int slot;
        bool loads;
        int playloadedGame;
        int saveSlot;
        bool playerRemoved;
    };
    // Slot 3 has a service record: the loaded-game flag turns 1, saveSlot becomes 3 and the player
    // stays. Slot 2 has just a scene name: both keys keep their starting values and the player is
    // removed before the scene loads. Slot 4 is empty and changes nothing.
    for (const Case c :
         {Case{3, true, 1, 3, false}, Case{2, true, 0, 7, true}, Case{4, false, 0, 7, false}}) {
        SCOPED_TRACE("slot " + std::to_string(c.slot));
        GameRun run(store_);
        // The cases share one file, so what the previous case wrote is reset here. 7 is none of
        // the slots clicked, which makes an untouched saveSlot easy to tell from a written one.
        PlayerPrefs::SetInt("playloadedGame", 0);
        PlayerPrefs::SetInt("saveSlot", 7);
        PlayerPrefs::DeleteKey("slotLoaded_");
        ASSERT_NO_FATAL_FAILURE(run.StartMission());
        UIController::instance->openLoadGame();
        // Almost frozen, so that the later check for a scale of 1 proves that the load restored
        // it.
        engine::Time::SetTimeScale(0.0001f);
        // A Ref compares equal to null once its object is destroyed; a plain reference would be
        // left dangling for slot 2.
        const engine::Ref<GameObject> player(&run.At("Player"));
        run.Click("Fader/InGameMenus/LoadGamePanel/Slots/Slot" + std::to_string(c.slot));
        run.engine.Step();
        EXPECT_EQ(player == nullptr, c.playerRemoved);
        EXPECT_EQ(PlayerPrefs::GetInt("playloadedGame"), c.playloadedGame);
        EXPECT_EQ(PlayerPrefs::GetInt("saveSlot"), c.saveSlot);
        if (!c.loads) {
            EXPECT_FALSE(PlayerPrefs::HasKey("slotLoaded_"));
            // Waits as long as a real load is given to reach the loading scene, so a late start
            // would be caught too.
            run.engine.RunFor(2.0);
            EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Mission");
            continue;
        }
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
        EXPECT_EQ(PlayerPrefs::GetInt("slotLoaded_"), c.slot);
        EXPECT_EQ(PlayerPrefs::GetString("sceneToLoad"), "Mission");
        // This wait has to come before the next one: the mission is still active at this point, so
        // waiting for "Mission" straight away would succeed without any load. The times are upper
        // limits, not expected durations.
        ASSERT_TRUE(run.engine.RunUntil(
            [] { return engine::SceneManager::GetActiveScene().name == "LoadingScreen"; }, 2.0));
        ASSERT_TRUE(run.engine.RunUntil(
            [] { return engine::SceneManager::GetActiveScene().name == "Mission"; }, 4.0));
        run.ExpectNoErrors();
    }
}

TEST_F(SavedGame, TheLoadingSceneLoadsTheStoredSceneAndTheSlotOneSecondAfterItIsReady) {
    {
        GameRun run(store_);
        ASSERT_NO_FATAL_FAILURE(run.StartMission());
        // Gives slot 3 a record in the file, so the second run has a saved game to load.
        shooter::SaveState::Instance().SaveSlot(3);
    }
    GameRun run(store_);
    // These keys take the place of a click on a load slot and must be stored before the loading
    // scene starts, because it reads them as it does.
    PlayerPrefs::SetString("sceneToLoad", "Mission");
    PlayerPrefs::SetInt("slotLoaded_", 3);
    PlayerPrefs::SetInt("PracticeComplete", 1);
    engine::SceneManager::LoadScene("LoadingScreen");
    run.engine.Step();
    run.engine.Step();
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "LoadingScreen");
    EXPECT_FALSE(PlayerPrefs::HasKey("sceneToLoad")) << "deleted once read";
    EXPECT_EQ(run.At<menukit::LoadingScreen>("Loading").sceneName, "Mission");
    engine::Animator& fader = run.At<engine::Animator>("Fader");
    // The fader entering this state marks the moment the load is ready; the one-second delay is
    // measured from here.
    ASSERT_TRUE(run.engine.RunUntil(
        [&] { return fader.GetCurrentAnimatorStateInfo(0).IsName("Fader In"); }, 1.0));
    EXPECT_FLOAT_EQ(run.At<engine::Slider>("Loading/ProgressBar").value(), 1.f);
    shooter::SaveState& service = shooter::SaveState::Instance();
    EXPECT_FALSE(service.isLoadWaiting());
    // Together with the 0.5 s limit below this brackets the delay: nothing at 0.9 s, the mission
    // by 1.4 s.
    run.engine.RunFor(0.9);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "LoadingScreen");
    EXPECT_FALSE(service.isLoadWaiting()) << "not before a second has passed";
    ASSERT_TRUE(run.engine.RunUntil(
        [] { return engine::SceneManager::GetActiveScene().name == "Mission"; }, 0.5));
    run.ExpectNoErrors();

    // An empty value means the main menu, and no slot is loaded for it.
    engine::SceneManager::LoadScene("LoadingScreen");
    // The first pass through the loading scene deleted sceneToLoad, so this second pass finds
    // nothing stored.
    ASSERT_TRUE(run.engine.RunUntil(
        [] { return engine::SceneManager::GetActiveScene().name == "MainMenu"; }, 3.0));
    EXPECT_FALSE(shooter::SaveState::Instance().isLoadWaiting());
    run.ExpectNoErrors();
}

TEST_F(SavedGame, AQuickLoadPlacesThePlayerATenthOfASecondAfterThePanelStarts) {
    GameRun run(store_);
    // The slot and position are stored before the mission loads, as if the quick-load choice had
    // been made in an earlier scene.
    PlayerPrefs::SetInt("slotLoaded_", 1); // the quick-save slot
    PlayerPrefs::SetFloat("player.position.x", 5.f);
    PlayerPrefs::SetFloat("player.position.y", 0.f);
    PlayerPrefs::SetFloat("player.position.z", -12.f);
    PlayerPrefs::SetInt("PracticeComplete", 1);
    engine::SceneManager::LoadScene(kMissionIndex);
    run.engine.Step();
    run.engine.Step();
    ASSERT_TRUE(gamecontent::PassMissionIntro());
    run.engine.Step(); // the panel's first frame
    // Looks the player up at each call, so the two checks see his position at their own moment.
    const auto at = [&] { return run.At("Player").transform().position(); };
    run.engine.RunFor(0.05);
    // The two checks bracket the tenth of a second: at 0.05 s he is still over a metre from the
    // stored place, at 0.15 s he stands on it.
    EXPECT_GT(engine::Distance(at(), {5.f, 0.f, -12.f}), 1.f) << "not yet";
    run.engine.RunFor(0.1);
    EXPECT_LT(engine::Distance(at(), {5.f, 0.f, -12.f}), 0.05f);
}

namespace {

// One way for a game to end and what the page must show for it. `level` goes into
// playerselectedLevel and decides the rank: 2 is "Hardened", 3 is "Veteran", and 7, which has no
// rank of its own, falls back to "Recruit". A null description is not checked.
struct Page {
    const char* name;
    bool failed;
    int level;
    const char* title;
    const char* subTitle;
    const char* description;
    const char* rank;
    bool nextShown;
    Strings events;
};

} // namespace

TEST_F(SavedGame, TheResultsPageShowsEachEndWithItsFiguresRankAndEvents) {
    const Page pages[] = {
        {"failure",
         true,
         2,
         "Game Over",
         "Better Luck!",
         "Don't Falter Soldier! Try Achieving Mission Objective Again!",
         "Hardened",
         false,
         {"game_failed"}},
        {"success",
         false,
         3,
         "Game Finished",
         "Congrats!",
         "Congratulation you have cleared the mission successfully.for next mission download "
         "next part from app store.",
         "Veteran",
         true,
         {}},
        {"unknown rank", false, 7, "Game Finished", "Congrats!", nullptr, "Recruit", true, {}},
    };
    for (const Page& p : pages) {
        SCOPED_TRACE(p.name);
        GameRun run(store_);
        PlayerPrefs::SetInt("playerselectedLevel", p.level);
        ASSERT_NO_FATAL_FAILURE(run.StartMission());
        // The ads manager is present, but its scheduled calls are cancelled so that none of them
        // fires during the test.
        GameObject::Create("Ads")->AddComponent<AdsManager>()->CancelInvoke();
        // Events logged before this point, such as those of the mission's start, are left out by
        // counting from here.
        const size_t mark = analytics::Analytics::Instance().events().size();
        StatusBar& hud = *StatusBar::instance;
        hud.killedEnemy = 7;
        hud.headShoot = 2;
        // The end state and figures must be set before openGameOver, since the page takes them
        // from the status bar.
        hud.GameFailed = p.failed;
        UIController::instance->openGameOver();
        run.engine.RunFrames(2);
        const std::string page = "Fader/InGameMenus/GameOverPanel/ResultsPage/";
        EXPECT_EQ(run.Label(page + "Title"), p.title);
        EXPECT_EQ(run.Label(page + "SubTitle"), p.subTitle);
        if (p.description) {
            EXPECT_EQ(run.Label(page + "Discription"), p.description);
        }
        EXPECT_EQ(run.Label(page + "Figures/Killed"), "7");
        EXPECT_EQ(run.Label(page + "Figures/HeadShots"), "2");
        EXPECT_EQ(run.Label(page + "Figures/Health"), "100");
        EXPECT_EQ(run.Label(page + "Figures/Rank"), p.rank);
        EXPECT_EQ(run.At(page + "Next").activeSelf(), p.nextShown);
        Strings events;
        // Logins are skipped because they do not come from the results page. What remains must
        // match in order, and an empty list means that a success logs nothing.
        const auto& logged = analytics::Analytics::Instance().events();
        for (size_t i = mark; i < logged.size(); ++i)
            if (logged[i].name != "login") events.push_back(logged[i].name);
        EXPECT_EQ(events, p.events);
    }
}

TEST_F(SavedGame, TheResultsButtonsRestartUnfrozenGoHomeAndOpenTheNextMission) {
    GameRun run(store_);
    ASSERT_NO_FATAL_FAILURE(run.StartMission());
    GameObject::Create("Ads")->AddComponent<AdsManager>()->CancelInvoke();
    const size_t mark = analytics::Analytics::Instance().events().size();
    UIController::instance->openGameOver();
    run.engine.RunFrames(2);
    const std::string page = "Fader/InGameMenus/GameOverPanel/ResultsPage/";
    // `page` ends in a slash for joining child names; dropping that last character gives the path
    // of the page itself, which carries the component.
    GameFinishStats& stats = run.At<GameFinishStats>(page.substr(0, page.size() - 1));

    // The button opens nextMissionUrl and OpenNext opens `link`. Both log next_mission_clicked,
    // which is why the expected events start with it twice.
    run.Click(page + "Next");
    stats.OpenNext();
    EXPECT_EQ(run.engine.openedUrls(), (Strings{stats.nextMissionUrl, stats.link}));

    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0001f);
    // Reloads the mission, so `stats` belongs to the old scene from here on and is not used again.
    run.Click(page + "Restart");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f) << "a restarted mission must not run frozen";
    run.engine.Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Mission");
    // Measures game time, which follows the time scale. One second of running must add about 1; at
    // the frozen scale of 0.0001 it would add 0.0001.
    const double before = engine::Time::time();
    run.engine.RunFor(1.0);
    EXPECT_NEAR(engine::Time::time() - before, 1.0, 0.05);

    // The controller is fetched through `instance` again because the restart replaced the scene's
    // objects.
    UIController::instance->openGameOver();
    run.engine.RunFrames(2);
    run.Click(page + "Main Menu");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
    run.engine.Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "MainMenu");
    Strings events;
    const auto& logged = analytics::Analytics::Instance().events();
    for (size_t i = mark; i < logged.size(); ++i)
        if (logged[i].name != "login") events.push_back(logged[i].name);
    std::erase_if(events, [](const std::string& e) {
        return e == "mission_started" || e == "loaded_game_played"; // the restarted mission's
    });
    EXPECT_EQ(events, (Strings{"next_mission_clicked", "next_mission_clicked", "restart_game",
                               "home_btn_clicked"}));
}
