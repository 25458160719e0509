// The hold-to-unlock button: a finger on its touch button presses and lifting it releases;
// hiding the button lets go of it, so the next machine needs a new press.
#include "game/mission/UnlockSecurityButton.h"

#include <gtest/gtest.h>
#include "engine/input/InputDevice.h"
#include "kits/touch/TouchButton.h"
#include "tests/game/mission/ObjectiveMachineFixture.h"

using namespace machine_test;

TEST(UnlockSecurityButton, FingerOnTheTouchButtonHoldsItAndLiftingReleases) {
    MachineScene s;
    auto* touch = s.unlockButton->gameObject().AddComponent<touchkit::TouchButton>();
    touch->center = {1000.f, 500.f};
    touch->radius = 50.f;
    ObjectiveMachine* m = s.AddMachine("Machine", {0.f, 0.f, 0.f});
    auto* sound = m->GetComponent<engine::AudioSource>();
    s.WalkInto(*m);

    engine::InputDevice::BeginTouch(1, {1010.f, 490.f});
    s.engine.RunFrames(4);
    EXPECT_TRUE(s.hold->isPressed);
    EXPECT_TRUE(sound->enabled);
    EXPECT_NEAR(s.bar->value(), 0.2f, 1e-5f) << "one step in each frame the finger is down";

    engine::InputDevice::EndTouch(1);
    s.engine.RunFrames(5);
    EXPECT_FALSE(s.hold->isPressed);
    EXPECT_NEAR(s.bar->value(), 0.2f, 1e-5f);

    engine::InputDevice::BeginTouch(2, {990.f, 510.f});
    ASSERT_TRUE(s.engine.RunUntil([&] { return m->isUnLocked; }, 1.0));
    EXPECT_FALSE(s.hold->isPressed);
    engine::InputDevice::EndTouch(2);
}

TEST(UnlockSecurityButton, HiddenButtonLetsGoSoTheNextMachineWaitsForANewPress) {
    MachineScene s;
    MachineSettings guarded;
    guarded.isObjectivesToComplete = true;
    guarded.completedObjectIndex = 2;
    ObjectiveMachine* a = s.AddMachine("Guarded", {0.f, 0.f, 0.f}, guarded);
    ObjectiveMachine* b = s.AddMachine("Plain", {20.f, 0.f, 0.f});
    s.WalkInto(*a);
    s.hold->SetPressed(); // held while refused, then the player walks off
    s.engine.RunFrames(3);

    s.WalkInto(*b);
    EXPECT_FALSE(s.hold->isPressed);
    s.engine.RunFrames(10);
    EXPECT_EQ(s.bar->value(), 0.f);
    EXPECT_TRUE(s.FirstPerson());
    EXPECT_FALSE(b->isUnLocked);
}
