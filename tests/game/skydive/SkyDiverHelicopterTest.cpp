// SkyDiverHelicopter on its own: the flight legs, the rotors and the doors.
#include "game/skydive/SkyDiverHelicopter.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

using engine::GameObject;
using engine::Vector3;
using Heli = SkyDiver::SkyDiverHelicopter;

namespace {

// A private engine with a helicopter at the origin and its drop point, built anew for each test or
// loop pass. The engine member comes first, so it exists before the constructor body creates
// objects; the two pointers do not own what they point to.
struct HeliRig {
    engine::Engine engine;
    Heli* heli = nullptr;
    engine::Transform* drop = nullptr;

    // The target is assigned before the single step, so the helicopter's first frame already sees
    // it. The drop point's 90 degree yaw differs from the heading of a flight along z, which lets
    // a test tell the final pose from the flight heading.
    explicit HeliRig(Vector3 dropAt, double frameTime = 1.0 / 60.0) {
        engine.SetFrameTime(frameTime);
        drop = &GameObject::Create("Drop")->transform();
        drop->SetPosition(dropAt);
        drop->SetLocalRotation(engine::Euler(0.f, 90.f, 0.f));
        heli = GameObject::Create("Heli")->AddComponent<Heli>();
        heli->targetPostion = drop;
        engine.Step();
    }
    // Adds a child with an identity local rotation, so a test can read the turn of a rotor or door
    // as its angle from identity.
    engine::Transform& Part(const char* name) {
        auto& t = GameObject::Create(name)->transform();
        t.SetParent(&heli->transform(), false);
        return t;
    }
};

} // namespace

TEST(SkyDiverHelicopter, WaitsRisesHalfwayThenFliesToTheDropPoint) {
    HeliRig rig({0.f, 40.f, 60.f});
    Heli& h = *rig.heli;
    h.Fly();
    EXPECT_TRUE(engine::ApproxEqual(h.upPosition, Vector3{0.f, 20.f, 0.f}));
    // Just short of the 2.5 s wait, so the helicopter must not have stirred yet.
    rig.engine.RunFor(2.45);
    EXPECT_EQ(h.currentState, Heli::States::Idle);
    EXPECT_EQ(h.transform().position(), Vector3{0.f});
    ASSERT_TRUE(rig.engine.RunUntil([&] { return h.currentState == Heli::States::Target; }, 10.0));
    EXPECT_TRUE(engine::ApproxEqual(h.transform().position(), h.upPosition));
    // The heading is taken from the top of the climb, not from the start: (0, 40, 60) - (0, 20, 0)
    // = (0, 20, 60).
    EXPECT_TRUE(engine::ApproxEqual(h.lookRotation,
                                    engine::LookRotation(engine::Normalize(Vector3{0, 20, 60}))));
    // Turning toward the drop point on the way.
    rig.engine.RunFor(1.0);
    EXPECT_GT(engine::Angle(h.transform().rotation(), engine::Identity()), 1.f);
    ASSERT_TRUE(rig.engine.RunUntil([&] { return h.currentState == Heli::States::Jump; }, 20.0));
    // Compared exactly: arrival has to end on the drop point itself, in its rotation instead of
    // the flight heading.
    EXPECT_EQ(h.transform().position(), (Vector3{0.f, 40.f, 60.f}));
    EXPECT_TRUE(engine::ApproxEqual(h.transform().localRotation(), engine::Euler(0.f, 90.f, 0.f)));
    EXPECT_FALSE(h.isWingsRotate);
}

// Half of a zero height difference puts upPosition at the start, so the Fly leg ends in one step
// without moving.
TEST(SkyDiverHelicopter, ADropPointAtTheSameHeightSkipsTheClimb) {
    HeliRig rig({30.f, 0.f, 0.f});
    Heli& h = *rig.heli;
    h.Fly();
    ASSERT_TRUE(rig.engine.RunUntil([&] { return h.currentState == Heli::States::Fly; }, 3.0));
    rig.engine.Step();
    EXPECT_EQ(h.currentState, Heli::States::Target);
    EXPECT_EQ(h.transform().position(), Vector3{0.f});
}

// Ten frames cover 10 x 6 x 0.02 = 1.2 m at either frame rate. The drop point is level, so all
// travel is along z, and 100 m away, so the helicopter cannot arrive while it is measured.
TEST(SkyDiverHelicopter, FlightCoversSpeedTimesTheFixedStepPerFrame) {
    for (double frame : {1.0 / 30.0, 1.0 / 60.0}) {
        HeliRig rig({0.f, 0.f, 100.f}, frame);
        Heli& h = *rig.heli;
        h.speed = 6.f;
        h.Fly();
        ASSERT_TRUE(
            rig.engine.RunUntil([&] { return h.currentState == Heli::States::Target; }, 4.0));
        const float z = h.transform().position().z;
        rig.engine.RunFrames(10);
        EXPECT_NEAR(h.transform().position().z - z, 10 * 6.f * 0.02f, 1e-3f) << frame;
    }
}

// 600 degrees a second is 10 a frame at 60 frames a second: 30 after three frames, then 40 and no
// more after the stop. The wing without a transform must be passed over.
TEST(SkyDiverHelicopter, RotorsTurnEachFrameAndOnceMoreAfterTheStop) {
    HeliRig rig({0.f, 0.f, 0.f});
    Heli& h = *rig.heli;
    engine::Transform& rotor = rig.Part("Rotor");
    h.wings = {{"main", &rotor, {0.f, 600.f, 0.f}}, {"broken", nullptr, {0.f, 600.f, 0.f}}};
    h.WingsRotation(true);
    rig.engine.RunFrames(3); // 10 degrees a frame
    EXPECT_NEAR(engine::Angle(rotor.localRotation(), engine::Identity()), 30.f, 0.01f);
    h.WingsRotation(false);
    rig.engine.RunFrames(3);
    EXPECT_NEAR(engine::Angle(rotor.localRotation(), engine::Identity()), 40.f, 0.01f);
}

TEST(SkyDiverHelicopter, DoorsSwingToTheirAnglesComparedAsRotations) {
    HeliRig rig({0.f, 0.f, 0.f});
    Heli& h = *rig.heli;
    engine::Transform& door = rig.Part("Door");
    // A door without a transform is passed over and does not advance the progress.
    h.doors = {{"gone", nullptr, {0, 90, 0}, {0, 0, 0}}, {"left", &door, {0, -90, 0}, {0, 0, 0}}};
    h.OpenDoor(true);
    EXPECT_TRUE(h.isOpen);
    rig.engine.RunFor(1.0);
    // Progress grows by 6 a second for the one real door; counting the missing one too would give
    // about 12. The tolerance is just over one frame's 0.1.
    EXPECT_NEAR(h.tempDoorSpeed, 6.f, 0.11f);
    EXPECT_FALSE(h.isDone);
    // 20 / 6 s to swing; -90 reads back as 270 and still counts as arrived.
    ASSERT_TRUE(rig.engine.RunUntil([&] { return h.isDone; }, 3.0));
    EXPECT_NEAR(engine::Time::time(), 20.f / 6.f, 0.05f);
    EXPECT_NEAR(door.localEulerAngles().y, 270.f, 1e-3f);
    // The new order has to clear isDone, or the wait below would end with the door still open.
    h.OpenDoor(false);
    ASSERT_TRUE(rig.engine.RunUntil([&] { return h.isDone; }, 4.0));
    EXPECT_TRUE(engine::ApproxEqual(door.localRotation(), engine::Identity()));
}

TEST(SkyDiverHelicopter, DoorAnimatorOptionOnlySetsItsParameter) {
    HeliRig rig({0.f, 0.f, 0.f});
    Heli& h = *rig.heli;
    auto* animator = h.gameObject().AddComponent<engine::Animator>();
    auto controller = std::make_unique<engine::AnimatorController>();
    controller->AddBool("IsOpen", false);
    animator->runtimeAnimatorController = controller.get();
    animator->Rebind();
    engine::Transform& door = rig.Part("Door");
    h.doors = {{"left", &door, {0, -90, 0}, {0, 0, 0}}};
    h.isDoorAnimator = true;
    h.doorAnimator = animator;
    h.OpenDoor(true);
    EXPECT_TRUE(animator->GetBool("IsOpen"));
    // Longer than the 20 / 6 s a swing takes without the animator, so an unmoved door shows that
    // the code left it alone. isDone stays false in this mode and cannot signal that the doors are
    // open.
    rig.engine.RunFor(4.0);
    EXPECT_FALSE(h.isDone);
    EXPECT_EQ(h.tempDoorSpeed, 0.f);
    EXPECT_TRUE(engine::ApproxEqual(door.localRotation(), engine::Identity()));
}
