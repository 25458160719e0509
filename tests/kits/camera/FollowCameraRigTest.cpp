/*
 * Checks a camera rig that closes part of its gap to a target each frame, the part being speed
 * times frame time, capped at 1. Position and rotation have separate speeds. The fixture builds an
 * engine, a target and a rig aimed at it; the tests set speeds or offset, move the target, run
 * frames and compare transforms. The worked numbers assume frames of 1/60 s.
 */
#include "kits/camera/FollowCameraRig.h"

#include <gtest/gtest.h>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Instantiate.h"
#include "kits/camera/CameraRigComponents.h"

using namespace engine;
using camerarig::FollowCameraRig;

namespace {
// Member order matters: the engine must exist before any object is created, and target must be set
// before the rig's initialiser reads it.
struct Fixture {
    Engine engine;
    Transform* target = &GameObject::Create("FollowPoint")->transform();
    FollowCameraRig* rig = [this] {
        auto* r = GameObject::Create("Rig")->AddComponent<FollowCameraRig>();
        r->target = target;
        return r;
    }();
};
} // namespace

TEST(FollowCameraRig, GlidesAfterAMovingTargetAndSettlesOnIt) {
    Fixture f;
    f.rig->moveSpeed = 15.f; // a quarter of the gap per 1/60 s frame
    f.rig->turnSpeed = 30.f; // half of the turn per frame
    f.target->SetPosition({4.f, 0.f, 0.f});
    f.target->SetEulerAngles({0.f, 90.f, 0.f});

    // One frame covers 15/60 = 0.25 of the 4 unit gap, which is 1 unit, and 30/60 = 0.5 of the 90
    // degree turn, which is 45.
    f.engine.Step();
    EXPECT_TRUE(ApproxEqual(f.rig->transform().position(), Vector3{1.f, 0.f, 0.f}));
    EXPECT_NEAR(Angle(f.rig->transform().rotation(), f.target->rotation()), 45.f, 1e-2f);

    // Running at 5 units per second the target drags the rig behind at a steady lag:
    // gap = v dt (1 - k) / k with k = 0.25, i.e. 0.25 units.
    for (int frame = 0; frame < 120; ++frame) {
        // The target moves before the step, so the rig chases the new position. The 3 units left
        // from the first frame shrink by 0.75 a frame and are negligible after 120 frames, leaving
        // just the steady lag.
        f.target->Translate({0.f, 0.f, 5.f / 60.f}); // its forward is +x after the turn
        f.engine.Step();
    }
    const float lag = Distance(f.rig->transform().position(), f.target->position());
    EXPECT_NEAR(lag, 0.25f, 1e-3f);
    EXPECT_LT(f.rig->transform().position().x, f.target->position().x); // behind, not ahead

    f.engine.RunFor(1.0); // the target stops: the rig closes in
    EXPECT_LT(Distance(f.rig->transform().position(), f.target->position()), 1e-4f);
    EXPECT_TRUE(ApproxEqual(f.rig->transform().rotation(), f.target->rotation()));
}

TEST(FollowCameraRig, StaysPutWithoutSpeedTargetOrEnabledFlag) {
    struct Case {
        const char* name;
        float moveSpeed, turnSpeed;
        bool enabled, hasTarget;
        bool moves, turns;
    };
    // The two speeds act independently: zero stops only its own part, while a disabled rig or a
    // missing target stops both.
    const Case cases[] = {
        {"move speed 0", 0.f, 5.f, true, true, false, true},
        {"turn speed 0", 5.f, 0.f, true, true, true, false},
        {"disabled", 5.f, 5.f, false, true, false, false},
        {"no target", 5.f, 5.f, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        const Vector3 start{1.f, 2.f, 3.f};
        f.rig->transform().SetPosition(start);
        f.rig->moveSpeed = c.moveSpeed;
        f.rig->turnSpeed = c.turnSpeed;
        f.rig->enabled = c.enabled;
        if (!c.hasTarget) f.rig->target = nullptr;
        f.target->SetPosition({10.f, 0.f, 0.f});
        f.target->SetEulerAngles({0.f, 120.f, 0.f});
        f.engine.RunFor(0.5);
        // This asks only whether the rig moved at all, not whether it arrived; half a second at
        // speed 5 leaves it short of the target.
        EXPECT_EQ(!ApproxEqual(f.rig->transform().position(), start), c.moves);
        EXPECT_EQ(!ApproxEqual(f.rig->transform().rotation(), Identity()), c.turns);
    }
}

TEST(FollowCameraRig, OffsetTurnsWithTheTargetAndAGoneTargetLeavesTheRigStill) {
    Fixture f;
    // 1000/60 is about 16.7; without the cap the rig would overshoot far past the point.
    f.rig->moveSpeed = 1000.f; // factor clamped at 1: lands on the point each frame
    f.rig->offset = {0.f, 2.f, -5.f};
    f.target->SetPosition({3.f, 0.f, 0.f});
    f.target->SetEulerAngles({0.f, 90.f, 0.f}); // facing +x: "behind" is -x
    f.engine.Step();
    // Turned 90 degrees about y, the offset's -5 along z becomes -5 along x, so x is 3 - 5 = -2,
    // and the height of 2 is unchanged.
    EXPECT_TRUE(ApproxEqual(f.rig->transform().position(), Vector3{-2.f, 2.f, 0.f}));

    // Once its object is destroyed, target must read as null, and the rig must keep its last place
    // without logging an error.
    Destroy(&f.target->gameObject());
    f.engine.RunFrames(3);
    EXPECT_EQ(f.rig->target, nullptr);
    EXPECT_TRUE(ApproxEqual(f.rig->transform().position(), Vector3{-2.f, 2.f, 0.f}));
    EXPECT_TRUE(f.engine.log().Errors().empty());
}

TEST(FollowCameraRig, ACloneKeepsItsSettings) {
    camerarig::RegisterCameraRigComponents(Registry::Global());
    Fixture f;
    f.rig->moveSpeed = 15.f;
    f.rig->turnSpeed = 30.f;
    f.rig->offset = {0.f, 1.f, -2.f};
    auto* copy = Instantiate(f.rig);
    // The target lies outside the cloned object, so the copy must follow the same one and not a
    // duplicate.
    EXPECT_EQ(copy->target, f.target);
    EXPECT_EQ(copy->moveSpeed, 15.f);
    EXPECT_EQ(copy->turnSpeed, 30.f);
    EXPECT_EQ(copy->offset, (Vector3{0.f, 1.f, -2.f}));
}
