/*
 * Tests the checkpoint chain in two ways. The short tests call showNext() and the kill counters
 * directly and check which checkpoint, marker, label and objective change. The two runs at the end
 * let the player walk, shoot and click, so that targets, pickups, enemies and vehicles move the
 * chain themselves. Checkpoints 0 to 2 form the training and 3 to 13 the mission, with the stored
 * "PracticeComplete" flag choosing between them. Showing checkpoint k with true as the second
 * argument completes objective k - 3, a rule many of the expectations rest on.
 */
#include "game/mission/CheckPointController.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>
#include "engine/core/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "kits/minimap/MinimapMarker.h"
#include "game/kit/GameExplosive.h"
#include "game/kit/GameWeaponPickup.h"
#include "game/world/DisableTrigger.h"
#include "game/world/Target.h"
#include "game/world/TargetController.h"
#include "game/world/blueprintpack.h"
#include "tests/game/kit/KitHookScene.h"
#include "tests/game/mission/CheckPointControllerFixture.h"
#include "tests/game/mission/MissionPieces.h"

namespace {

using cptest::ChainOptions;
using cptest::ChainScene;
using engine::Vector3;
using namespace missionpieces;

TEST(CheckPointController, FirstFrameShowsTheTrainingOrTheMissionStartWithoutDistance) {
    for (bool practiceComplete : {false, true}) {
        SCOPED_TRACE(practiceComplete ? "main mission" : "training run");
        ChainOptions options;
        options.practiceComplete = practiceComplete;
        ChainScene s(options);
        s.Start();
        // The stored flag chooses the start: 3 with the training done, 0 without it.
        const int first = practiceComplete ? 3 : 0;
        EXPECT_EQ(CheckPointController::instance.get(), s.chain);
        EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{first});
        for (int k = 0; k < cptest::kCheckpoints; ++k)
            EXPECT_EQ(s.MarkerLit(k), k == first) << k;
        EXPECT_EQ(s.chain->currCheckpoint.get(), &s.At(first).transform());
        EXPECT_EQ(s.chain->player.get(), &s.playerObject->transform());
        EXPECT_EQ(s.chain->main.get(), s.menus);
        // The distance display starts off; showNext() is what turns it on.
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
    // LoadScene() only asks for the change; the switch happens during the next frame.
    s.engine.Step();
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "MainMenu");
    // s.chain still holds the old address at this point, so it must not be used. Only the instance
    // can tell that the chain went away with its scene.
    EXPECT_EQ(CheckPointController::instance, nullptr) << "left over from the unloaded scene";

    // Replaces the fixture's small builder, so that loading scene 3 builds the whole scene again.
    // Build() overwrites the pointers in s, and from then on s.chain means the new chain. The
    // lambda refers to s, which has to outlive the load.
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
    // Jumps from 0 to 9, so the chain does not require neighbouring numbers. True completes
    // objective 9 - 3 = 6.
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

    // Going back is allowed too, and false completes nothing, so 6 stays the one finished
    // objective in the loop below.
    s.chain->showNext(1, false);
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{1});
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(s.ObjectiveDone(n), n == 6) << n;
}

TEST(CheckPointController, NumberOutsideTheChainThrowsAndChangesNothing) {
    ChainScene s;
    s.Start();
    // Gives the chain a state that has to survive the failed calls.
    s.chain->showNext(4, false);
    // The number has to be checked before the current checkpoint is hidden; otherwise a bad call
    // would leave the scene with none shown.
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
    // The fraction is cut off, not rounded: 12.9 units read as 12.
    s.MovePlayer(s.PositionOf(2) + Vector3{0.f, 0.f, 12.9f});
    EXPECT_EQ(s.distanceLabel->text, "12 M");
    // A 30-40-50 triangle, which shows that the straight-line distance is measured and not the
    // offset along one axis.
    s.MovePlayer(s.PositionOf(2) + Vector3{30.f, 0.f, 40.f});
    EXPECT_EQ(s.distanceLabel->text, "50 M");

    s.chain->HideDistance();
    EXPECT_FALSE(s.DistanceShown());
    EXPECT_FALSE(s.ArrowShown());
    // 20 units away now, so a label that was still being updated would read "20 M".
    s.MovePlayer(s.PositionOf(2) + Vector3{0.f, 0.f, 20.f});
    EXPECT_EQ(s.distanceLabel->text, "50 M"); // no longer updated
}

TEST(CheckPointController, DistanceDisplayWithThePlayerGoneStopsAfterOneError) {
    ChainScene s;
    s.Start();
    s.chain->showNext(2, false);
    s.engine.Step();
    // No error so far, so the counts below belong to the missing player alone.
    ASSERT_TRUE(s.engine.log().Errors().empty());
    engine::Destroy(s.playerObject);
    s.engine.RunFrames(30);
    // The first failing frame reports the error and clears showDist, so the other frames no longer
    // try to measure. Without that, 30 frames would log up to 30 errors.
    EXPECT_EQ(s.engine.log().Errors().size(), 1u) << "not one a frame";
    EXPECT_FALSE(s.chain->showDist);
    // Showing a checkpoint turns the display on again. It fails once more and stops, which brings
    // the total to 2.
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
    // Raises the wall by hand, as taking the sniper rifle would, so that lowering it can be seen.
    wall->enabled = true; // the sniper rifle was taken
    for (int kill = 1; kill <= 4; ++kill)
        s.chain->SniperEnKilled();
    EXPECT_TRUE(wall->enabled);
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{5});

    // The chain acts when the count reaches exactly 5: the wall goes down, checkpoint 6 appears,
    // and objective 6 - 3 = 3 is completed.
    s.chain->SniperEnKilled();
    EXPECT_EQ(s.chain->killed, 5);
    EXPECT_FALSE(wall->enabled);
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{6});
    EXPECT_TRUE(s.ObjectiveDone(3));

    // Puts the wall up again and moves on to 7, so that a repeat of the fifth kill's work would
    // show both in the wall and in the checkpoint.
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
        // The first of two practice kills: nothing is stored or asked yet.
        s.chain->PracticeEnKilled();
        EXPECT_FALSE(s.PopupShown());
        EXPECT_EQ(engine::PlayerPrefs::GetInt("PracticeComplete", 0), 0);

        // The second kill stores the flag at once, before a button is pressed, so the training
        // counts as done whichever way the dialog is closed.
        s.chain->PracticeEnKilled();
        EXPECT_EQ(engine::PlayerPrefs::GetInt("PracticeComplete", 0), 1);
        ASSERT_TRUE(s.PopupShown());
        EXPECT_EQ(s.PopupName(), "Practice");
        EXPECT_EQ(s.Heading(), "Training Complete");
        EXPECT_EQ(s.Instruction(), "Well done Zavedo. Your training is complete. Now you will be "
                                   "assigned a very important task. Gear up !");
        EXPECT_EQ(s.PositiveLabel(), "OK");
        // Both buttons carry the same label, but just the positive one loads the mission.
        EXPECT_EQ(s.NegativeLabel(), "OK");

        const auto before = engine::SceneManager::GetActiveScene();
        ASSERT_TRUE(positive ? s.ClickPositive() : s.ClickNegative());
        EXPECT_FALSE(s.PopupShown());
        // Gives a requested scene load its frame. With the negative button the same frame has to
        // pass without a change.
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
    // A value other than 60, so that the change can be seen.
    s.kitCamera->SetFarClipPlane(100.f);
    s.chain->ReduceFar();
    // The two runs enclose the delay: at 3.9 s the plane is still at 100, and at 4.1 s it has
    // moved to 60.
    s.engine.RunFor(3.9f);
    EXPECT_FLOAT_EQ(s.kitCamera->farClipPlane(), 100.f);
    s.engine.RunFor(0.2f);
    EXPECT_FLOAT_EQ(s.kitCamera->farClipPlane(), 60.f);
}

TEST(CheckPointController, CheckpointWithoutMinimapMarkerIsShownAndClosedAllTheSame) {
    ChainOptions options;
    // Checkpoint 0 covers the first frame and 5 covers showNext(), the two ways a checkpoint gets
    // shown.
    options.withoutMarker = {0, 5};
    ChainScene s(options);
    s.Start();
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{0});
    s.chain->showNext(5, false);
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{5});
    s.Enter(5);
    ASSERT_TRUE(s.PopupShown());
    // Confirming switches the stage object on and closes the checkpoint, that is, turns off its
    // volume and its in-level marker. None of this may depend on the minimap marker.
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
    // Entering hides the distance even though no dialog can open. The rest waits for a
    // confirmation that never comes, so the volume stays on.
    s.Enter(5);
    EXPECT_FALSE(s.DistanceShown());
    EXPECT_TRUE(s.VolumeOn(5)); // nothing to confirm: the checkpoint waits
    s.chain->PracticeEnKilled();
    s.chain->PracticeEnKilled();
    // The flag is stored by the second kill itself and does not need the dialog.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("PracticeComplete", 0), 1);
    s.chain->showNext(6, true);
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{6});
    EXPECT_TRUE(s.NoErrors());
}

// ---- Whole runs, driven by the player's own walking and shots through the real pieces ----

Target* AddTarget(ChainScene& s, const std::string& name, const Vector3& at, tType type) {
    engine::GameObject* go = Placed(name, at);
    AddBox(*go, {1.f, 2.f, 0.3f}, false);
    auto* target = go->AddComponent<Target>();
    target->TargetType = type;
    // Switched on after the box and the type are set, so the target wakes with both.
    go->SetActive(true);
    return target;
}

// The two ranges of the training run and their tally: three standing targets beside
// checkpoint 0, two sliding ones beside checkpoint 1.
std::vector<Target*> BuildRanges(ChainScene& s) {
    engine::GameObject::Create("Targets")->AddComponent<TargetController>();
    std::vector<Target*> targets;
    // The offsets are 3k - 3, that is -3, 0 and 3, which puts the targets side by side around the
    // checkpoint.
    for (int k = 0; k < 3; ++k)
        targets.push_back(AddTarget(s, "Pistol" + std::to_string(k), Beside(s, 0, 3.f * k - 3.f),
                                    tType::statics));
    engine::GameObject* left = Placed("SlideStart", Beside(s, 1, -4.f));
    engine::GameObject* right = Placed("SlideEnd", Beside(s, 1, 4.f));
    for (int k = 0; k < 2; ++k) {
        Target* t =
            AddTarget(s, "Moving" + std::to_string(k),
                      Beside(s, 1, 2.f * k - 1.f) + Vector3{0.f, 0.f, 2.f * k}, tType::moving);
        // AddTarget() has already switched the target on, so the path and the speed come after its
        // wake. BuildRanges() therefore has to run before the scene's first frame.
        t->startPt = &left->transform();
        t->endPt = &right->transform();
        t->speed = 0.4f;
        targets.push_back(t);
    }
    left->SetActive(true);
    right->SetActive(true);
    return targets;
}

// The training run: the greeting, the two target ranges and the bridge, up to the popup that
// sends the player on to the mission. The player walks, draws his pistol and shoots; the ranges
// and the practice enemies move the chain.
TEST(CheckPointController, TrainingRunFromCheckpointZeroToTrainingComplete) {
    ChainScene s;
    // Build() and not Start(), so that the ranges and the enemies are in place before the first
    // frame.
    s.Build();
    const std::vector<Target*> targets = BuildRanges(s);
    std::vector<kithook_test::Npc> practice;
    for (int k = 0; k < 2; ++k)
        practice.push_back(kithook_test::MakeNpc("Practice" + std::to_string(k),
                                                 Beside(s, 2, 4.f * k - 2.f), EnemyType::Practice));
    s.engine.Step();
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{0});
    // The greeting comes after a delay in game time, so the test waits for it, for 3 seconds at
    // most.
    ASSERT_TRUE(s.engine.RunUntil([&] { return s.PopupShown(); }, 3.0));
    EXPECT_EQ(s.PopupName(), "Welcome");
    s.ClickPositive();
    ASSERT_TRUE(s.engine.RunUntil([&] { return s.PopupShown(); }, 2.0));
    EXPECT_EQ(s.PopupName(), "check");
    s.ClickPositive();
    ASSERT_TRUE(s.Draw(1));

    // Pistol range.
    ASSERT_TRUE(s.WalkTo(s.PositionOf(0)));
    EXPECT_EQ(s.Instruction(),
              "1. Shoot all three targets with pistol\n2. Move to the next checkpoint");
    s.ClickPositive();
    // Confirming takes the joystick away, so the player stays at the range until its targets are
    // hit.
    EXPECT_FALSE(s.joystick->activeSelf());
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(s.ShootAt(targets[size_t(k)]->gameObject()));
    // Logged once for the three hits together, not once for each.
    EXPECT_EQ(s.engine.log().Count("pistol done"), 1u);
    ASSERT_TRUE(s.engine.RunUntil([&] { return s.Shown(1); }, 1.5));
    EXPECT_TRUE(s.joystick->activeSelf()); // the range hands the joystick back
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{1});
    EXPECT_TRUE(s.DistanceShown());

    // Moving targets.
    ASSERT_TRUE(s.WalkTo(s.PositionOf(1)));
    EXPECT_EQ(s.Instruction(),
              "1. Shoot the moving targets with pistol\n2. Go to the next checkpoint");
    s.ClickPositive();
    EXPECT_FALSE(s.joystick->activeSelf());
    // Entries 3 and 4 are the sliding targets; 0 to 2 were hit at the first range.
    for (int k = 3; k < 5; ++k)
        ASSERT_TRUE(s.ShootAt(targets[size_t(k)]->gameObject()));
    for (Target* t : targets)
        EXPECT_TRUE(t->isHit) << t->gameObject().name;
    ASSERT_TRUE(s.engine.RunUntil([&] { return s.Shown(2); }, 1.5));
    EXPECT_TRUE(s.joystick->activeSelf());

    // The bridge: two practice enemies.
    ASSERT_TRUE(s.WalkTo(s.PositionOf(2)));
    EXPECT_EQ(s.Heading(), "Objective");
    s.ClickPositive();
    EXPECT_FALSE(s.PopupShown());
    EXPECT_FALSE(s.VolumeOn(2));
    ASSERT_TRUE(s.ShootAt(practice[0].aimPoint()));
    EXPECT_TRUE(practice[0].damage->isDead);
    // One kill of two, so the training is not over yet.
    EXPECT_FALSE(s.PopupShown());
    ASSERT_TRUE(s.ShootAt(practice[1].aimPoint()));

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

// The stage pieces of the main mission, placed beside their checkpoints (the stage objects the
// checkpoints switch on hold them).
// The main mission, checkpoint by checkpoint, to the escape and the results panel: the player
// walks to every checkpoint, picks the rifles up, shoots the enemies and the vehicles, types at
// the terminal and takes the hard disk.
TEST(CheckPointController, MainMissionFromCheckpointThreeToTheGameOverScreen) {
    ChainOptions options;
    options.practiceComplete = true;
    ChainScene s(options);
    s.Build();
    MissionPieces p = BuildMissionPieces(s);
    s.engine.Step();
    ASSERT_TRUE(s.PopupShown());
    EXPECT_EQ(s.PopupName(), "Welcome");
    s.ClickPositive();
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{3});
    ASSERT_TRUE(s.Draw(1));

    // Walks to a checkpoint and accepts its popup. A failed ASSERT in this lambda, as in the three
    // below, ends just the lambda and not the test, so the run goes on and later checks may fail
    // as a consequence.
    auto confirm = [&](int number) {
        SCOPED_TRACE(number);
        ASSERT_TRUE(s.WalkTo(s.PositionOf(number)));
        ASSERT_TRUE(s.PopupShown());
        ASSERT_TRUE(s.ClickPositive());
        EXPECT_FALSE(s.PopupShown());
    };
    auto pickUp = [&](GameWeaponPickup& pickup) {
        SCOPED_TRACE(pickup.gameObject().name);
        ASSERT_TRUE(s.WalkTo(pickup.transform().position()));
        // The press is handled in the frame that follows, hence the step before the check.
        s.player->PressPickUp();
        s.engine.Step();
        EXPECT_TRUE(pickup.pickedUp());
        ASSERT_TRUE(s.Draw(1)); // back to the pistol
    };
    // One shot has to be enough, so a kill can be counted by the shot that made it.
    auto kill = [&](kithook_test::Npc& npc) {
        ASSERT_TRUE(s.ShootAt(npc.aimPoint()));
        EXPECT_TRUE(npc.damage->isDead) << npc.root->name;
    };
    auto blowUp = [&](GameExplosive& vehicle) {
        // The Ref turns empty when the vehicle is destroyed, while the plain reference would be
        // left dangling. The first shot may only damage the vehicle, because the second one reads
        // its position again.
        const engine::Ref<engine::GameObject> body(&vehicle.gameObject());
        for (int shot = 0; shot < 2; ++shot)
            ASSERT_TRUE(s.ShootAt(body->transform().position()));
        EXPECT_FALSE(body);
    };

    confirm(3);
    // Confirming checkpoint 3 did not move the chain; taking the objective rifle does.
    pickUp(*p.rifle); // the objective rifle
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{4});
    confirm(4); // shows 5 and completes objective 2 at once
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{5});
    pickUp(*p.sniper);
    auto* wall = s.blockSniperWall->GetComponent<engine::BoxCollider>();
    EXPECT_TRUE(wall->enabled);
    confirm(5);
    EXPECT_TRUE(s.sniperEnemies->activeSelf());
    for (kithook_test::Npc& sniper : p.snipers)
        kill(sniper);
    // The fifth sniper lowers the wall and shows checkpoint 6, with no popup in between.
    EXPECT_FALSE(wall->enabled);
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{6});
    confirm(6);
    EXPECT_TRUE(s.partnerAssets->activeSelf());

    // The terminal: walk up, type, watch the cut-in.
    ASSERT_TRUE(s.WalkTo(p.terminal->transform().position()));
    ASSERT_TRUE(s.typingButton->GetComponent<engine::Button>()->Click());
    EXPECT_TRUE(s.figure->activeSelf());
    ASSERT_TRUE(s.engine.RunUntil([&] { return s.Shown(7); }, 2.5));
    EXPECT_FALSE(s.figure->activeSelf());

    // Checkpoint 7 has no popup, so confirm() cannot be used: walking in hides the distance, and
    // killing the villain moves the chain.
    ASSERT_TRUE(s.WalkTo(s.PositionOf(7)));
    EXPECT_FALSE(s.PopupShown());
    EXPECT_FALSE(s.DistanceShown());
    kill(p.villain);
    EXPECT_TRUE(s.FadePlaying());
    // The chain moves on during the fade, not at the moment of the kill.
    ASSERT_TRUE(s.engine.RunUntil([&] { return s.Shown(8); }, 1.5));
    EXPECT_TRUE(s.companion->activeSelf());
    EXPECT_FALSE(s.hostage->activeSelf());
    confirm(8);
    EXPECT_TRUE(s.jeep->activeSelf());
    blowUp(*p.jeep);
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{9});
    confirm(9);
    EXPECT_TRUE(s.hardDisk->activeSelf());
    ASSERT_TRUE(s.WalkTo(p.disk->transform().position())); // the hard disk is taken
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{10});
    confirm(10);
    // Confirming checkpoint 10 widens the view to 100. Blowing the helicopter up starts the
    // 4-second wait that ends at 60, which is checked at the end of the run.
    EXPECT_FLOAT_EQ(s.kitCamera->farClipPlane(), 100.f);
    blowUp(*p.heli);
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{11});
    confirm(11);
    EXPECT_TRUE(s.captainHostage->activeSelf());
    kill(p.captainVillain);
    ASSERT_TRUE(s.engine.RunUntil([&] { return s.Shown(12); }, 1.5));
    EXPECT_TRUE(
        s.captain->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    confirm(12);
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{13});

    // The last checkpoint has no popup either: entering it starts the escape.
    ASSERT_TRUE(s.WalkTo(s.PositionOf(13)));
    EXPECT_TRUE(s.FadePlaying());
    ASSERT_TRUE(s.engine.RunUntil([&] { return s.GameOverPlaying(); }, 9.0));
    EXPECT_FALSE(s.hud->GameFailed);
    EXPECT_TRUE(s.menus->isOpen);
    EXPECT_FALSE(s.escapeHeliStatic->activeSelf());
    EXPECT_FALSE(s.escapeHeliAnim->activeSelf());
    EXPECT_FLOAT_EQ(s.kitCamera->farClipPlane(), 60.f); // 4 s after the helicopter exploded
    // The mission completes objectives 1 to 9 and leaves the tenth open.
    for (int n = 1; n <= 9; ++n)
        EXPECT_TRUE(s.ObjectiveDone(n)) << n;
    EXPECT_FALSE(s.ObjectiveDone(10));
    const auto events = ChainScene::Events();
    // Objective 7 goes with showing checkpoint 10 (10 - 3). Its event is sent twice in this run,
    // and the test holds that number.
    EXPECT_EQ(ChainScene::Count(events, "objective_num_7_completed"), 2);
    EXPECT_EQ(ChainScene::Count(events, "game_complete"), 1);
    EXPECT_EQ(events.back(), "game_complete");
    // Five snipers and the two villains make 7; the jeep and the helicopter do not count as
    // enemies.
    EXPECT_EQ(s.hud->killedEnemy, 7);
    EXPECT_TRUE(s.NoErrors());
}

} // namespace
