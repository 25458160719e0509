/*
 * Walks the player into one checkpoint of the chain at a time and checks what entering shows and
 * what each popup button changes. A test builds its own scene, puts a checkpoint on show with
 * showNext, enters it, then clicks a button or lets time run, so nothing carries over between
 * cases. Two tables hold the expected popup texts and the expected stage objects. The closing
 * state of a checkpoint is compared as one value of four flags, taken either after the click or,
 * through a probe component, in the middle of it.
 */
#include "game/mission/CheckPoint.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include "engine/core/Time.h"
#include "tests/game/mission/CheckPointControllerFixture.h"

namespace {

using cptest::ChainOptions;
using cptest::ChainScene;
using engine::GameObject;

// Takes a picture of a checkpoint's closing state at the moment its stage object is switched
// on (or, for the joystick, off), which shows where the stage action ran among the closing steps.
class StageProbe : public engine::Behaviour {
public:
    // Assigned only after AddComponent has returned, so a hook that runs while the component is
    // being added finds it empty. Both hooks test it first, because calling an empty std::function
    // throws.
    std::function<void()> onChange;

protected:
    void OnEnable() override {
        if (onChange) onChange();
    }
    // Needed for checkpoints 0 and 1, where confirming switches the joystick off and OnEnable
    // would not report the change.
    void OnDisable() override {
        if (onChange) onChange();
    }
};

// An untouched checkpoint on show reads {true, true, true, false}, the last flag turning true
// while its popup is open. A fully closed one reads all false.
struct Closing {
    bool markerLit, volumeOn, markerInLevel, popupShown;
    friend bool operator==(const Closing&, const Closing&) = default;
};

// Lets a failed EXPECT_EQ print the flags by name. It must stay in the namespace of Closing for
// the test library to find it.
std::ostream& operator<<(std::ostream& os, const Closing& c) {
    return os << "{marker " << c.markerLit << ", volume " << c.volumeOn << ", child0 "
              << c.markerInLevel << ", popup " << c.popupShown << "}";
}

// The first three flags belong to the numbered checkpoint, but the popup flag is for the whole
// scene, so another popup left open would show up here too.
Closing ClosingOf(const ChainScene& s, int number) {
    return {s.MarkerLit(number), s.VolumeOn(number), s.MarkerInLevel(number), s.PopupShown()};
}

// The popups, as the player reads them.
struct PopupCase {
    int number;
    const char* heading;
    const char* instruction;
};

// Checkpoints 7 and 13 are absent because entering them opens no popup; they have tests of their
// own. The texts are matched in full, including uneven spots such as the line break that ends 10
// and 11, or the third point of 11 following the second on the same line.
const PopupCase kPopups[] = {
    {0, "Objective", "1. Shoot all three targets with pistol\n2. Move to the next checkpoint"},
    {1, "Objective", "1. Shoot the moving targets with pistol\n2. Go to the next checkpoint"},
    {2, "Objective", "1. Grab the assault rifle.\n2. Kill the enemy soldiers on the bridge."},
    {3, "Objective", "1. Avoid the camera on warehouse.\n2. Get inside and grab assault gun."},
    {4, "Objectives",
     "1. Go to the top floor's balcony of this building.\n2. Kill all enemies from the balcony"},
    {5, "Objectives", "1. Grab the sniper\n2. Kill all enemies from the balcony"},
    {6, "Objectives",
     "1. Get inside this building.\n2. Hack the computer to get your partner's location\n3. "
     "Rescue him from the enemies."},
    {8, "Objectives",
     "1. Destroy the convoy jeep before the base commander escapes.\n2. Kill all enemies in "
     "your way"},
    {9, "Objectives",
     "1. Find the hard disk containing all secret plans of enemies to launch nuclear attacks."},
    {10, "Objective",
     "1. Military officials are escaping the base on a helicopter. They have all important "
     "information about the nuclear attacks\n2. Destroy the helicopter passing above before "
     "they escape.\n"},
    {11, "Objective",
     "1. Captain Dorida is held hostage in this building.\n2. Kill the enemy and rescue him. 3. "
     "Hack the computer and call for air support to escape this base.\n"},
    {12, "Objective",
     "1. Air support has arrived.\n2. Get in the helicopter and escape this base."},
};

TEST(CheckPoint, EnteringHidesTheDistanceAndShowsTheCheckpointsObjectives) {
    for (const PopupCase& c : kPopups) {
        SCOPED_TRACE(c.number);
        ChainScene s;
        s.Start();
        s.chain->showNext(c.number, false);
        // Checked before entering, so that the hidden distance below is proved to be a change and
        // not the starting state.
        ASSERT_TRUE(s.DistanceShown());
        s.Enter(c.number);
        EXPECT_FALSE(s.DistanceShown());
        EXPECT_FALSE(s.ArrowShown());
        EXPECT_FALSE(s.chain->showDist);
        ASSERT_TRUE(s.PopupShown());
        EXPECT_EQ(s.PopupName(), "Objective");
        EXPECT_EQ(s.Heading(), c.heading);
        EXPECT_EQ(s.Instruction(), c.instruction);
        EXPECT_EQ(s.PositiveLabel(), "Confirm");
        EXPECT_EQ(s.NegativeLabel(), "Confirm");
        EXPECT_TRUE(s.Shown(c.number)); // nothing closes before the player confirms
        EXPECT_TRUE(s.VolumeOn(c.number));
    }
}

// What confirming each checkpoint switches, and where among the closing steps it does so.
struct ConfirmCase {
    int number;
    // A pointer to a member, so the table can name an object before any scene exists; each case
    // applies it to its own scene.
    GameObject* ChainScene::*stage; // switched on (the joystick: off); null: nothing to see
    bool stageLast;                 // after the volume and child 0 steps
};

// 4 and 6 share partnerAssets, which works because each case starts from a fresh scene where 4 has
// not already switched it on. 12 is left out since confirming it shows the next checkpoint, tested
// separately.
const ConfirmCase kConfirms[] = {
    {0, &ChainScene::joystick, true},
    {1, &ChainScene::joystick, true},
    {2, nullptr, false},
    {3, nullptr, false},
    {4, &ChainScene::partnerAssets, false},
    {5, &ChainScene::sniperEnemies, false},
    {6, &ChainScene::partnerAssets, false},
    {8, &ChainScene::jeep, true},
    {9, &ChainScene::hardDisk, false},
    {10, &ChainScene::normalHeli, false},
    {11, &ChainScene::captainHostage, false},
};

TEST(CheckPoint, ConfirmStartsTheStageAndClosesTheCheckpointInOrder) {
    for (const ConfirmCase& c : kConfirms) {
        SCOPED_TRACE(c.number);
        ChainScene s;
        s.Start();
        // Stays empty until the probe fires, which tells "the stage never changed" apart from a
        // snapshot with all flags false.
        std::optional<Closing> atStage;
        GameObject* stage = c.stage ? s.*c.stage : nullptr;
        if (stage)
            stage->AddComponent<StageProbe>()->onChange = [&] {
                // Keeps the first change only, so a later switch of the same object cannot replace
                // the snapshot.
                if (!atStage) atStage = ClosingOf(s, c.number);
            };
        // The joystick goes from on to off and the other stages from off to on; comparing with the
        // earlier state covers both directions.
        const bool stageWasActive = stage && stage->activeSelf();
        s.chain->showNext(c.number, false);
        s.Enter(c.number);
        ASSERT_TRUE(s.PopupShown());
        ASSERT_TRUE(s.ClickPositive());

        EXPECT_EQ(ClosingOf(s, c.number), (Closing{false, false, false, false}));
        if (stage) {
            EXPECT_NE(stage->activeSelf(), stageWasActive);
            ASSERT_TRUE(atStage.has_value());
            // The marker goes dark first and the popup closes last in either case. For 8 the stage
            // runs with only the popup left, {false, false, false, true}; for 5 it runs right
            // after the marker, {false, true, true, true}.
            const Closing expected =
                c.stageLast ? Closing{false, false, false, true} : Closing{false, true, true, true};
            EXPECT_EQ(*atStage, expected);
        }
    }
}

TEST(CheckPoint, ConfirmingFourShowsFiveAndCompletesObjectiveTwoAtOnce) {
    ChainScene s;
    s.Start();
    s.chain->showNext(4, false);
    s.Enter(4);
    s.ClickPositive();
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{5});
    EXPECT_TRUE(s.MarkerLit(5));
    EXPECT_TRUE(s.DistanceShown());
    EXPECT_EQ(s.chain->currCheckpoint.get(), &s.At(5).transform());
    EXPECT_TRUE(s.ObjectiveDone(2));
    EXPECT_EQ(ChainScene::Count(ChainScene::Events(), "objective_num_2_completed"), 1);
    EXPECT_TRUE(s.partnerAssets->activeSelf());
    // Checkpoint 4 was switched off by showing 5, and still closed behind it.
    EXPECT_FALSE(s.VolumeOn(4));
    EXPECT_FALSE(s.MarkerInLevel(4));
}

// Confirming 4 completes objective 2, so the same offset would give objective 10 here; that is the
// number checked to be neither done nor reported.
TEST(CheckPoint, ConfirmingTwelveShowsThirteenWithoutAnObjective) {
    ChainScene s;
    s.Start();
    s.chain->showNext(12, false);
    s.Enter(12);
    s.ClickPositive();
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{13});
    EXPECT_TRUE(s.DistanceShown());
    EXPECT_FALSE(s.ObjectiveDone(10));
    EXPECT_EQ(ChainScene::Count(ChainScene::Events(), "objective_num_10_completed"), 0);
    EXPECT_FALSE(s.PopupShown());
}

TEST(CheckPoint, ConfirmingTenOpensTheKitCameraFarPlaneForTheHelicopter) {
    ChainScene s;
    s.Start();
    // Starts below the expected 100, so the check cannot pass on a value that was already there.
    s.kitCamera->SetFarClipPlane(60.f);
    s.chain->showNext(10, false);
    s.Enter(10);
    s.ClickPositive();
    EXPECT_FLOAT_EQ(s.kitCamera->farClipPlane(), 100.f);
    EXPECT_TRUE(s.normalHeli->activeSelf());
}

TEST(CheckPoint, NegativeButtonOnlyClosesTheDialogAndTheCheckpointAsksAgain) {
    ChainScene s;
    s.Start();
    s.chain->showNext(5, false);
    s.Enter(5);
    ASSERT_TRUE(s.ClickNegative());
    EXPECT_FALSE(s.PopupShown());
    EXPECT_FALSE(s.sniperEnemies->activeSelf());
    EXPECT_EQ(ClosingOf(s, 5), (Closing{true, true, true, false}));

    // The player has to go out first so that the next Enter is a new crossing into the volume,
    // which is still on after the negative button.
    s.Leave();
    EXPECT_FALSE(s.PopupShown());
    s.Enter(5);
    ASSERT_TRUE(s.PopupShown());
    EXPECT_EQ(s.Heading(), "Objectives");
    s.ClickPositive();
    EXPECT_TRUE(s.sniperEnemies->activeSelf());
}

// Unlike checkpoint 5, where the negative button leaves everything open, here it starts the stage
// and closes the checkpoint just as the positive one does.
TEST(CheckPoint, EitherButtonOfTheJeepPopupActivatesTheJeep) {
    for (bool negative : {false, true}) {
        SCOPED_TRACE(negative ? "negative" : "positive");
        ChainScene s;
        s.Start();
        s.chain->showNext(8, false);
        s.Enter(8);
        ASSERT_TRUE(negative ? s.ClickNegative() : s.ClickPositive());
        EXPECT_TRUE(s.jeep->activeSelf());
        EXPECT_EQ(ClosingOf(s, 8), (Closing{false, false, false, false}));
    }
}

TEST(CheckPoint, CheckpointSevenOnlyHidesTheDistance) {
    ChainScene s;
    s.Start();
    s.chain->showNext(7, true);
    ASSERT_TRUE(s.DistanceShown());
    s.Enter(7);
    EXPECT_FALSE(s.DistanceShown());
    EXPECT_FALSE(s.ArrowShown());
    EXPECT_FALSE(s.PopupShown());
    // The checkpoint stays fully open after the player enters, and the chain stays on 7: entering
    // is not what moves it on.
    EXPECT_EQ(ClosingOf(s, 7), (Closing{true, true, true, false}));
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{7});
}

TEST(CheckPoint, OnlyTheObjectTaggedPlayerSetsItOff) {
    ChainScene s;
    s.Start();
    s.chain->showNext(2, false);
    auto* soldier = GameObject::Create("Soldier", false);
    // Placed inside the checkpoint and given a character controller before it is activated, so
    // only the missing player tag sets it apart. The distance staying visible shows that the entry
    // was ignored altogether.
    soldier->transform().SetPosition(s.PositionOf(2));
    soldier->AddComponent<engine::CharacterController>();
    soldier->SetActive(true);
    s.engine.RunFor(0.1f);
    EXPECT_FALSE(s.PopupShown());
    EXPECT_TRUE(s.DistanceShown());
}

// Follows the escape by time: the fade starts and the checkpoint closes without a click, 1.3 s
// later the animated helicopter replaces the static one, and 7 s after that the results open. The
// limits given to RunUntil are only ceilings; the EXPECT_NEAR checks measure the delays to within
// 0.02 s.
TEST(CheckPoint, EscapeFadesSwapsTheHelicopterAndOpensTheResultsAsSuccess) {
    for (bool withAds : {true, false}) {
        SCOPED_TRACE(withAds ? "with facade" : "without facade");
        ChainOptions options;
        options.practiceComplete = true;
        options.withAds = withAds;
        ChainScene s(options);
        s.Start();
        s.popup->Hide(); // the welcome
        // Set to true beforehand so that finding it false at the end proves the escape cleared it.
        s.hud->GameFailed = true;
        s.chain->showNext(13, false);

        // Moves the player directly and lets RunUntil step the engine, so the run stops as the
        // fade is first seen and fadeAt can serve as the zero for the 1.3 s.
        s.playerObject->transform().SetPosition(s.PositionOf(13));
        ASSERT_TRUE(s.engine.RunUntil([&] { return s.FadePlaying(); }, 1.0));
        const float fadeAt = engine::Time::time();
        EXPECT_FALSE(s.DistanceShown());
        EXPECT_FALSE(s.PopupShown());
        EXPECT_EQ(ClosingOf(s, 13), (Closing{false, false, false, false}));
        EXPECT_TRUE(s.escapeHeliStatic->activeSelf());

        ASSERT_TRUE(s.engine.RunUntil([&] { return s.escapeHeliAnim->activeSelf(); }, 3.0));
        EXPECT_NEAR(engine::Time::time() - fadeAt, 1.3f, 0.02f);
        EXPECT_FALSE(s.escapeHeliStatic->activeSelf());
        const float swapAt = engine::Time::time();
        EXPECT_FALSE(s.GameOverPlaying());

        ASSERT_TRUE(s.engine.RunUntil([&] { return s.GameOverPlaying(); }, 9.0));
        EXPECT_NEAR(engine::Time::time() - swapAt, 7.f, 0.02f);
        EXPECT_FALSE(s.escapeHeliAnim->activeSelf());
        EXPECT_FALSE(s.hud->GameFailed);
        EXPECT_TRUE(s.menus->isOpen);
        // The event is counted only when the ads facade is present; without it the sequence must
        // still reach the results with no errors.
        EXPECT_EQ(ChainScene::Count(ChainScene::Events(), "game_complete"), withAds ? 1 : 0);
        EXPECT_TRUE(s.NoErrors());
    }
}

} // namespace
