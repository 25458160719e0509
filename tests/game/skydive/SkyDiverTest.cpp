// SkyDiver in the sky-dive level: the jump, free fall, canopy, steering, camera work, landing and
// hand-over, each checked on the level's own objects with real physics, navigation and the rig.
#include "game/skydive/SkyDiver.h"

#include <gtest/gtest.h>

#include <cmath>
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/input/InputDevice.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "kits/camera/FollowCameraRig.h"
#include "kits/touch/Joystick.h"
#include "game/skydive/GroundTarget.h"
#include "tests/game/skydive/SkyDiveSceneFixture.h"

using namespace skydivetest;
using engine::InputDevice;
using engine::Vector2;

namespace {

constexpr int kGroundLayer = 8; // the level's ground and obstacles

class SkyDiverInLevel : public SkyDiveScene {
protected:
    // The OnlyDive opening, the jump, and free fall.
    void JumpFromTheDoor() {
        Load([this] { Diver().gamePlayeType = SkyDiver::GamePlayType::OnlyDive; });
        ASSERT_TRUE(Tap("SkyDiveControls/JumpButton"));
        ASSERT_TRUE(RunUntil([&] { return Diver().currentState == States::FreeFall; }, 1.0));
    }

    // Under the open canopy at `position`, level and facing `yaw`, at rest, without drag (so that
    // velocity changes show the pushes), the glide and the canopy ramp over.
    void UnderCanopyAt(const Vector3& position, float yaw = 0.f) {
        JumpFromTheDoor();
        ASSERT_TRUE(Tap("SkyDiveControls/ParachuteButton"));
        engine.RunFor(1.2);
        Place(position, yaw);
    }
    void Place(const Vector3& position, float yaw = 0.f) {
        auto& d = Diver();
        d.rb->drag = 0.f;
        d.transform().SetPositionAndRotation(position, engine::Euler(0.f, yaw, 0.f));
        d.rb->SetVelocity(Vector3{0.f});
        d.rb->SetAngularVelocity(Vector3{0.f});
        d.isFocusOn = false;
    }

    // Velocity change over `seconds` at 50 frames a second: one physics step per frame, so a
    // push applied every frame shows as force / mass per second.
    Vector3 VelocityChange(double seconds) {
        engine.SetFrameTime(0.02);
        const Vector3 before = Diver().rb->velocity();
        engine.RunFor(seconds);
        return Diver().rb->velocity() - before;
    }

    // A drag-free fall from the door onto the ground without opening the canopy.
    void FallToTheGround() {
        JumpFromTheDoor();
        Place({-20.f, 6.f, 60.f});
        ASSERT_TRUE(RunUntil([&] { return Diver().currentState == States::Land; }, 10.0));
    }
};

} // namespace

TEST_F(SkyDiverInLevel, JumpWaitsPushesOnceAndFallsFree) {
    Load([this] { Diver().gamePlayeType = SkyDiver::GamePlayType::OnlyDive; });
    engine.SetFrameTime(0.02);
    auto& d = Diver();
    const Vector3 forward = d.transform().forward();
    const float tapped = engine::Time::time();
    ASSERT_TRUE(Tap("SkyDiveControls/JumpButton"));
    // The Hang step runs at once: free fall view, turn speed, jump pose.
    EXPECT_EQ(d.currentState, States::Jump);
    EXPECT_FALSE(d.rb->isKinematic);
    EXPECT_EQ(d.autoCam->target.get(), &At("SkyDiver/FreeFallView").transform());
    EXPECT_EQ(d.cameraFollowIndex, 1);
    EXPECT_EQ(d.autoCam->turnSpeed, 30.f);
    EXPECT_FALSE(d.autoCam->enabled);
    EXPECT_TRUE(d.anim->GetBool("Jump"));

    // Nothing moves him before the push 0.1 s later.
    ASSERT_TRUE(RunUntil([&] { return bool(d.autoCam->enabled); }, 0.5));
    EXPECT_NEAR(engine::Time::time() - tapped, 0.1f, 0.021f);
    EXPECT_EQ(d.rb->velocity(), Vector3{0.f});
    // One physics step of the push: 100 x jumpForce forward, 10 x jumpForce down, per unit mass,
    // for 0.02 s: 16 m/s out of the door and 1.6 m/s down (drag takes about 1 %).
    engine.Step();
    Vector3 v = d.rb->velocity();
    EXPECT_NEAR(engine::Dot(v, forward), 16.f, 0.25f);
    EXPECT_NEAR(v.y, -1.6f, 0.05f);
    engine.Step();
    EXPECT_LE(engine::Dot(d.rb->velocity(), forward), engine::Dot(v, forward)); // pushed once

    // Free fall 0.2 s after the push: rotation frozen, the fast ramp, the push downward.
    ASSERT_TRUE(RunUntil([&] { return d.currentState == States::FreeFall; }, 0.5));
    EXPECT_NEAR(engine::Time::time() - tapped, 0.3f, 0.021f);
    EXPECT_TRUE(d.isSpeedLerp);
    EXPECT_EQ(int(d.rb->constraints) & int(engine::RigidbodyConstraints::FreezeRotation),
              int(engine::RigidbodyConstraints::FreezeRotation));
    d.rb->drag = 0.f;
    const Vector3 dv = VelocityChange(1.0);
    EXPECT_NEAR(dv.y, -15.f, 0.4f);                    // freeFallExtraForce per unit mass
    EXPECT_NEAR(engine::Dot(dv, forward), 0.f, 0.05f); // no forward push before any steering
    EXPECT_TRUE(Active("SkyDiver/SpeedLines"));
    ExpectNoErrors();
}

TEST_F(SkyDiverInLevel, ParachuteButtonInFreeFallOpensTheCanopyHalfASecondLater) {
    JumpFromTheDoor();
    auto& d = Diver();
    At("SkyDiver/Canopy").transform().SetLocalScale({2.f, 1.f, 1.f});
    ASSERT_TRUE(Tap("SkyDiveControls/ParachuteButton"));
    EXPECT_EQ(d.currentState, States::Parachute);
    EXPECT_FALSE(d.anim->GetBool("Jump"));
    EXPECT_TRUE(Active("SkyDiveControls/UpDownSlider"));
    EXPECT_TRUE(Active("SkyDiveControls/Joystick"));
    engine.Step(); // the running routine takes the change on its next step
    EXPECT_EQ(d.currentState, States::ParachuteControl);
    EXPECT_EQ(d.cameraFollowIndex, 2);
    EXPECT_FALSE(d.autoCam->enabled); // the glide moves the rig
    EXPECT_TRUE(d.anim->GetBool("Parachute"));
    EXPECT_FALSE(Active("SkyDiver/SpeedLines"));
    const Vector3 rigBefore = d.autoCam->transform().position();
    const Vector3 canopyView = At("SkyDiver/CanopyView").transform().position();

    engine.RunFor(0.45);
    EXPECT_FALSE(Active("SkyDiver/Canopy"));
    EXPECT_FALSE(d.autoCam->enabled);
    EXPECT_LT(engine::Distance(d.autoCam->transform().position(),
                               At("SkyDiver/CanopyView").transform().position()),
              engine::Distance(rigBefore, canopyView)); // gliding toward the canopy view
    ASSERT_TRUE(RunUntil([&] { return Active("SkyDiver/Canopy"); }, 0.2));
    // The canopy grows uniformly from nothing to its configured width in 0.5 s; the slow ramp
    // follows the canopy view.
    engine::Transform& canopy = At("SkyDiver/Canopy").transform();
    EXPECT_LT(canopy.localScale().x, 0.2f);
    EXPECT_TRUE(d.autoCam->enabled);
    EXPECT_EQ(d.autoCam->target.get(), &At("SkyDiver/CanopyView").transform());
    EXPECT_LT(d.autoCam->moveSpeed, 0.2f);
    engine.RunFor(0.25);
    EXPECT_NEAR(canopy.localScale().x, 1.f, 0.1f);
    EXPECT_EQ(canopy.localScale().x, canopy.localScale().y);
    engine.RunFor(0.3);
    EXPECT_EQ(canopy.localScale(), (Vector3{2.f, 2.f, 2.f}));
    ExpectNoErrors();
}

TEST_F(SkyDiverInLevel, ParachuteButtonRightAfterThePushIsKept) {
    Load([this] { Diver().gamePlayeType = SkyDiver::GamePlayType::OnlyDive; });
    auto& d = Diver();
    ASSERT_TRUE(Tap("SkyDiveControls/JumpButton"));
    ASSERT_TRUE(RunUntil([&] { return bool(d.autoCam->enabled); }, 0.5)); // pushed
    engine.RunFor(0.05);
    ASSERT_TRUE(Tap("SkyDiveControls/ParachuteButton")); // hidden by its own tap
    engine.RunFor(0.3);
    EXPECT_EQ(d.currentState, States::ParachuteControl);
    ASSERT_TRUE(RunUntil([&] { return Active("SkyDiver/Canopy"); }, 1.0));
    ExpectNoErrors();
}

TEST_F(SkyDiverInLevel, ParachuteButtonWhileWaitingOnlyChangesTheState) {
    Load([this] { Diver().gamePlayeType = SkyDiver::GamePlayType::OnlyDive; });
    auto& d = Diver();
    ASSERT_EQ(d.currentState, States::Land);
    engine.Step(); // the routine has ended
    d.ParachuteButton();
    EXPECT_TRUE(Active("SkyDiveControls/UpDownSlider"));
    EXPECT_TRUE(Active("SkyDiveControls/Joystick"));
    engine.RunFor(0.5);
    EXPECT_EQ(d.currentState, States::Parachute); // no routine runs to take it up
    EXPECT_FALSE(Active("SkyDiver/Canopy"));
    ASSERT_TRUE(Tap("SkyDiveControls/JumpButton"));
    EXPECT_EQ(d.currentState, States::Jump);
    EXPECT_TRUE(RunUntil([&] { return d.currentState == States::FreeFall; }, 0.5));
    ExpectNoErrors();
}

TEST_F(SkyDiverInLevel, SteeringTiltsTurnsAndSetsTheForwardThrust) {
    UnderCanopyAt({0.f, 40.f, 40.f});
    auto& d = Diver();
    auto& stick = At<touchkit::Joystick>("SkyDiveControls/Joystick");
    const Vector2 c = stick.screenCenter();
    InputDevice::BeginTouch(1, c);
    engine.Step();
    struct Case {
        Vector2 stick; // offset in stick ranges
        float horizontalValue, pitch, roll;
    };
    // Pitch and roll settle at tiltAngle (10) degrees per unit of input.
    for (const Case& k : {Case{{0.f, 0.f}, 0.25f, 0.f, 0.f}, Case{{0.f, 1.f}, 1.f, 10.f, 0.f},
                          Case{{0.f, -1.f}, 0.f, -10.f, 0.f}}) {
        Place({0.f, 40.f, 40.f});
        InputDevice::MoveTouch(1, c + k.stick * stick.movementRange);
        engine.RunFor(6.0);
        EXPECT_FLOAT_EQ(d.yInput, k.stick.y);
        EXPECT_FLOAT_EQ(d.horizontalValue, k.horizontalValue);
        EXPECT_NEAR(engine::DeltaAngle(0.f, d.transform().eulerAngles().x), k.pitch, 0.3f);
        EXPECT_NEAR(engine::DeltaAngle(0.f, d.transform().eulerAngles().z), k.roll, 0.3f);
    }
    // A held sideways input keeps turning (about 20 x 1.3 = 26 degrees per second) while the
    // roll settles at the tilt angle; "X" follows the input.
    Place({0.f, 40.f, 40.f});
    InputDevice::MoveTouch(1, c + Vector2{1.f, 0.f} * stick.movementRange);
    engine.RunFor(5.0);
    float heading = d.transform().eulerAngles().y;
    engine.RunFor(1.0);
    EXPECT_NEAR(engine::DeltaAngle(heading, d.transform().eulerAngles().y), 26.f, 1.5f);
    EXPECT_NEAR(engine::DeltaAngle(0.f, d.transform().eulerAngles().z), 10.f, 0.5f);
    EXPECT_FLOAT_EQ(d.anim->GetFloat("X"), 1.f);
    InputDevice::EndTouch(1);

    // The same axes from the touch pad: a drag of 300 pixels a second reads half.
    ASSERT_TRUE(Tap("SkyDiveControls/SteeringChoice/Swipe"));
    EXPECT_FALSE(stick.gameObject().activeInHierarchy());
    engine.SetFrameTime(1.0 / 60.0);
    InputDevice::BeginTouch(2, {640.f, 360.f});
    engine.Step();
    InputDevice::MoveTouch(2, {645.f, 355.f});
    engine.Step(); // 5 pixels in a 1/60 s frame: the diver reads the drag this frame
    EXPECT_NEAR(d.xInput, 0.5f, 1e-3f);
    EXPECT_NEAR(d.yInput, -0.5f, 1e-3f);
    EXPECT_EQ(d.horizontalValue, 0.f);
    InputDevice::EndTouch(2);

    // And from the tilt control, calibrated to the attitude it is switched on in: a roll of
    // 16 degrees right (2 of dead zone, then half of the remaining 28 to full) reads 0.5.
    InputDevice::SetAcceleration({0.f, 0.f, -1.f});
    engine.Step();
    ASSERT_TRUE(Tap("SkyDiveControls/SteeringChoice/Tilt"));
    const float roll = 16.f * engine::kDeg2Rad;
    InputDevice::SetAcceleration({std::sin(roll), 0.f, -std::cos(roll)});
    engine.Step();
    EXPECT_NEAR(d.xInput, 0.5f, 1e-3f);
    EXPECT_EQ(d.yInput, 0.f);
    EXPECT_EQ(d.horizontalValue, 0.25f);
    InputDevice::SetAcceleration({0.f, 0.f, -1.f});
    ExpectNoErrors();
}

TEST_F(SkyDiverInLevel, DescentPushIsHalvedInFocusAndLiftsWhenNegative) {
    UnderCanopyAt({-30.f, 40.f, 70.f});
    auto& d = Diver();
    struct Case {
        float height, verticalSpeed, climb, rigSpeed;
    };
    for (const Case& k : {Case{40.f, 1.4f, -1.4f, 14.3f}, Case{4.f, 1.4f, -0.7f, 14.3f},
                          Case{40.f, -2.f, 2.f, 14.f}}) {
        SCOPED_TRACE(k.height);
        Place({-30.f, k.height, 70.f});
        d.verticalSpeed = k.verticalSpeed;
        engine.Step(); // the focus ray of this height
        const Vector3 dv = VelocityChange(1.0);
        EXPECT_NEAR(dv.y, k.climb, 0.05f);
        EXPECT_NEAR(dv.z, 1.25f, 0.05f); // neutral stick: 0.25 x 5 forward
        EXPECT_FALSE(d.rb->useGravity);
        if (!d.isSpeedLerp) {
            EXPECT_FLOAT_EQ(d.autoCam->moveSpeed, k.rigSpeed);
        }
    }
    ExpectNoErrors();
}

TEST_F(SkyDiverInLevel, ObstacleAheadTurnsGravityOnAndStopsTheThrust) {
    UnderCanopyAt({14.f, 2.f, 48.4f});
    auto& d = Diver();
    // A branch in front at head height only: the second ray, one unit up, finds it.
    GameObject* branch = GameObject::Create("Branch");
    branch->SetLayer(kGroundLayer);
    branch->transform().SetPosition({-30.f, 31.f, 70.8f});
    branch->AddComponent<engine::BoxCollider>()->size = {2.f, 0.5f, 0.5f};
    struct Case {
        Vector3 at;
    };
    for (const Case& k : {Case{{14.f, 2.f, 48.4f}}, Case{{-30.f, 30.f, 70.f}}}) {
        Place(k.at);
        engine.Step();
        EXPECT_TRUE(d.rb->useGravity);
        const Vector3 dv = VelocityChange(0.2);
        EXPECT_NEAR(dv.z, 0.f, 0.02f);
        EXPECT_LT(dv.y, -1.5f); // gravity, not the gentle descent
    }
    // Clear of the branch, gravity goes off again and the thrust returns.
    Place({-30.f, 30.f, 60.f});
    engine.Step();
    EXPECT_FALSE(d.rb->useGravity);
    ExpectNoErrors();
}

TEST_F(SkyDiverInLevel, CameraFollowsTheGroundIntoAndOutOfFocus) {
    UnderCanopyAt({-30.f, 20.f, 70.f});
    auto& d = Diver();
    d.rb->useGravity = false;
    Place({-30.f, 6.f, 70.f}); // within the focus distance of 8
    engine.Step();
    EXPECT_TRUE(d.isFocusOn);
    EXPECT_EQ(d.cameraFollowIndex, 3);
    EXPECT_EQ(d.autoCam->target.get(), &At("SkyDiver/CloseView").transform());
    EXPECT_TRUE(d.isSpeedLerp);
    // The ramp with multiplier 5 climbs from 0.1 to 15 in about 3 s.
    engine.RunFor(1.0);
    EXPECT_NEAR(d.autoCam->moveSpeed, 0.1f + 5.f, 0.2f);
    EXPECT_FALSE(Active("SkyDiver/SpeedLines")); // a ramp under the canopy shows no speed effect
    Place({-30.f, 20.f, 70.f});
    engine.Step();
    EXPECT_FALSE(d.isFocusOn);
    EXPECT_EQ(d.cameraFollowIndex, 2);
    EXPECT_EQ(d.autoCam->target.get(), &At("SkyDiver/CanopyView").transform());
    EXPECT_TRUE(engine.log().Contains("i am here"));
    engine.RunFor(3.2);
    EXPECT_FALSE(d.isSpeedLerp);
    EXPECT_FLOAT_EQ(d.autoCam->moveSpeed, 15.f - 0.7f);
    ExpectNoErrors();
}

TEST_F(SkyDiverInLevel, NoLandingIsDetectedBeforeTheGroundIsInFocus) {
    UnderCanopyAt({-30.f, 20.f, 70.f});
    auto& d = Diver();
    // Standing on the rocks (3 m high, an obstacle in the ground layers) with focus off and
    // the stored ground flag false: he is not taken to have landed.
    d.isOnGround = false;
    Place({-14.f, 3.05f, 44.f});
    d.isFocusOn = false;
    d.rb->useGravity = true;
    EXPECT_EQ(d.currentState, States::ParachuteControl);
    engine.Step();
    EXPECT_EQ(d.currentState, States::ParachuteControl); // this frame only brought focus
    EXPECT_TRUE(d.isFocusOn);
    engine.Step();
    EXPECT_EQ(d.currentState, States::Land);
    ExpectNoErrors();
}

TEST_F(SkyDiverInLevel, LandingInFocusShakesAndHandsOverAfterTheFade) {
    struct Case {
        const char* name;
        Vector3 at;
        bool isTargetCover;
        bool onTarget;
    };
    for (const Case& k : {Case{"on target, no cover", {0.f, 1.f, 30.f}, false, true},
                          Case{"off target, cover", {-25.f, 1.f, 60.f}, true, false}}) {
        SCOPED_TRACE(k.name);
        engine::SceneManager::LoadScene("SkyDive");
        UnderCanopyAt(k.at);
        auto& d = Diver();
        d.isTargetCover = k.isTargetCover;
        d.rb->useGravity = false;
        d.verticalSpeed = 6.f;
        ASSERT_TRUE(RunUntil([&] { return d.currentState == States::Land; }, 5.0));
        const float landed = engine::Time::time();
        EXPECT_EQ(d.isTargetSuccess, k.onTarget);
        EXPECT_TRUE(d.rb->useGravity);
        EXPECT_TRUE(d.anim->GetBool("Ground"));
        EXPECT_EQ(d.transform().parent(), nullptr);
        // The close view shakes by at most shakeAmount for shakeDuration.
        engine::Transform& close = At("SkyDiver/CloseView").transform();
        const Vector3 rest = d.originalPos;
        engine.Step();
        const Vector3 first = close.localPosition();
        engine.Step();
        EXPECT_NE(close.localPosition(), first);
        EXPECT_LE(engine::Distance(close.localPosition(), rest), 0.1f + 1e-5f);

        auto& fade = At<engine::Image>("ScreenFader");
        ASSERT_TRUE(RunUntil([&] { return fade.color.a > 0.f; }, 3.0));
        EXPECT_NEAR(engine::Time::time() - landed, 2.f, 0.05f);
        EXPECT_FALSE(d.agent->enabled); // no walk
        const Vector3 spot = d.transform().position();
        ASSERT_TRUE(RunUntil([&] { return Active("Player"); }, 2.0));
        EXPECT_NEAR(engine::Time::time() - landed, 3.f, 0.05f);
        EXPECT_TRUE(engine::ApproxEqual(At("Player").transform().position(), spot));
        ExpectNoErrors();
    }
}

TEST_F(SkyDiverInLevel, TouchdownInFreeFallStillEndsInTheHandOver) {
    FallToTheGround();
    auto& d = Diver();
    EXPECT_FALSE(d.isFocusOn);
    EXPECT_EQ(d.autoCam->target.get(), &At("SkyDiver/FreeFallView").transform());
    EXPECT_FALSE(Active("Helicopter"));
    EXPECT_FALSE(Active("SkyDiveControls/ParachuteButton"));
    // Tilted in the air or not, the player starts upright at the touchdown point.
    d.transform().SetRotation(engine::Euler(20.f, 75.f, -15.f));
    ASSERT_TRUE(RunUntil([&] { return Active("Player"); }, 3.5));
    const engine::Transform& player = At("Player").transform();
    EXPECT_NEAR(engine::Distance(player.position(), d.transform().position()), 0.f, 1e-4f);
    const Vector3 e = player.eulerAngles();
    EXPECT_NEAR(engine::DeltaAngle(0.f, e.x), 0.f, 1e-3f);
    EXPECT_NEAR(engine::DeltaAngle(0.f, e.z), 0.f, 1e-3f);
    EXPECT_NEAR(engine::DeltaAngle(e.y, d.transform().eulerAngles().y), 0.f, 1e-2f);
    EXPECT_FALSE(Active("SkyDiver"));
    EXPECT_FALSE(Active("SkyDiveControls"));
    ExpectNoErrors();
}

TEST_F(SkyDiverInLevel, CoverWalkWithoutCoverPointOrPathHandsOverWhereHeLanded) {
    struct Case {
        const char* name;
        bool removeCoverPoint; // else the cover point is moved off the nav mesh
        const char* logLine;
    };
    for (const Case& k : {Case{"no cover point", true, "SkyDiver: no cover point"},
                          Case{"no path", false, "SkyDiver: no path to the cover point"}}) {
        SCOPED_TRACE(k.name);
        engine::SceneManager::LoadScene("SkyDive");
        UnderCanopyAt({0.f, 1.f, 30.f});
        auto& d = Diver();
        if (k.removeCoverPoint)
            engine::Destroy(&At("World/LandingZone/CoverPoint"));
        else
            At("World/LandingZone/CoverPoint").transform().SetPosition({300.f, 50.f, 300.f});
        d.verticalSpeed = 6.f;
        ASSERT_TRUE(RunUntil([&] { return d.currentState == States::Land; }, 5.0));
        EXPECT_TRUE(d.isTargetSuccess);
        const Vector3 spot = d.transform().position();
        ASSERT_TRUE(RunUntil([&] { return Active("Player"); }, 5.0));
        EXPECT_TRUE(engine.log().Contains(k.logLine));
        EXPECT_LT(engine::Distance(At("Player").transform().position(), spot), 0.3f);
        ExpectNoErrors();
    }
}

TEST_F(SkyDiverInLevel, RigidbodyMissing) {
    Load([this] { Diver().gamePlayeType = SkyDiver::GamePlayType::OnlyDive; });
    auto& d = Diver();
    const Vector3 at = d.transform().position();
    engine::Destroy(d.rb.get());
    engine.Step();
    ASSERT_FALSE(d.rb);
    ASSERT_TRUE(Tap("SkyDiveControls/JumpButton"));
    EXPECT_TRUE(engine.log().Contains("Rigidbody missing"));
    EXPECT_EQ(d.currentState, States::Land);
    d.ParachuteButton();
    EXPECT_EQ(d.currentState, States::Land);
    engine.RunFor(1.0);
    EXPECT_TRUE(engine::ApproxEqual(d.transform().position(), at));
    ExpectNoErrors();
}

TEST_F(SkyDiverInLevel, ADiverNotIdleWaitsForTheJumpButton) {
    Load([this] { Diver().currentState = States::Land; });
    auto& d = Diver();
    engine.RunFor(1.0);
    EXPECT_EQ(d.currentState, States::Land);
    EXPECT_FALSE(d.agent->enabled);
    EXPECT_FALSE(Active("Player")); // the hand-over objects are off all the same
    ExpectNoErrors();
}
