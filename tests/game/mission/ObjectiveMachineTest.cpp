// Security machines: registering with the manager as the player walks up, the unlock bar filling
// one step per held frame behind the third-person cut-in, prerequisites, door leaves, enemy
// areas, the saved-game record and the immediate unlock of a loaded game.
#include "game/mission/ObjectiveMachine.h"

#include <gtest/gtest.h>
#include <string>
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "engine/reflect/Registry.h"
#include "game/hud/ObjectsSaver.h"
#include "game/mission/ObjectData.h"
#include "game/mission/SecurityMachineComponents.h"
#include "tests/game/mission/ObjectiveMachineFixture.h"

using namespace machine_test;

namespace {

// The machines stand 20 units apart with volumes 4 wide, so the player is never in both, and
// kOutside lies halfway between them.
const Vector3 kMachineA{0.f, 0.f, 0.f};
const Vector3 kMachineB{20.f, 0.f, 0.f};

// Measured relative to the door, the space kLeafTargets is given in, so the result can be compared
// with it directly.
engine::Vector3 LeafPosition(const ObjectiveMachine& m, int leaf) {
    return m.movingObjects.at(size_t(leaf)).movingObject->transform().localPosition();
}

} // namespace

// Registration follows the trigger volume: entering makes this the manager's current machine and
// shows the button, leaving undoes both. Nothing is pressed here, so the bar must stay hidden at
// zero throughout.
TEST(ObjectiveMachine, WalkingUpShowsTheButtonWithTheMachinePictureAndLeavingHidesIt) {
    MachineScene s;
    MachineSettings settings;
    settings.count = 3;
    ObjectiveMachine* m = s.AddMachine("Machine", kMachineA, settings);
    s.engine.Step();
    ASSERT_EQ(m->myCollider, m->GetComponent<engine::BoxCollider>());
    EXPECT_FALSE(s.ButtonShown());

    s.WalkInto(*m);
    EXPECT_TRUE(m->isRegisteredToGM);
    EXPECT_EQ(s.manager->currentMachine, m);
    EXPECT_TRUE(s.ButtonShown());
    EXPECT_EQ(s.unlockPicture->sprite, m->spr_Objective);
    // The full length of the bar is the machine's count, although unlocking already happens 0.2
    // below it.
    EXPECT_EQ(s.bar->maxValue, 3.f);
    EXPECT_FALSE(s.BarShown()) << "the bar appears only with the first step";

    s.WalkPlayer(MachineScene::kOutside);
    EXPECT_FALSE(m->isRegisteredToGM);
    EXPECT_EQ(s.manager->currentMachine, nullptr);
    EXPECT_FALSE(s.ButtonShown());
    EXPECT_FALSE(s.BarShown());
    EXPECT_EQ(s.bar->value(), 0.f);
    EXPECT_TRUE(s.FirstPerson());

    // Something else walking in is no player.
    GameObject* crate = GameObject::Create("Crate", false);
    // Same kind of body as the player but with another tag, so the tag is the reason it is
    // ignored.
    crate->tag = "Enemy";
    crate->transform().SetPosition({10.f, 0.f, 1.f});
    crate->AddComponent<engine::CharacterController>()->height = 1.f;
    crate->SetActive(true);
    // From x 10 to x 0 at z 1, which ends inside the volume.
    crate->GetComponent<engine::CharacterController>()->Move({-10.f, 0.f, 0.f});
    s.engine.RunFor(0.1);
    EXPECT_FALSE(m->isRegisteredToGM);
    EXPECT_FALSE(s.ButtonShown());
    EXPECT_TRUE(s.engine.log().Errors().empty());
}

TEST(ObjectiveMachine, BarFillsOneStepPerHeldFrameUntilCountLessTwoTenths) {
    // 32-bit sums of 0.05: 36 steps add up to just under 1.8, so count 2 needs a 37th.
    struct Case {
        int32_t count;
        int steps;
    };
    // The bar must reach count minus 0.2 in steps of 0.05. For count 1 that is 0.8, or 16 steps;
    // for count 5 it is 4.8, or 96 steps.
    for (const Case c : {Case{1, 16}, Case{2, 37}, Case{5, 96}}) {
        SCOPED_TRACE("count " + std::to_string(c.count));
        MachineScene s;
        MachineSettings settings;
        settings.count = c.count;
        ObjectiveMachine* m = s.AddMachine("Machine", kMachineA, settings);
        s.WalkInto(*m);

        // Stops one step short to show that the machine is still locked. The single engine step
        // further down then supplies the missing one, the button being still held.
        s.HoldFor(c.steps - 1);
        EXPECT_FALSE(m->isUnLocked);
        EXPECT_TRUE(s.BarShown());
        // The tolerance allows for rounding that builds up over as many as 95 additions.
        EXPECT_NEAR(s.bar->value(), 0.05f * float(c.steps - 1), 1e-4f);
        EXPECT_TRUE(s.hold->isPressed);

        s.engine.Step();
        EXPECT_TRUE(m->isUnLocked);
        EXPECT_FALSE(s.hold->isPressed) << "the manager lets go of the button";
        EXPECT_FALSE(s.BarShown());
        EXPECT_EQ(s.bar->value(), 0.f);
        EXPECT_FALSE(s.ButtonShown());
        // With the collider off, the player standing there no longer triggers the machine.
        EXPECT_FALSE(m->myCollider->enabled);
        EXPECT_FALSE(s.manager->isSecurityMachineInit);
    }
}

TEST(ObjectiveMachine, ReleasingHaltsTheBarAndKeepsTheCutInUntilPressedAgain) {
    MachineScene s;
    ObjectiveMachine* m = s.AddMachine("Machine", kMachineA);
    auto* sound = m->GetComponent<engine::AudioSource>();
    s.WalkInto(*m);

    s.HoldFor(5);
    EXPECT_TRUE(sound->enabled) << "the machine sounds while it is hacked";
    s.Release();
    // Twenty frames with the button released would be more than enough to finish, so a bar still
    // at 0.25 shows that progress needs the press.
    s.engine.RunFrames(20);
    EXPECT_NEAR(s.bar->value(), 0.25f, 1e-5f);
    EXPECT_TRUE(s.CutIn()) << "the first-person player stays off while the button is released";
    EXPECT_FALSE(m->isUnLocked);

    // The earlier progress is kept: 0.25 is already on the bar, so 11 more steps reach 0.8.
    EXPECT_EQ(s.HoldUntil([&] { return m->isUnLocked; }), 11) << "5 + 11 = 16 steps in all";
    EXPECT_FALSE(sound->enabled) << "the sound stops when the machine unlocks";
}

TEST(ObjectiveMachine, ThirdPersonCutInRunsFromTheFirstStepUntilTheMachineFinishes) {
    MachineScene s;
    MachineSettings settings;
    settings.isObjectiveMachine = true;
    settings.objectiveIndex = 2;
    settings.animOffset = 3.f;
    ObjectiveMachine* m = s.AddMachine("Machine", kMachineA, settings);
    // Starting with the controls off separates two effects: the cut-in must not touch them, while
    // the finish must switch them on.
    s.controls->SetActive(false); // the cut-in leaves the controls as they are
    s.WalkInto(*m);
    ASSERT_TRUE(s.FirstPerson());

    s.HoldFor(1);
    EXPECT_TRUE(s.CutIn());
    EXPECT_FALSE(s.controls->activeSelf());
    EXPECT_TRUE(
        engine::ApproxEqual(s.figure->transform().position(), m->thirdPersonPos->position()));
    EXPECT_TRUE(
        engine::ApproxEqual(s.figure->transform().rotation(), m->thirdPersonPos->rotation()));
    EXPECT_TRUE(engine::ApproxEqual(s.figureCam->transform().position(), m->cameraPos->position()));
    EXPECT_TRUE(engine::ApproxEqual(s.figureCam->transform().rotation(), m->cameraPos->rotation()));
    EXPECT_EQ(s.FigureState(), 3.f);
    EXPECT_FALSE(s.Objective(1));

    // The first step was taken above, so these 15 complete the 16 that fill the bar.
    s.HoldFor(15);
    // The machine finishes after the bar is full, so one more frame passes before the results are
    // read.
    s.engine.Step();
    EXPECT_EQ(s.FigureState(), 0.f);
    EXPECT_TRUE(s.FirstPerson());
    EXPECT_TRUE(s.controls->activeSelf());
    EXPECT_TRUE(s.Objective(1)) << "objective 2 is list position 1";
    EXPECT_TRUE(s.BannerShown());
    EXPECT_FALSE(MachineScene::Child(m->gameObject(), "Lamp")->activeSelf());
    EXPECT_FALSE(m->gameObject().activeSelf()) << "a plain machine goes away when done";
    EXPECT_FALSE(m->enabled);
    EXPECT_EQ(s.manager->currentMachine, nullptr);
    EXPECT_TRUE(s.engine.log().Errors().empty());
}

TEST(ObjectiveMachine, PrerequisiteRefusesUntilItsObjectiveIsComplete) {
    MachineScene s;
    MachineSettings settings;
    settings.isObjectivesToComplete = true;
    settings.completedObjectIndex = 3;
    ObjectiveMachine* m = s.AddMachine("Machine", kMachineA, settings);
    s.WalkInto(*m);

    // Nearly twice the 16 frames a machine of count 1 needs, so the empty bar comes from the
    // refusal and not from too short a press.
    s.HoldFor(30);
    EXPECT_TRUE(s.manager->avein);
    EXPECT_EQ(s.bar->value(), 0.f);
    EXPECT_FALSE(s.BarShown());
    EXPECT_TRUE(s.FirstPerson()) << "no cut-in while refused";
    s.Release();

    // Completed directly on the manager. The refusal flag is not cleared here but by the next held
    // frame, which tests the prerequisite again and already counts as the first step.
    s.manager->CompleteObjective(3);
    s.HoldFor(1);
    EXPECT_FALSE(s.manager->avein);
    EXPECT_TRUE(s.CutIn());
    EXPECT_NEAR(s.bar->value(), 0.05f, 1e-6f);
    // One step is already on the bar, so 15 remain of the 16.
    EXPECT_EQ(s.HoldUntil([&] { return m->isUnLocked; }), 15);
}

TEST(ObjectiveMachine, PrerequisiteOutsideTheListLetsGoOfTheButtonAfterOneError) {
    MachineScene s;
    MachineSettings settings;
    settings.isObjectivesToComplete = true;
    settings.completedObjectIndex = 7; // the manager has three objectives
    ObjectiveMachine* m = s.AddMachine("Machine", kMachineA, settings);
    s.WalkInto(*m);
    s.HoldFor(30);
    // The failed lookup also releases the button, so the other held frames do not try again. If
    // the press survived the error, the log would grow with each frame.
    EXPECT_EQ(s.engine.log().Errors().size(), 1u) << "one error for the press, not per frame";
    EXPECT_FALSE(s.hold->isPressed);
    EXPECT_EQ(s.bar->value(), 0.f);
    EXPECT_TRUE(s.FirstPerson());
    EXPECT_FALSE(m->isUnLocked);
    s.HoldFor(5); // pressed again: tried again, once
    EXPECT_EQ(s.engine.log().Errors().size(), 2u);
}

TEST(ObjectiveMachine, RefusalAtOneMachineDoesNotBlockAnotherWithoutPrerequisite) {
    MachineScene s;
    MachineSettings guarded;
    guarded.isObjectivesToComplete = true;
    guarded.completedObjectIndex = 1;
    ObjectiveMachine* a = s.AddMachine("Guarded", kMachineA, guarded);
    ObjectiveMachine* b = s.AddMachine("Plain", kMachineB);
    s.WalkInto(*a);
    s.HoldFor(3);
    s.Release();
    // The flag belongs to the manager and outlives the release, so it is still set when the player
    // reaches the second machine.
    ASSERT_TRUE(s.manager->avein);

    s.WalkInto(*b);
    EXPECT_EQ(s.manager->currentMachine, b);
    // The full 16 frames and no more: the flag left by the first machine costs the second one
    // nothing.
    EXPECT_EQ(s.HoldUntil([&] { return b->isUnLocked; }), 16);
    EXPECT_FALSE(a->isUnLocked);
}

TEST(ObjectiveMachine, DoorMachineCompletesItsObjectiveWhenTheFirstLeafArrives) {
    MachineScene s;
    MachineSettings settings;
    settings.isDoor = true;
    settings.isObjectiveMachine = true;
    settings.objectiveIndex = 1;
    settings.speed = 2.f;
    ObjectiveMachine* m = s.AddMachine("DoorMachine", kMachineA, settings);
    // The machine's saver registers its record when it starts.
    m->gameObject().AddComponent<ObjectsSaver>()->key = "door_1";
    s.WalkInto(*m);

    // Unlocking and finishing are separate for a door. The full bar only starts the leaves moving;
    // objective, banner and return to first person wait for the first leaf to arrive.
    s.HoldFor(16); // the bar is full
    ASSERT_TRUE(m->isUnLocked);
    EXPECT_TRUE(m->isMoving);
    EXPECT_FALSE(s.Objective(0)) << "not when the bar fills";
    EXPECT_TRUE(s.CutIn()) << "the cut-in camera watches the doors open";

    s.engine.RunFor(0.5); // 2 units per second for half a second
    EXPECT_TRUE(m->movingObjects[0].movingObject->GetComponent<engine::AudioSource>()->enabled);
    // Both leaves move at 2 units per second, so after half a second each is 1 unit from the
    // origin, in opposite directions.
    EXPECT_NEAR(LeafPosition(*m, 0).x, 1.f, 0.05f);
    EXPECT_NEAR(LeafPosition(*m, 1).x, -1.f, 0.05f);
    EXPECT_FALSE(s.Objective(0));
    EXPECT_TRUE(s.CutIn());
    EXPECT_FALSE(s.manager->objData[0].destroy);

    // The first leaf has 2 units to go and needs 1 s in all, half of which has passed, so a limit
    // of 1 s is ample.
    ASSERT_TRUE(s.engine.RunUntil([&] { return !m->enabled; }, 1.0));
    EXPECT_LT(engine::Distance(LeafPosition(*m, 0), kLeafTargets[0]), 0.01f);
    // The second leaf needs 1.5 s for its 3 units. When the first arrives after 1 s it is about 1
    // unit short, well above the 0.5 asked for.
    EXPECT_GT(engine::Distance(LeafPosition(*m, 1), kLeafTargets[1]), 0.5f)
        << "the second leaf was still on its way";
    EXPECT_TRUE(s.Objective(0));
    EXPECT_TRUE(s.BannerShown());
    EXPECT_TRUE(s.FirstPerson());
    // Both leaves are switched off at the end, including the one that had not reached its target.
    for (const auto& leaf : m->movingObjects)
        EXPECT_FALSE(leaf.movingObject->activeSelf());
    EXPECT_FALSE(MachineScene::Child(m->gameObject(), "Lamp")->activeSelf());
    EXPECT_TRUE(m->gameObject().activeSelf()) << "a door machine stays where it is";
    EXPECT_EQ(s.manager->currentMachine, nullptr);
    // The record was still unmarked while the leaves moved, so it changes with the finish and not
    // with the unlocking.
    EXPECT_TRUE(s.manager->objData[0].destroy) << "a later save records the machine as done";
    EXPECT_TRUE(s.engine.log().Errors().empty());
}

TEST(ObjectiveMachine, OnlyAnOpenedDoorMachineWakesItsEnemyArea) {
    struct Case {
        bool door;
        bool wakes;
    };
    // Both cases ask for enemy area 1; what differs is whether the machine is a door, so the spawn
    // setting alone must not wake anyone.
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.door ? "door" : "plain");
        MachineScene s;
        MachineSettings settings;
        settings.isDoor = c.door;
        settings.isSpawnEnemy = true;
        settings.spawnerIndex = 1;
        ObjectiveMachine* m = s.AddMachine("Machine", kMachineA, settings);
        s.WalkInto(*m);
        s.HoldFor(16);
        // Two seconds cover the door's slide of 1 s, and the plain machine finishes sooner.
        ASSERT_TRUE(s.engine.RunUntil([&] { return !m->enabled; }, 2.0));
        // The activation pass wakes the area's NPCs half a second apart.
        EXPECT_EQ(s.npcs[2]->activeSelf(), c.wakes);
        s.engine.RunFor(0.6);
        EXPECT_EQ(s.npcs[3]->activeSelf(), c.wakes);
        EXPECT_FALSE(s.npcs[0]->activeSelf()) << "the other area sleeps";
        EXPECT_FALSE(s.npcs[1]->activeSelf());
    }
}

TEST(ObjectiveMachine, AFailingFinishLogsOnceAndLeavesTheMachineFinishedAndSwitchedOff) {
    struct Case {
        const char* name;
        bool door;
        int32_t objectiveIndex;
        int32_t spawnerIndex; // the fixture has two enemy areas
        bool leafMissing;
        bool objectiveCompleted; // objective 2 ends complete
        bool areaWakes;          // enemy area 1 wakes
    };
    // The expectations fix the order of the finish: objective, then enemy area, then hiding the
    // leaves. A bad area index leaves the objective completed, a bad objective index also keeps
    // the area asleep, and a missing leaf is met after both have been done. A failing step ends
    // the rest of that sequence but not the clean-up.
    const Case cases[] = {
        {"door waking an area outside the list", true, 2, 5, false, true, false},
        {"door completing an objective outside the list", true, 9, 1, false, false, false},
        {"door with a leaf gone from the scene", true, 2, 1, true, true, true},
        {"plain machine completing an objective outside the list", false, 9, 1, false, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MachineScene s;
        MachineSettings settings;
        settings.isDoor = c.door;
        settings.isObjectiveMachine = true;
        settings.objectiveIndex = c.objectiveIndex;
        settings.isSpawnEnemy = c.door;
        settings.spawnerIndex = c.spawnerIndex;
        ObjectiveMachine* m = s.AddMachine("Machine", kMachineA, settings);
        m->gameObject().AddComponent<ObjectsSaver>()->key = "machine_1";
        // Just the second leaf is taken away; the first still arrives and so brings the door to
        // its finish.
        if (c.leafMissing) m->movingObjects[1].movingObject = nullptr;
        s.WalkInto(*m);
        ASSERT_EQ(s.HoldUntil([&] { return m->isUnLocked; }), 16);

        // The slide takes 1 s, which leaves about another second in which an error repeated per
        // frame would show up in the count.
        s.engine.RunFor(2.0);
        EXPECT_EQ(s.engine.log().Errors().size(), 1u) << "logged once, not once a frame";
        EXPECT_FALSE(m->enabled);
        // The usual outcome holds after a failure too: a door stays active and a plain machine is
        // switched off.
        EXPECT_EQ(m->gameObject().activeSelf(), c.door);
        EXPECT_EQ(s.Objective(1), c.objectiveCompleted);
        EXPECT_EQ(s.BannerShown(), c.objectiveCompleted);
        EXPECT_TRUE(s.FirstPerson()) << "the player is not left in the cut-in";
        EXPECT_EQ(s.manager->currentMachine, nullptr);
        EXPECT_FALSE(s.ButtonShown());
        EXPECT_TRUE(s.manager->objData.at(0).destroy) << "a later save records it as done";
        EXPECT_FALSE(s.npcs[0]->activeSelf());
        EXPECT_EQ(s.npcs[2]->activeSelf(), c.areaWakes);
    }
}

TEST(ObjectiveMachine, UnlockedMachineDoesNotRegisterAgain) {
    MachineScene s;
    MachineSettings door;
    door.isDoor = true;
    ObjectiveMachine* opened = s.AddMachine("Opened", kMachineA, door);
    ObjectiveMachine* marked = s.AddMachine("Marked", kMachineB, door);
    s.WalkInto(*opened);
    s.HoldFor(16);
    ASSERT_TRUE(s.engine.RunUntil([&] { return !opened->enabled; }, 2.0));

    // Out and back in at the opened machine, then in at one marked unlocked beforehand.
    marked->SetSecurityMachineStatus(true);
    ASSERT_TRUE(marked->IsSecurityUnlocked());
    for (ObjectiveMachine* m : {opened, marked}) {
        SCOPED_TRACE(m->gameObject().name);
        // The player still stands in the opened machine's volume, so going out first makes the
        // next walk a real entry.
        s.WalkPlayer(MachineScene::kOutside);
        s.WalkInto(*m);
        EXPECT_EQ(s.manager->currentMachine, nullptr);
        EXPECT_FALSE(s.ButtonShown());
    }
    EXPECT_FALSE(marked->isRegisteredToGM);
}

TEST(ObjectiveMachine, LoadedGameFinishesTheMachineAtOnceWithoutBannerOrCutIn) {
    MachineScene s;
    MachineSettings settings;
    settings.isDoor = true;
    settings.isObjectiveMachine = true;
    settings.objectiveIndex = 3;
    ObjectiveMachine* m = s.AddMachine("DoorMachine", kMachineA, settings);
    s.engine.Step();

    // Called directly, with no player in the volume and no button held, so the usual route through
    // registration and the bar is skipped.
    m->UnlockSecurityMachine(nullptr);
    s.engine.Step();
    EXPECT_TRUE(m->isUnLocked);
    // Objective 3, at list position 2. It is completed here without raising the banner that a
    // completion in play shows.
    EXPECT_TRUE(s.Objective(2));
    EXPECT_FALSE(s.BannerShown());
    for (const auto& leaf : m->movingObjects)
        EXPECT_FALSE(leaf.movingObject->activeSelf());
    EXPECT_FALSE(MachineScene::Child(m->gameObject(), "Lamp")->activeSelf());
    // Differs from a door opened in play, whose object stays active after the finish.
    EXPECT_FALSE(m->gameObject().activeSelf());
    EXPECT_FALSE(m->enabled);
    EXPECT_TRUE(s.FirstPerson());
    EXPECT_FALSE(s.ButtonShown());
    EXPECT_TRUE(s.engine.log().Errors().empty());
}

TEST(ObjectiveMachine, MachineWithoutSoundUnlocksSilently) {
    MachineScene s;
    MachineSettings settings;
    // Leaves the audio source off the machine's object altogether, so the machine has to cope with
    // finding none.
    settings.withSound = false;
    ObjectiveMachine* m = s.AddMachine("Quiet", kMachineA, settings);
    s.WalkInto(*m);
    // The same 16 frames as a machine with sound; the missing source must not delay or stop the
    // unlocking.
    EXPECT_EQ(s.HoldUntil([&] { return m->isUnLocked; }), 16);
    s.engine.Step();
    EXPECT_FALSE(m->enabled);
    EXPECT_TRUE(s.FirstPerson());
    EXPECT_TRUE(s.engine.log().Errors().empty());
}

TEST(ObjectiveMachine, ScenesReachTheMachineAndTheButtonByName) {
    // A registry of its own and not the global one, so the lookups below can succeed only through
    // this registration call.
    engine::Registry registry;
    RegisterSecurityMachineComponents(registry);
    MachineScene s;
    ObjectiveMachine* m = s.AddMachine("Machine", kMachineA);
    ASSERT_NE(registry.Find("ObjectiveMachine"), nullptr);
    ASSERT_NE(registry.Find("UnlockSecurityButton"), nullptr);
    EXPECT_NE(registry.Find("ObjectiveMachine")->factory, nullptr);

    // Called through the registry as a scene file's event would do it, with the value wrapped in
    // an Argument. SetPressed takes no value and is given an empty one.
    registry.FindMethod(*m, "SetSecurityMachineStatus")->call(*m, engine::Argument{true});
    EXPECT_TRUE(m->isUnLocked);
    registry.FindMethod(*s.hold, "SetPressed")->call(*s.hold, engine::Argument{});
    EXPECT_TRUE(s.hold->isPressed);
    registry.FindMethod(*s.hold, "SetIsPressed")->call(*s.hold, engine::Argument{false});
    EXPECT_FALSE(s.hold->isPressed);
}
