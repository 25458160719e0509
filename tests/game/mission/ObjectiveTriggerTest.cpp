// Objective triggers: the player walks into the volume, the objective button offers the
// objective, pressing it shows the objective for five seconds at normal speed, and the HUD counts
// the task once.
#include "game/mission/ObjectiveTrigger.h"

#include <gtest/gtest.h>
#include "engine/core/Time.h"
#include "tests/game/mission/ObjectiveTriggerFixture.h"

using objective_test::TriggerScene;

TEST(ObjectiveTrigger, OnlyThePlayerShowsAndHidesTheButton) {
    TriggerScene scene;
    scene.MoveGuard(TriggerScene::kGuardInside);
    EXPECT_FALSE(scene.ButtonShown());
    EXPECT_EQ(scene.Bindings(), 0u);

    scene.WalkPlayer(TriggerScene::kInside);
    EXPECT_TRUE(scene.ButtonShown());
    EXPECT_EQ(scene.Bindings(), 1u);

    // The guard leaving and coming back neither hides the button nor binds it twice.
    scene.MoveGuard(TriggerScene::kGuardOutside);
    scene.MoveGuard(TriggerScene::kGuardInside);
    EXPECT_TRUE(scene.ButtonShown());
    EXPECT_EQ(scene.Bindings(), 1u);

    scene.WalkPlayer(TriggerScene::kOutside);
    EXPECT_FALSE(scene.ButtonShown());
    EXPECT_EQ(scene.Bindings(), 0u);
    EXPECT_EQ(scene.hud->taskCompleted, 0);
    EXPECT_TRUE(scene.engine.log().Errors().empty());
}

TEST(ObjectiveTrigger, RepeatedVisitsLeaveOneBindingAndOnePressActsOnce) {
    TriggerScene scene;
    for (int visit = 0; visit < 3; ++visit) {
        SCOPED_TRACE(visit);
        scene.WalkPlayer(TriggerScene::kInside);
        EXPECT_EQ(scene.Bindings(), 1u);
        scene.WalkPlayer(TriggerScene::kOutside);
        EXPECT_EQ(scene.Bindings(), 0u);
    }
    scene.WalkPlayer(TriggerScene::kInside);
    ASSERT_EQ(scene.Bindings(), 1u);

    ASSERT_TRUE(scene.objectiveButton->Click());
    EXPECT_TRUE(scene.menus->isOpen);
    EXPECT_TRUE(scene.objectiveInfo->activeSelf());
    EXPECT_FALSE(scene.ButtonShown());
    EXPECT_EQ(scene.Bindings(), 0u);
    EXPECT_FALSE(scene.volume->enabled);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(scene.objectiveButton->Click()) << "the hidden button takes no second press";

    // The volume is off: walking out and back in offers nothing more.
    scene.WalkPlayer(TriggerScene::kOutside);
    scene.WalkPlayer(TriggerScene::kInside);
    EXPECT_FALSE(scene.ButtonShown());
    EXPECT_EQ(scene.Bindings(), 0u);
    EXPECT_TRUE(scene.engine.log().Errors().empty());
}

TEST(ObjectiveTrigger, PresentsForFiveSecondsAtNormalSpeedThenCountsTheTaskOnce) {
    for (bool withObjective : {true, false}) {
        SCOPED_TRACE(withObjective ? "with an objective object" : "without one");
        TriggerScene scene(false, withObjective);
        scene.WalkPlayer(TriggerScene::kInside);
        ASSERT_TRUE(scene.objectiveButton->Click());
        const float pressed = engine::Time::time();
        const float pressedReal = engine::Time::realtimeSinceStartup();

        // Every frame of the presentation runs at normal speed, so it ends five seconds of real
        // time later rather than after hours of slowed game time.
        bool slowed = false;
        ASSERT_TRUE(scene.engine.RunUntil(
            [&] {
                slowed |= engine::Time::timeScale() != 1.f;
                return !scene.menus->isOpen;
            },
            6.0));
        EXPECT_FALSE(slowed);
        EXPECT_NEAR(engine::Time::time() - pressed, 5.f, 0.05f);
        EXPECT_NEAR(engine::Time::realtimeSinceStartup() - pressedReal, 5.f, 0.05f);

        EXPECT_FALSE(scene.objectiveInfo->activeSelf());
        EXPECT_EQ(scene.hud->taskCompleted, 1);
        EXPECT_TRUE(scene.trigger->once);
        EXPECT_EQ(engine::Time::timeScale(), 1.f);

        // The minimap marker goes one second later.
        scene.engine.RunFor(0.9);
        EXPECT_TRUE(scene.MarkerPresent());
        scene.engine.RunFor(0.2);
        EXPECT_FALSE(scene.MarkerPresent());
        EXPECT_EQ(scene.hud->taskCompleted, 1);
        EXPECT_TRUE(scene.engine.log().Errors().empty());
    }
}

TEST(ObjectiveTrigger, LastObjectiveCompletesOnEntryAndCountsOnceWhenPressedLater) {
    TriggerScene scene(/*lastObjective=*/true);
    scene.WalkPlayer(TriggerScene::kInside);
    EXPECT_EQ(scene.hud->taskCompleted, 1);
    EXPECT_TRUE(scene.trigger->once);
    EXPECT_FALSE(scene.menus->isOpen);
    EXPECT_FALSE(scene.objectiveInfo->activeSelf());
    // The button stays offered until the player leaves or presses it.
    EXPECT_TRUE(scene.ButtonShown());
    EXPECT_EQ(scene.Bindings(), 1u);

    ASSERT_TRUE(scene.objectiveButton->Click());
    EXPECT_TRUE(scene.menus->isOpen);
    EXPECT_TRUE(scene.objectiveInfo->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    scene.engine.RunFor(5.1);
    EXPECT_FALSE(scene.menus->isOpen);
    EXPECT_FALSE(scene.objectiveInfo->activeSelf());
    EXPECT_EQ(scene.hud->taskCompleted, 1) << "Over ran twice, the task counts once";
    EXPECT_TRUE(scene.engine.log().Errors().empty());
}

TEST(ObjectiveTrigger, LastObjectiveLeftWithoutPressingHidesTheButton) {
    TriggerScene scene(/*lastObjective=*/true);
    scene.WalkPlayer(TriggerScene::kInside);
    scene.WalkPlayer(TriggerScene::kOutside);
    EXPECT_FALSE(scene.ButtonShown());
    EXPECT_EQ(scene.Bindings(), 0u);
    // Walking in again runs Over again without a second task.
    scene.WalkPlayer(TriggerScene::kInside);
    EXPECT_EQ(scene.Bindings(), 1u);
    EXPECT_EQ(scene.hud->taskCompleted, 1);
    EXPECT_TRUE(scene.engine.log().Errors().empty());
}
