#include "game/mission/CheckPointController.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>
#include "engine/core/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/game/mission/CheckPointControllerFixture.h"

namespace {

using cptest::ChainOptions;
using cptest::ChainScene;
using engine::Vector3;

TEST(CheckPointController, FirstFrameShowsTheTrainingOrTheMissionStartWithoutDistance) {
    for (bool practiceComplete : {false, true}) {
        SCOPED_TRACE(practiceComplete ? "main mission" : "training run");
        ChainOptions options;
        options.practiceComplete = practiceComplete;
        ChainScene s(options);
        s.Start();
        const int first = practiceComplete ? 3 : 0;
        EXPECT_EQ(CheckPointController::instance.get(), s.chain);
        EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{first});
        for (int k = 0; k < cptest::kCheckpoints; ++k)
            EXPECT_EQ(s.MarkerLit(k), k == first) << k;
        EXPECT_EQ(s.chain->currCheckpoint.get(), &s.At(first).transform());
        EXPECT_EQ(s.chain->player.get(), &s.playerObject->transform());
        EXPECT_EQ(s.chain->main.get(), s.menus);
        EXPECT_FALSE(s.DistanceShown());
        EXPECT_FALSE(s.chain->showDist);
    }
}

TEST(CheckPointController, TheInstanceGoesWithItsSceneAndTheNextScenesChainTakesOver) {
    ChainScene s;
    s.Start();
    ASSERT_EQ(CheckPointController::instance.get(), s.chain);
    engine::SceneManager::RegisterBuilder("MainMenu", [] { engine::GameObject::Create("Menu"); });
    engine::SceneManager::LoadScene(1);
    s.engine.Step();
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "MainMenu");
    EXPECT_EQ(CheckPointController::instance, nullptr) << "left over from the unloaded scene";

    engine::SceneManager::RegisterBuilder("Mission", [&] { s.Build(); });
    engine::SceneManager::LoadScene(3);
    s.engine.RunFrames(2); // the switch, then the new chain's first frame
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "Mission");
    EXPECT_EQ(CheckPointController::instance.get(), s.chain);
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{0});
}

TEST(CheckPointController, ShowNextMovesTheChainAndCompletesTheObjectiveThreeBelow) {
    ChainScene s;
    s.Start();
    s.popup->Show("x", "x", "a", "b", "x"); // any popup still open goes
    s.chain->showNext(9, true);
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{9});
    EXPECT_TRUE(s.MarkerLit(9));
    EXPECT_FALSE(s.MarkerLit(0));
    EXPECT_EQ(s.chain->currCheckpoint.get(), &s.At(9).transform());
    EXPECT_TRUE(s.DistanceShown());
    EXPECT_TRUE(s.ArrowShown());
    EXPECT_FALSE(s.PopupShown());
    EXPECT_TRUE(s.ObjectiveDone(6));
    EXPECT_EQ(ChainScene::Count(ChainScene::Events(), "objective_num_6_completed"), 1);

    s.chain->showNext(1, false);
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{1});
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(s.ObjectiveDone(n), n == 6) << n;
}

TEST(CheckPointController, NumberOutsideTheChainThrowsAndChangesNothing) {
    ChainScene s;
    s.Start();
    s.chain->showNext(4, false);
    EXPECT_THROW(s.chain->showNext(14, true), std::out_of_range);
    EXPECT_THROW(s.chain->showNext(-1, false), std::out_of_range);
    EXPECT_THROW(s.chain->ShowCheckPt(14), std::out_of_range);
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{4});
    EXPECT_EQ(s.chain->currCheckpoint.get(), &s.At(4).transform());
    EXPECT_FALSE(s.ObjectiveDone(10));
}

TEST(CheckPointController, DistanceLabelShowsWholeUnitsToTheShownCheckpoint) {
    ChainScene s;
    s.Start();
    s.chain->showNext(2, false);
    s.MovePlayer(s.PositionOf(2) + Vector3{0.f, 0.f, 12.9f});
    EXPECT_EQ(s.distanceLabel->text, "12 M");
    s.MovePlayer(s.PositionOf(2) + Vector3{30.f, 0.f, 40.f});
    EXPECT_EQ(s.distanceLabel->text, "50 M");

    s.chain->HideDistance();
    EXPECT_FALSE(s.DistanceShown());
    EXPECT_FALSE(s.ArrowShown());
    s.MovePlayer(s.PositionOf(2) + Vector3{0.f, 0.f, 20.f});
    EXPECT_EQ(s.distanceLabel->text, "50 M"); // no longer updated
}

TEST(CheckPointController, DistanceDisplayWithThePlayerGoneStopsAfterOneError) {
    ChainScene s;
    s.Start();
    s.chain->showNext(2, false);
    s.engine.Step();
    ASSERT_TRUE(s.engine.log().Errors().empty());
    engine::Destroy(s.playerObject);
    s.engine.RunFrames(30);
    EXPECT_EQ(s.engine.log().Errors().size(), 1u) << "not one a frame";
    EXPECT_FALSE(s.chain->showDist);
    s.chain->showNext(4, false); // the next checkpoint tries again, once
    s.engine.RunFrames(30);
    EXPECT_EQ(s.engine.log().Errors().size(), 2u);
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{4});
}

TEST(CheckPointController, FifthSniperKillLiftsTheWallAndASixthChangesNothing) {
    ChainScene s;
    s.Start();
    auto* wall = s.blockSniperWall->GetComponent<engine::BoxCollider>();
    s.chain->showNext(5, false);
    wall->enabled = true; // the sniper rifle was taken
    for (int kill = 1; kill <= 4; ++kill)
        s.chain->SniperEnKilled();
    EXPECT_TRUE(wall->enabled);
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{5});

    s.chain->SniperEnKilled();
    EXPECT_EQ(s.chain->killed, 5);
    EXPECT_FALSE(wall->enabled);
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{6});
    EXPECT_TRUE(s.ObjectiveDone(3));

    wall->enabled = true;
    s.chain->showNext(7, false);
    s.chain->SniperEnKilled();
    EXPECT_EQ(s.chain->killed, 6);
    EXPECT_TRUE(wall->enabled);
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{7});
    EXPECT_EQ(ChainScene::Count(ChainScene::Events(), "objective_num_3_completed"), 1);
}

TEST(CheckPointController, TrainingEndStoresTheFlagHoweverThePopupIsClosed) {
    for (bool positive : {false, true}) {
        SCOPED_TRACE(positive ? "OK (positive)" : "OK (negative)");
        ChainScene s;
        s.Start();
        s.chain->PracticeEnKilled();
        EXPECT_FALSE(s.PopupShown());
        EXPECT_EQ(engine::PlayerPrefs::GetInt("PracticeComplete", 0), 0);

        s.chain->PracticeEnKilled();
        EXPECT_EQ(engine::PlayerPrefs::GetInt("PracticeComplete", 0), 1);
        ASSERT_TRUE(s.PopupShown());
        EXPECT_EQ(s.PopupName(), "Practice");
        EXPECT_EQ(s.Heading(), "Training Complete");
        EXPECT_EQ(s.Instruction(), "Well done Zavedo. Your training is complete. Now you will be "
                                   "assigned a very important task. Gear up !");
        EXPECT_EQ(s.PositiveLabel(), "OK");
        EXPECT_EQ(s.NegativeLabel(), "OK");

        const auto before = engine::SceneManager::GetActiveScene();
        ASSERT_TRUE(positive ? s.ClickPositive() : s.ClickNegative());
        EXPECT_FALSE(s.PopupShown());
        s.engine.Step();
        EXPECT_EQ(engine::PlayerPrefs::GetInt("PracticeComplete", 0), 1);
        if (positive) {
            EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 3);
            EXPECT_NE(engine::GameObject::Find("NextMissionScene"), nullptr);
        } else {
            EXPECT_EQ(engine::SceneManager::GetActiveScene(), before);
            s.chain->PracticeEnKilled(); // a kill beyond the count asks nothing more
            EXPECT_FALSE(s.PopupShown());
        }
    }
}

TEST(CheckPointController, ReduceFarNarrowsTheKitCameraFourSecondsLater) {
    ChainScene s;
    s.Start();
    s.kitCamera->SetFarClipPlane(100.f);
    s.chain->ReduceFar();
    s.engine.RunFor(3.9f);
    EXPECT_FLOAT_EQ(s.kitCamera->farClipPlane(), 100.f);
    s.engine.RunFor(0.2f);
    EXPECT_FLOAT_EQ(s.kitCamera->farClipPlane(), 60.f);
}

TEST(CheckPointController, CheckpointWithoutMinimapMarkerIsShownAndClosedAllTheSame) {
    ChainOptions options;
    options.withoutMarker = {0, 5};
    ChainScene s(options);
    s.Start();
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{0});
    s.chain->showNext(5, false);
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{5});
    s.Enter(5);
    ASSERT_TRUE(s.PopupShown());
    s.ClickPositive();
    EXPECT_TRUE(s.sniperEnemies->activeSelf());
    EXPECT_FALSE(s.VolumeOn(5));
    EXPECT_FALSE(s.MarkerInLevel(5));
    s.chain->showNext(6, true);
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{6});
    EXPECT_TRUE(s.MarkerLit(6));
    EXPECT_TRUE(s.NoErrors());
}

TEST(CheckPointController, SceneWithoutPopupDialogStillRunsTheChain) {
    ChainOptions options;
    options.withPopup = false;
    ChainScene s(options);
    s.Start();
    s.chain->showNext(5, false);
    s.Enter(5);
    EXPECT_FALSE(s.DistanceShown());
    EXPECT_TRUE(s.VolumeOn(5)); // nothing to confirm: the checkpoint waits
    s.chain->PracticeEnKilled();
    s.chain->PracticeEnKilled();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("PracticeComplete", 0), 1);
    s.chain->showNext(6, true);
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{6});
    EXPECT_TRUE(s.NoErrors());
}

// ---- Whole runs, driven the way the player and the kit's hooks drive them ----

// The training run: the greeting, the two target ranges and the bridge, up to the popup that
// sends the player on to the mission.
TEST(CheckPointController, TrainingRunFromCheckpointZeroToTrainingComplete) {
    ChainScene s;
    s.Start();
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{0});
    ASSERT_TRUE(s.engine.RunUntil([&] { return s.PopupShown(); }, 3.0));
    EXPECT_EQ(s.PopupName(), "Welcome");
    s.ClickPositive();
    ASSERT_TRUE(s.engine.RunUntil([&] { return s.PopupShown(); }, 2.0));
    EXPECT_EQ(s.PopupName(), "check");
    s.ClickPositive();

    // Pistol range.
    s.Enter(0);
    EXPECT_EQ(s.Instruction(),
              "1. Shoot all three targets with pistol\n2. Move to the next checkpoint");
    s.ClickPositive();
    EXPECT_FALSE(s.joystick->activeSelf());
    s.engine.RunFor(1.f);        // three targets down
    s.joystick->SetActive(true); // the range hands the joystick back
    s.chain->showNext(1, false);
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{1});
    EXPECT_TRUE(s.DistanceShown());

    // Moving targets.
    s.Enter(1);
    EXPECT_EQ(s.Instruction(),
              "1. Shoot the moving targets with pistol\n2. Go to the next checkpoint");
    s.ClickPositive();
    EXPECT_FALSE(s.joystick->activeSelf());
    s.engine.RunFor(1.f);
    s.joystick->SetActive(true);
    s.chain->showNext(2, false);

    // The bridge: two practice enemies.
    s.Enter(2);
    EXPECT_EQ(s.Heading(), "Objective");
    s.ClickPositive();
    EXPECT_FALSE(s.PopupShown());
    EXPECT_FALSE(s.VolumeOn(2));
    s.hud->GameEvent(EventNamee::EnemyKilled);
    s.chain->PracticeEnKilled();
    EXPECT_FALSE(s.PopupShown());
    s.hud->GameEvent(EventNamee::EnemyKilled);
    s.chain->PracticeEnKilled();

    ASSERT_TRUE(s.PopupShown());
    EXPECT_EQ(s.Heading(), "Training Complete");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("PracticeComplete", 0), 1);
    EXPECT_EQ(s.hud->killedEnemy, 2);
    for (int n = 1; n <= 10; ++n)
        EXPECT_FALSE(s.ObjectiveDone(n)) << n; // the training completes no objective
    s.ClickPositive();
    s.engine.Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 3);
    EXPECT_TRUE(s.NoErrors());
}

// The main mission, checkpoint by checkpoint, to the escape and the results panel.
TEST(CheckPointController, MainMissionFromCheckpointThreeToTheGameOverScreen) {
    ChainOptions options;
    options.practiceComplete = true;
    ChainScene s(options);
    s.Start();
    ASSERT_TRUE(s.PopupShown());
    EXPECT_EQ(s.PopupName(), "Welcome");
    s.ClickPositive();
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{3});

    auto confirm = [&](int number) {
        SCOPED_TRACE(number);
        s.Enter(number);
        ASSERT_TRUE(s.PopupShown());
        ASSERT_TRUE(s.ClickPositive());
        EXPECT_FALSE(s.PopupShown());
    };
    // The kit's NPC death hook for the two hostage takers: the fade, and 1.3 s later the rescue.
    auto rescue = [&](auto&& freed, int next) {
        s.fader->GetComponent<engine::Animator>()->Play(Fader::kFadeInState);
        s.engine.RunFor(1.3f);
        freed();
        s.chain->showNext(next, true);
    };

    confirm(3);
    s.chain->showNext(4, true); // the objective rifle is picked up
    confirm(4);                 // shows 5 and completes objective 2 at once
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{5});
    s.blockSniperWall->GetComponent<engine::BoxCollider>()->enabled = true; // the sniper rifle
    confirm(5);
    EXPECT_TRUE(s.sniperEnemies->activeSelf());
    for (int kill = 0; kill < 5; ++kill) {
        s.hud->GameEvent(EventNamee::EnemyKilled);
        s.chain->SniperEnKilled();
    }
    EXPECT_FALSE(s.blockSniperWall->GetComponent<engine::BoxCollider>()->enabled);
    confirm(6);
    EXPECT_TRUE(s.partnerAssets->activeSelf());
    s.chain->showNext(7, true); // the terminal is hacked
    s.Enter(7);
    EXPECT_FALSE(s.PopupShown());
    EXPECT_FALSE(s.DistanceShown());
    rescue(
        [&] {
            s.companion->SetActive(true);
            s.hostage->SetActive(false);
        },
        8);
    confirm(8);
    EXPECT_TRUE(s.jeep->activeSelf());
    s.chain->showNext(9, true); // the jeep explodes
    confirm(9);
    EXPECT_TRUE(s.hardDisk->activeSelf());
    s.manager->CompleteObjective(7); // the hard disk is taken
    s.chain->showNext(10, true);
    confirm(10);
    EXPECT_FLOAT_EQ(s.kitCamera->farClipPlane(), 100.f);
    s.chain->showNext(11, true); // the helicopter explodes
    s.chain->ReduceFar();
    confirm(11);
    EXPECT_TRUE(s.captainHostage->activeSelf());
    rescue([&] { s.captain->GetComponent<engine::Animator>()->Play("Idle"); }, 12);
    confirm(12);
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{13});

    s.Enter(13);
    EXPECT_TRUE(s.FadePlaying());
    ASSERT_TRUE(s.engine.RunUntil([&] { return s.GameOverPlaying(); }, 9.0));
    EXPECT_FALSE(s.hud->GameFailed);
    EXPECT_TRUE(s.menus->isOpen);
    EXPECT_FALSE(s.escapeHeliStatic->activeSelf());
    EXPECT_FALSE(s.escapeHeliAnim->activeSelf());
    EXPECT_FLOAT_EQ(s.kitCamera->farClipPlane(), 60.f); // 4 s after the helicopter exploded
    for (int n = 1; n <= 9; ++n)
        EXPECT_TRUE(s.ObjectiveDone(n)) << n;
    EXPECT_FALSE(s.ObjectiveDone(10));
    const auto events = ChainScene::Events();
    EXPECT_EQ(ChainScene::Count(events, "objective_num_7_completed"), 2);
    EXPECT_EQ(ChainScene::Count(events, "game_complete"), 1);
    EXPECT_EQ(events.back(), "game_complete");
    EXPECT_EQ(s.hud->killedEnemy, 5);
    EXPECT_TRUE(s.NoErrors());
}

} // namespace
