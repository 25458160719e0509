// The round trip of a saved game through the mission scene itself (content/scenes/Mission.json,
// loaded by the game's build list): the player walks, shoots through the aim ray and holds the
// unlock button at the machines; the game is saved to slot 3 at the balcony's save point in the
// middle of the sniper stage, the run is quit, and a new engine on the same store file loads
// slot 3 from the in-game load menu through "LoadingScreen", finds everything as it was saved and
// plays on to the escape and the "Game Finished" page.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/InputDevice.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kits/menu/LoadManager.h"
#include "kits/menu/PopupDialog.h"
#include "kits/menu/SavePanel.h"
#include "kits/shooter/Inventory.h"
#include "kits/shooter/NpcDamage.h"
#include "kits/shooter/PlayerInput.h"
#include "game/hud/GameFinishStats.h"
#include "game/hud/StatusBar.h"
#include "game/kit/GamePlayer.h"
#include "game/kit/GameWeaponPickup.h"
#include "game/mission/CheckPoint.h"
#include "game/mission/CheckPointController.h"
#include "game/mission/ObjectiveMachine.h"
#include "game/mission/UIController.h"
#include "game/mission/myGameManager.h"
#include "game/world/CameraController.h"
#include "tests/engine/storage/StorageTestSupport.h"
#include "tests/game/GameContent.h"
#include "tests/game/PlayerDriver.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Vector3;

// Sniper(k) appends the number, counted from 1: Sniper(4) is
// "CheckPoints/Stages/SniperEnemies/Sniper4". The soldier itself is the child "/Body" of that
// object.
const char kSnipers[] = "CheckPoints/Stages/SniperEnemies/Sniper";

// One run of the game: an engine on the store file, the game's content and scenes.
struct GameRun {
    // Declared before the driver, which holds a plain pointer to it; members are destroyed in
    // reverse order, so the driver goes first.
    std::unique_ptr<engine::Engine> engine;
    gametest::PlayerDriver driver;

    // Both runs of the test pass the same store path, and that file is all they share. Missing
    // content is thrown because gtest's fatal assertions cannot be used in a constructor.
    explicit GameRun(const std::string& store) {
        engine::EngineOptions options;
        options.prefsPath = store;
        engine = std::make_unique<engine::Engine>(options);
        if (!gamecontent::UseGameContent()) throw std::runtime_error("no content folder");
    }

    // The mission scene from the build list, its intro passed; the player's input is the test's.
    void StartMission() {
        PlayerPrefs::SetInt("PracticeComplete", 1);
        engine::SceneManager::LoadScene(3);
        engine->Step();
        engine->Step();
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "Mission");
        // The intro has to be passed before TakePlayer, because the player sleeps behind it and a
        // search for active objects would find none.
        ASSERT_TRUE(gamecontent::PassMissionIntro());
        engine->Step();
        TakePlayer();
    }
    // Binds the driver to the player of the scene that is active now. Call it again after each
    // load of the mission, since the driver would otherwise still refer to the previous scene's
    // player.
    void TakePlayer() {
        auto* player = engine::FindObjectOfType<GamePlayer>();
        ASSERT_NE(player, nullptr);
        player->input->readDevice = false; // the test is the player's hands
        driver = {engine.get(), player};
    }

    // Finds inactive objects too, and throws when the path leads nowhere. Use Find where an absent
    // object is an expected answer.
    GameObject& At(const std::string& path) {
        return gamecontent::ObjectAt(engine->activeScene(), path);
    }
    template <class T> T& At(const std::string& path) {
        return gamecontent::ComponentAt<T>(engine->activeScene(), path);
    }
    Vector3 PositionOf(const std::string& path) { return At(path).transform().position(); }
    CheckPointController& Chain() { return *CheckPointController::instance; }
    // Checkpoints are indexed directly, so k is the position in the array counted from 0, unlike
    // objectives, which are counted from 1.
    Vector3 CheckpointAt(int k) { return Chain().checkPtArr.at(size_t(k))->transform().position(); }
    bool Shown(int k) {
        return Chain().currCheckpoint.get() == &Chain().checkPtArr.at(size_t(k))->transform();
    }
    // A missing dialog counts as not shown, so this can be polled before the dialog exists.
    // ClickPositive has no such check and needs the dialog to be there.
    bool PopupShown() {
        return menukit::PopupDialog::Instance && menukit::PopupDialog::Instance->IsShown();
    }
    bool ClickPositive() { return menukit::PopupDialog::Instance->positiveButton->Click(); }
    // Objectives are numbered from 1, as in the saved keys: number 10 reads index 9.
    bool ObjectiveDone(int number) {
        return myGameManager::Instance->objectives.at(size_t(number - 1)).status;
    }
    bool Click(const std::string& path) { return At<engine::Button>(path).Click(); }

    // Walks into checkpoint k and confirms its popup.
    void Confirm(int k) {
        SCOPED_TRACE(k);
        // The previous stage may still be finishing, so the chain gets up to three seconds to
        // reach checkpoint k before the walk begins.
        ASSERT_TRUE(engine->RunUntil([&] { return Shown(k); }, 3.0));
        ASSERT_TRUE(driver.WalkTo(CheckpointAt(k)));
        ASSERT_TRUE(engine->RunUntil([&] { return PopupShown(); }, 1.0));
        ASSERT_TRUE(ClickPositive());
    }
    void PickUp(const std::string& path, int slot) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(driver.WalkTo(PositionOf(path)));
        driver.player->PressPickUp();
        engine->Step();
        // The pickup is looked up again by path after it was taken, so its object has to remain in
        // the scene; At would throw otherwise.
        ASSERT_TRUE(At<GameWeaponPickup>(path).pickedUp());
        ASSERT_TRUE(driver.Draw(slot));
    }
    // An object of the active scene by path, or null.
    GameObject* Find(const std::string& path) {
        // At reports a missing object by throwing; here that becomes null, so a test can ask
        // whether a body has been removed.
        try {
            return &At(path);
        } catch (const std::runtime_error&) {
            return nullptr;
        }
    }
    // Shoots the soldier at `path` through its body until it is dead; returns where it fell.
    Vector3 Kill(const std::string& path) {
        SCOPED_TRACE(path);
        auto& damage = At<shooter::NpcDamage>(path + "/Body");
        Vector3 at = PositionOf(path + "/Body");
        // Twelve shots are the limit, so a soldier that cannot be hurt fails the check below and
        // does not hang the test.
        for (int shot = 0; shot < 12 && !damage.isDead; ++shot) {
            // Read again before each shot because the soldier may have moved. It also keeps the
            // last known place in case the shot removes the body.
            at = PositionOf(path + "/Body");
            // Aims 0.9 above the body's origin: a body standing at height 2 is shot at 2.9. The
            // check is not fatal, as gtest's fatal ones need a function returning void, so a miss
            // is recorded and the shooting goes on.
            EXPECT_TRUE(driver.ShootAt(at + Vector3{0.f, 0.9f, 0.f}));
        }
        EXPECT_TRUE(damage.isDead);
        // A body that is still there gives its final position; one that is gone leaves the
        // position read before the last shot.
        if (GameObject* body = Find(path + "/Body")) at = body->transform().position();
        return at;
    }
    // Shoots the vehicle at `path` until it has blown up (its object is gone).
    void BlowUp(const std::string& path) {
        SCOPED_TRACE(path);
        // The reference turns false once the object is destroyed, which both ends the loop and
        // proves the explosion. A plain pointer would dangle here.
        const engine::Ref<GameObject> vehicle(&At(path));
        for (int shot = 0; shot < 12 && vehicle; ++shot)
            ASSERT_TRUE(driver.ShootAt(vehicle->transform().position() + Vector3{0.f, 1.f, 0.f}));
        ASSERT_FALSE(vehicle);
    }
    // Stands at the machine and holds the on-screen unlock button with a finger until it lets go.
    void Hack(const std::string& path) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(driver.WalkTo(PositionOf(path), 0.8f));
        GameObject& button = At("Controls/UnlockSecurity");
        // The button is not assumed to be on screen at once; it has up to a second to appear after
        // the player arrives.
        ASSERT_TRUE(engine->RunUntil([&] { return button.activeInHierarchy(); }, 1.0));
        Vector3 corners[4];
        button.GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
        // Corners 0 and 2 are diagonally opposite, so their average is the centre: (100, 50) and
        // (300, 150) give (200, 100).
        const Vector3 middle = (corners[0] + corners[2]) * 0.5f;
        // The touch stays down across frames until the machine reports itself unlocked. The same
        // finger number, 7, must be used to release it.
        engine::InputDevice::BeginTouch(7, {middle.x, middle.y});
        ASSERT_TRUE(engine->RunUntil([&] { return At<ObjectiveMachine>(path).isUnLocked; }, 5.0));
        engine::InputDevice::EndTouch(7);
        // Unlocking is not the end: the machine has up to five more seconds to switch its
        // component off, so callers can check its results at once. The lookup still works if the
        // machine's object has been deactivated, as the server machine's is.
        ASSERT_TRUE(engine->RunUntil([&] { return !At<ObjectiveMachine>(path).enabled; }, 5.0));
    }
    // Opens the save panel at the save point with its key, picks the slot, says yes and closes.
    void SaveAt(const std::string& point, int slot) {
        ASSERT_TRUE(driver.WalkTo(PositionOf(point)));
        // The key opens the panel over the next frames, so two are run before the panel is checked
        // and its buttons are clicked.
        engine::InputDevice::TapKey(engine::KeyCode::E);
        engine->RunFrames(2);
        ASSERT_TRUE(At("Fader/InGameMenus/SaveMenu").activeInHierarchy());
        ASSERT_TRUE(Click("Fader/InGameMenus/SaveMenu/Slots/Slot" + std::to_string(slot)));
        ASSERT_TRUE(Click("Fader/InGameMenus/SaveMenu/Confirmation/Yes"));
        ASSERT_TRUE(Click("Fader/InGameMenus/SaveMenu/Close"));
        engine->RunFrames(2);
    }
    ::testing::AssertionResult NoErrors() {
        // Returns the error texts with the failure, so that EXPECT_TRUE prints what went wrong and
        // not just "false".
        const auto errors = engine->log().Errors();
        if (errors.empty()) return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure();
        for (const auto& e : errors)
            failure << e << "\n";
        return failure;
    }
};

std::string Sniper(int k) {
    return kSnipers + std::to_string(k);
}

} // namespace

TEST(MissionSaveRoundTrip, SavedOnTheBalconyLoadsBackFromTheLoadMenuAndTheMissionCanBeFinished) {
    // Has to come before the first GameRun, whose constructor throws without the content folder;
    // this way the test is skipped and not failed.
    if (gamecontent::FindContentRoot().empty()) GTEST_SKIP() << "no content folder";
    // Declared before either run, so the folder with the store file is removed only after both
    // engines are gone.
    storage_test::TempDir dir;
    const std::string store = (dir / "prefs.sqlite").string();
    // These outlive the first run: they hold where the snipers fell and where the player saved, to
    // be compared with what the second run restores.
    std::vector<Vector3> fell;
    Vector3 savedAt;
    {
        // The block ends this run before the second one is created, so the two engines never have
        // the store file open together.
        GameRun run(store);
        ASSERT_NO_FATAL_FAILURE(run.StartMission());
        ASSERT_TRUE(run.engine->RunUntil([&] { return run.PopupShown(); }, 3.0));
        run.ClickPositive(); // the welcome
        ASSERT_TRUE(run.driver.Draw(1));
        ASSERT_NO_FATAL_FAILURE(run.Confirm(3));
        auto& camera = run.At<CameraController>("MainMission/SecurityCamera");
        for (int shot = 0; shot < 2; ++shot)
            ASSERT_TRUE(run.driver.ShootAt(camera.transform().position()));
        ASSERT_TRUE(camera.isDestroyed);
        ASSERT_NO_FATAL_FAILURE(run.PickUp("CheckPoints/Stages/AssaultRifle", 2));
        EXPECT_TRUE(run.ObjectiveDone(1));
        ASSERT_NO_FATAL_FAILURE(run.Hack("MainMission/GateMachine"));
        ASSERT_NO_FATAL_FAILURE(run.Hack("MainMission/ServerMachine"));
        EXPECT_TRUE(run.ObjectiveDone(10));
        EXPECT_FALSE(run.At("MainMission/ServerMachine").activeSelf());
        EXPECT_FALSE(run.At("MainMission/GateMachine/Door/Leaf").activeSelf());
        ASSERT_NO_FATAL_FAILURE(run.Confirm(4));
        // Confirming checkpoint 5 leads into the sniper stage. The chain stays on 5 until all five
        // snipers are dead, which is why the loaded game is expected to show 5 again.
        ASSERT_NO_FATAL_FAILURE(run.Confirm(5));
        ASSERT_NO_FATAL_FAILURE(run.PickUp("CheckPoints/Stages/SniperRifle", 3));
        for (int k = 1; k <= 3; ++k) {
            // Stored in order of number, so sniper k is found later at index k - 1.
            fell.push_back(run.Kill(Sniper(k)));
        }
        // The chain and the status bar keep separate counts. Both are 3 here because the snipers
        // are the only enemies killed so far.
        EXPECT_EQ(run.Chain().killed, 3);
        EXPECT_EQ(StatusBar::instance->killedEnemy, 3);

        ASSERT_NO_FATAL_FAILURE(run.SaveAt("MainMission/BalconySavePoint", 3));
        savedAt = run.driver.position();
        // Each key ends in the slot number, with or without an underscore:
        // "balcony_sniper_1_dead3" is sniper 1 in slot 3, and "game_objective_10_3" is objective
        // 10 in slot 3.
        EXPECT_EQ(PlayerPrefs::GetString("slot_saveName_3"), "Save Point 3");
        EXPECT_EQ(PlayerPrefs::GetString("slot_sceneName_3"), "Mission");
        // The save point's own id is 2 and is independent of the slot, 3. The loaded game must
        // report both numbers again.
        EXPECT_EQ(PlayerPrefs::GetInt("saveTriggerId_3"), 2);
        EXPECT_EQ(PlayerPrefs::GetInt("totalenemieskilled3"), 3);
        EXPECT_EQ(PlayerPrefs::GetInt("balcony_sniper_1_dead3"), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("balcony_sniper_4_dead3"), 0);
        EXPECT_EQ(PlayerPrefs::GetInt("camera_1_destroy3"), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("gate_machine_destroy3"), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("server_machine_destroy3"), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("game_objective_10_3"), 1);
        EXPECT_TRUE(run.NoErrors());
    } // quit

    GameRun run(store);
    // This run starts the mission from its beginning and does none of the earlier work, so the
    // progress found after loading can only come from slot 3.
    ASSERT_NO_FATAL_FAILURE(run.StartMission()); // the mission started afresh
    ASSERT_TRUE(run.engine->RunUntil([&] { return run.PopupShown(); }, 3.0));
    run.ClickPositive();
    ASSERT_TRUE(run.Click("HUD/PauseButton"));
    ASSERT_TRUE(run.Click("Fader/InGameMenus/PauseMenu/Buttons/Load Game"));
    run.engine->RunFrames(2);
    EXPECT_EQ(run.At<engine::Text>("Fader/InGameMenus/LoadGamePanel/Slots/Slot3/Name").text,
              "Save Point 3");
    ASSERT_TRUE(run.Click("Fader/InGameMenus/LoadGamePanel/Slots/Slot3"));
    // The loading screen must be awaited first: the active scene is already called "Mission", so
    // waiting for that name alone would succeed at once, in the old scene.
    ASSERT_TRUE(run.engine->RunUntil(
        [] { return engine::SceneManager::GetActiveScene().name == "LoadingScreen"; }, 3.0));
    ASSERT_TRUE(run.engine->RunUntil(
        [] { return engine::SceneManager::GetActiveScene().name == "Mission"; }, 5.0));
    run.engine->Step();
    ASSERT_TRUE(gamecontent::PassMissionIntro());
    run.engine->RunFrames(3);
    // The load has replaced the scene, so the driver must be bound to the new player before its
    // position and inventory are read.
    ASSERT_NO_FATAL_FAILURE(run.TakePlayer());
    EXPECT_EQ(PlayerPrefs::GetInt("playloadedGame"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("saveSlot"), 3);

    // What came back: the chain on the balcony with three of five down, their corpses where they
    // fell, the camera, both machines, the objectives, the kill count, the player and its rifles.
    EXPECT_TRUE(run.Shown(5));
    EXPECT_EQ(run.Chain().killed, 3);
    std::vector<Vector3> corpses;
    run.engine->activeScene().ForEachObject([&](GameObject& go) {
        if (go.name == "Corpse(Clone)") corpses.push_back(go.transform().position());
    });
    // The exact count also rules out a corpse made twice or one made for a living sniper, which
    // the matching by place below would not notice.
    EXPECT_EQ(corpses.size(), 3u);
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        GameObject* body = run.Find(Sniper(k) + "/Body");
        // Checks both directions: the bodies of snipers 1 to 3 must be missing and those of 4 and
        // 5 must be present.
        EXPECT_EQ(body == nullptr, k <= 3) << "the dead are gone, replaced by their corpses";
        if (k > 3) continue;
        // The corpses come in scene order, which need not be the order of the kills, so each place
        // is compared with all of them.
        bool lies = false;
        for (const Vector3& corpse : corpses)
            lies = lies || engine::Distance(corpse, fell[size_t(k - 1)]) < 0.05f;
        EXPECT_TRUE(lies) << "a corpse where sniper " << k << " fell";
    }
    EXPECT_TRUE(run.At<CameraController>("MainMission/SecurityCamera").isDestroyed);
    EXPECT_TRUE(run.At("MainMission/SecurityCamera/Wreck").activeSelf());
    EXPECT_FALSE(run.At("MainMission/SecurityCamera/HaloRed").activeSelf());
    EXPECT_FALSE(run.At("MainMission/SecurityCamera/HaloGreen").activeSelf());
    EXPECT_FALSE(run.At("MainMission/SecurityCamera/Explosion").activeSelf())
        << "shown destroyed without the explosion";
    EXPECT_TRUE(run.At<ObjectiveMachine>("MainMission/GateMachine").isUnLocked);
    EXPECT_FALSE(run.At("MainMission/GateMachine/Door/Leaf").activeSelf());
    EXPECT_TRUE(run.At<ObjectiveMachine>("MainMission/ServerMachine").isUnLocked);
    EXPECT_FALSE(run.At("MainMission/ServerMachine").activeSelf());
    for (int n : {1, 2, 10})
        EXPECT_TRUE(run.ObjectiveDone(n)) << n;
    // Objective 3 was still open when the game was saved; a load that simply marked everything
    // done would fail here.
    EXPECT_FALSE(run.ObjectiveDone(3));
    EXPECT_EQ(StatusBar::instance->killedEnemy, 3);
    EXPECT_EQ(StatusBar::instance->taskCompleted, 0);
    EXPECT_TRUE(run.driver.inventory().weapons.at(3).owned) << "the sniper rifle";
    EXPECT_LT(engine::Distance(run.driver.position(), savedAt), 0.5f) << "back where it was saved";
    EXPECT_EQ(run.At<menukit::LoadManager>("LoadManager").loadedSlot, 3);
    EXPECT_EQ(run.At<menukit::LoadManager>("LoadManager").loadedSavePointId, 2);
    EXPECT_EQ(run.At<menukit::LoadManager>("LoadManager").savePoints.size(), 2u);
    EXPECT_TRUE(run.NoErrors());

    // Play on: the two left on the balcony, then every stage to the escape.
    ASSERT_TRUE(run.driver.Draw(3));
    for (int k = 4; k <= 5; ++k)
        ASSERT_NO_FATAL_FAILURE((void)run.Kill(Sniper(k)));
    // The chain can reach 6 only if the three restored kills and the two new ones add up to the
    // five the stage needs.
    ASSERT_NO_FATAL_FAILURE(run.Confirm(6));
    ASSERT_TRUE(run.driver.WalkTo(run.PositionOf("CheckPoints/Stages/PartnerAssets/Terminal")));
    ASSERT_TRUE(run.Click("HUD/TypingButton"));
    // Checkpoint 7 is only waited for: the villain is shot next and the first popup after that
    // belongs to checkpoint 8.
    ASSERT_TRUE(run.engine->RunUntil([&] { return run.Shown(7); }, 5.0));
    ASSERT_NO_FATAL_FAILURE((void)run.Kill("CheckPoints/Stages/PartnerAssets/Villain"));
    ASSERT_NO_FATAL_FAILURE(run.Confirm(8));
    ASSERT_NO_FATAL_FAILURE(run.BlowUp("CheckPoints/Stages/Jeep"));
    ASSERT_NO_FATAL_FAILURE(run.Confirm(9));
    // Walking to the disk is enough; no pick-up press is made, unlike with the rifles.
    ASSERT_TRUE(run.driver.WalkTo(run.PositionOf("CheckPoints/Stages/HardDisk")));
    ASSERT_NO_FATAL_FAILURE(run.Confirm(10));
    ASSERT_NO_FATAL_FAILURE(run.BlowUp("CheckPoints/Stages/NormalHeli"));
    ASSERT_NO_FATAL_FAILURE(run.Confirm(11));
    ASSERT_NO_FATAL_FAILURE((void)run.Kill("CheckPoints/Stages/CaptainHostage/CaptainVillain"));
    ASSERT_NO_FATAL_FAILURE(run.Confirm(12));
    // The last checkpoint brings no popup to confirm, so it is awaited and walked into directly
    // instead of through Confirm.
    ASSERT_TRUE(run.engine->RunUntil([&] { return run.Shown(13); }, 2.0));
    ASSERT_TRUE(run.driver.WalkTo(run.CheckpointAt(13)));
    // The page is found while still hidden, since the lookup includes inactive objects, and is
    // then watched until it shows.
    auto& page = run.At<GameFinishStats>("Fader/InGameMenus/GameOverPanel/ResultsPage");
    ASSERT_TRUE(run.engine->RunUntil([&] { return page.gameObject().activeInHierarchy(); }, 15.0));
    run.engine->RunFrames(2);
    EXPECT_EQ(page.Title->text, "Game Finished");
    // Three snipers from before the save, two after it, the villain and the captain's villain make
    // 7. The jeep and the helicopter are not counted, and a kill count lost in loading would give
    // 4.
    EXPECT_EQ(page.reward_enenmyKilled->text, "7");
    EXPECT_TRUE(page.NextGame->activeSelf());
    for (int n = 1; n <= 10; ++n)
        EXPECT_TRUE(run.ObjectiveDone(n)) << n;
    EXPECT_TRUE(run.NoErrors());
}
