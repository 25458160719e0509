// The sky-dive level played from its first frame to the first-person player at the landing spot,
// once per opening, through the scene's buttons and steering controls only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioWorld.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Time.h"
#include "engine/input/InputDevice.h"
#include "engine/input/KeyBindings.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "kits/camera/FollowCameraRig.h"
#include "kits/menu/ConfigStore.h"
#include "kits/shooter/Inventory.h"
#include "kits/shooter/Player.h"
#include "kits/touch/Joystick.h"
#include "kits/touch/TiltControl.h"
#include "tests/game/skydive/SkyDiveSceneFixture.h"

using namespace skydivetest;
using engine::InputDevice;

namespace {

// Device attitude that the tilt control reads as the deflection `d` from lying flat.
Vector3 TiltFor(engine::Vector2 d, float fullTilt, float dead) {
    auto angle = [&](float v) {
        if (v == 0.f) return 0.f;
        return std::copysign(dead + 0.01f + std::fabs(v) * (fullTilt - dead), v) * engine::kDeg2Rad;
    };
    const float ax = std::sin(angle(d.x)), ay = std::sin(angle(d.y));
    return {ax, ay, -std::sqrt(std::max(0.f, 1.f - ax * ax - ay * ay))};
}

// Joystick position that reads as the deflection `d` (dead zone stretched as the stick does).
engine::Vector2 StickAt(const touchkit::Joystick& stick, engine::Vector2 d) {
    const float len = std::min(engine::Distance(d, engine::Vector2{0.f}), 1.f);
    if (len <= 0.f) return stick.screenCenter();
    const float reach = stick.deadZone + 0.001f + (1.f - stick.deadZone) * len;
    return stick.screenCenter() +
           d / engine::Distance(d, engine::Vector2{0.f}) * reach * stick.movementRange;
}

} // namespace

TEST_F(SkyDiveScene, WalkToTheHelicopterFirstFrame) {
    Load();
    auto& diver = Diver();
    EXPECT_EQ(diver.currentState, States::GetHeli);
    EXPECT_TRUE(diver.agent->enabled);
    EXPECT_TRUE(diver.rb->isKinematic);
    EXPECT_TRUE(diver.anim->GetBool("Ground"));
    EXPECT_FLOAT_EQ(diver.anim->GetFloat("Y"), 1.f);
    EXPECT_EQ(diver.autoCam->target.get(), &At("SkyDiver/CloseView").transform());
    EXPECT_EQ(diver.autoCam->moveSpeed, 15.f);
    EXPECT_TRUE(engine::ApproxEqual(Heli().cameraPosition, Vector3{0.f, 0.f, 0.f}));
    EXPECT_TRUE(Heli().isWingsRotate);
    // Only the sky-dive objects are on; the hand-over objects wait.
    EXPECT_FALSE(Active("Player"));
    EXPECT_FALSE(Active("Enemies"));
    EXPECT_FALSE(Active("Controls"));
    EXPECT_FALSE(Active("SkyDiveControls/JumpButton"));
    EXPECT_FALSE(Active("SkyDiveControls/ParachuteButton"));
    EXPECT_FALSE(Active("SkyDiveControls/Joystick"));
    // The slider starts on the diver's range and value.
    auto& slider = At<engine::Slider>("SkyDiveControls/UpDownSlider");
    EXPECT_EQ(slider.minValue, 0.f);
    EXPECT_EQ(slider.maxValue, 6.f);
    EXPECT_FLOAT_EQ(slider.value(), 1.4f);
    ExpectNoErrors();
}

// The helicopter's rotors are heard while they turn: from the first frame in either opening, and
// in the flight until it arrives at the drop point.
TEST_F(SkyDiveScene, RotorsAreHeardWhileTheyTurn) {
    auto rotorSounding = [this] {
        for (const auto& [id, voice] : engine::AudioWorld::Current().nullBackend()->voices())
            if (voice.clip == "Rotor" && voice.loop && voice.source &&
                &voice.source->gameObject() == &Heli().gameObject())
                return true;
        return false;
    };
    Load([this] { Diver().gamePlayeType = SkyDiver::GamePlayType::OnlyDive; });
    engine.Step();
    EXPECT_TRUE(rotorSounding());

    Load();
    engine.Step();
    EXPECT_TRUE(rotorSounding());
    using HS = SkyDiver::SkyDiverHelicopter::States;
    ASSERT_TRUE(RunUntil([&] { return Heli().currentState == HS::Fly; }, 30.0));
    EXPECT_TRUE(rotorSounding());
    ASSERT_TRUE(RunUntil([&] { return Heli().currentState == HS::Jump; }, 60.0));
    engine.RunFrames(2); // the rotors' last step
    EXPECT_FALSE(rotorSounding());
    ExpectNoErrors();
}

TEST_F(SkyDiveScene, OnlyDiveFirstFrameHangsInTheDoorAtTheDropPoint) {
    Load([this] { Diver().gamePlayeType = SkyDiver::GamePlayType::OnlyDive; });
    auto& diver = Diver();
    auto& heli = Heli();
    EXPECT_EQ(diver.currentState, States::Land);
    EXPECT_TRUE(Active("SkyDiveControls/JumpButton"));
    EXPECT_TRUE(
        engine::ApproxEqual(heli.transform().position(), At("DropPoint").transform().position()));
    EXPECT_EQ(heli.currentState, SkyDiver::SkyDiverHelicopter::States::Idle);
    EXPECT_TRUE(heli.isOpen);
    EXPECT_EQ(&diver.transform().parent()->gameObject(), &heli.gameObject());
    EXPECT_TRUE(engine::ApproxEqual(diver.transform().position(),
                                    At("Helicopter/HoldingPoint").transform().position()));
    EXPECT_FALSE(diver.rb->useGravity);
    EXPECT_FALSE(diver.autoCam->enabled);
    EXPECT_EQ(diver.autoCam->moveSpeed, 0.f);
    EXPECT_FALSE(Active("Helicopter/Ladder"));
    // The rig stands at the jump view.
    EXPECT_TRUE(engine::ApproxEqual(diver.autoCam->transform().position(),
                                    At("SkyDiver/JumpView").transform().position()));
    EXPECT_EQ(diver.autoCam->transform().parent(), nullptr);
    ExpectNoErrors();
}

namespace {
enum class Steering { Joystick, Tilt };
} // namespace

class SkyDiveRun : public SkyDiveScene, public ::testing::WithParamInterface<int> {
protected:
    // Plays from the jump button to the hand-over, steering for the landing target with the
    // chosen control.
    void JumpAndLand(Steering steering) {
        auto& diver = Diver();
        ASSERT_TRUE(Active("SkyDiveControls/JumpButton"));
        if (steering == Steering::Tilt) {
            InputDevice::SetAcceleration({0.f, 0.f, -1.f}); // lying flat: the neutral attitude
            ASSERT_TRUE(Tap("SkyDiveControls/SteeringChoice/Tilt"));
        }
        ASSERT_TRUE(Tap("SkyDiveControls/JumpButton"));
        EXPECT_FALSE(Active("SkyDiveControls/JumpButton"));
        EXPECT_TRUE(Active("SkyDiveControls/ParachuteButton"));
        EXPECT_EQ(diver.currentState, States::Jump);
        ASSERT_TRUE(RunUntil([&] { return diver.currentState == States::FreeFall; }, 1.0));
        engine.RunFor(1.0);
        EXPECT_TRUE(Active("SkyDiver/SpeedLines")); // the free-fall ramp passed 2
        const float fallHeight = diver.transform().position().y;
        EXPECT_LT(fallHeight, 50.f);
        ASSERT_TRUE(Tap("SkyDiveControls/ParachuteButton"));
        EXPECT_FALSE(Active("SkyDiveControls/ParachuteButton"));
        EXPECT_TRUE(Active("SkyDiveControls/UpDownSlider"));
        engine.Step();
        EXPECT_EQ(diver.currentState, States::ParachuteControl);
        EXPECT_FALSE(Active("SkyDiver/SpeedLines"));

        const Vector3 target = At("World/LandingZone/Target").transform().position();
        auto& stick = At<touchkit::Joystick>("SkyDiveControls/Joystick");
        if (steering == Steering::Joystick) {
            EXPECT_TRUE(stick.gameObject().activeInHierarchy());
            InputDevice::BeginTouch(1, stick.screenCenter());
        } else {
            EXPECT_TRUE(Active("SkyDiveControls/Tilt"));
            EXPECT_FALSE(stick.gameObject().activeInHierarchy());
        }
        const bool landed = RunUntil(
            [&] {
                if (diver.currentState == States::Land) return true;
                const engine::Vector2 d = SteerToward(diver, target);
                if (steering == Steering::Joystick)
                    InputDevice::MoveTouch(1, StickAt(stick, d));
                else
                    InputDevice::SetAcceleration(TiltFor(d, 30.f, 2.f));
                return false;
            },
            120.0);
        if (steering == Steering::Joystick) InputDevice::EndTouch(1);
        InputDevice::SetAcceleration({0.f, 0.f, -1.f});
        ASSERT_TRUE(landed) << "still at " << diver.transform().position().y;
        EXPECT_TRUE(diver.isFocusOn);
        EXPECT_TRUE(diver.isTargetSuccess) << "landed at " << diver.transform().position().x << ", "
                                           << diver.transform().position().z;
        EXPECT_FALSE(Active("Helicopter"));
        EXPECT_FALSE(Active("SkyDiver/Canopy"));
        EXPECT_FALSE(Active("SkyDiveControls/UpDownSlider"));

        // The cover walk, the cover pose, the fade and the hand-over.
        ASSERT_TRUE(RunUntil([&] { return diver.anim->GetBool("Cover"); }, 30.0));
        const Vector3 cover = At("World/LandingZone/CoverPoint").transform().position();
        EXPECT_LT(engine::Distance(diver.transform().position(), cover), 0.5f);
        ASSERT_TRUE(RunUntil([&] { return Active("Player"); }, 5.0));
        EXPECT_FALSE(Active("SkyDiver"));
        EXPECT_FALSE(diver.autoCam->gameObject().activeSelf());
        EXPECT_FALSE(Active("SkyDiveControls"));
        EXPECT_TRUE(Active("Controls"));
        EXPECT_TRUE(Active("Enemies"));
        const engine::Transform& player = At("Player").transform();
        EXPECT_TRUE(engine::ApproxEqual(player.position(), diver.transform().position()));
        const Vector3 e = player.eulerAngles();
        EXPECT_NEAR(e.x, 0.f, 1e-3f);
        EXPECT_NEAR(e.z, 0.f, 1e-3f);
        EXPECT_NEAR(engine::DeltaAngle(e.y, diver.transform().eulerAngles().y), 0.f, 1e-2f);
        // Looking around starts from the heading he was given, not from the scene's.
        const float heading = player.eulerAngles().y;
        InputDevice::AddMouseDelta({5.f, 0.f});
        engine.RunFrames(2);
        EXPECT_LT(std::fabs(engine::DeltaAngle(heading, player.eulerAngles().y)), 30.f)
            << heading << " became " << player.eulerAngles().y;
        engine.RunFor(2.0); // the mission proper runs on without faults
        ExpectNoErrors();
    }
};

TEST_F(SkyDiveRun, BoardFlyJumpAndLandWithTheJoystick) {
    Load();
    auto& diver = Diver();
    auto& heli = Heli();
    ASSERT_TRUE(RunUntil([&] { return diver.currentState == States::OnHeli; }, 10.0));
    // Boarded when the stairs (front face at z 8.8) came within the forward ray's 1 unit.
    const float boardedAt = engine::Time::time();
    EXPECT_NEAR(diver.transform().position().z, 7.8f, 0.1f);
    EXPECT_EQ(&diver.transform().parent()->gameObject(), &heli.gameObject());
    EXPECT_FALSE(diver.agent->enabled);
    EXPECT_TRUE(diver.rb->isKinematic);
    EXPECT_EQ(diver.autoCam->target.get(), nullptr);
    EXPECT_TRUE(heli.isOpen);
    // The climb to the holding point at 3 units per second.
    const Vector3 before = diver.transform().position();
    engine.Step();
    EXPECT_NEAR(engine::Distance(diver.transform().position(), before), 3.f / 60.f, 1e-4f);
    ASSERT_TRUE(RunUntil([&] { return diver.currentState == States::Land; }, 5.0));
    EXPECT_FALSE(diver.anim->GetBool("Ground"));
    // The helicopter waits 2.5 s after the boarding before it rises.
    ASSERT_TRUE(RunUntil(
        [&] { return heli.currentState == SkyDiver::SkyDiverHelicopter::States::Fly; }, 5.0));
    EXPECT_NEAR(engine::Time::time() - boardedAt, 2.5f, 0.02f);
    EXPECT_NEAR(heli.upPosition.y, 25.f, 1e-4f);
    EXPECT_TRUE(engine::ApproxEqual(diver.transform().position(),
                                    At("Helicopter/HoldingPoint").transform().position()));
    EXPECT_FALSE(Active("SkyDiveControls/JumpButton"));
    // The flight: up, across, the fade and the jump button at the drop point.
    ASSERT_TRUE(RunUntil([&] { return Active("SkyDiveControls/JumpButton"); }, 60.0));
    EXPECT_EQ(heli.currentState, SkyDiver::SkyDiverHelicopter::States::Jump);
    EXPECT_TRUE(
        engine::ApproxEqual(heli.transform().position(), At("DropPoint").transform().position()));
    EXPECT_FALSE(Active("Helicopter/Ladder"));
    EXPECT_TRUE(heli.isDone); // both doors swung open
    // The arrival fades the screen in and out behind the cut.
    auto& fade = At<engine::Image>("ScreenFader");
    engine.RunFor(0.5);
    EXPECT_GT(fade.color.a, 0.3f);
    JumpAndLand(Steering::Joystick);
}

TEST_F(SkyDiveRun, OnlyDiveJumpAndLandWithTilt) {
    Load([this] { Diver().gamePlayeType = SkyDiver::GamePlayType::OnlyDive; });
    JumpAndLand(Steering::Tilt);
}

// The booster store comes before this level as before the mission: the pack unlocked in the
// menu reaches the soldier when he takes over at the landing spot.
TEST_F(SkyDiveScene, TheActiveBoosterReachesThePlayerWhenHeTakesOver) {
    auto* store = engine::GameObject::Create("ConfigStore")->AddComponent<menukit::ConfigStore>();
    engine::DontDestroyOnLoad(&store->gameObject()); // from the menu, as in the game
    menukit::BoosterPack pack;
    pack.sku = "assault_pack";
    pack.HealthAmount = 50;
    pack.RiffleAmmo = 90;
    pack.PistolAmmo = 24;
    store->ActivateBooster(pack);
    Load();
    ASSERT_FALSE(Active("Player"));
    At("Player").SetActive(true); // the hand-over after the landing
    EXPECT_FLOAT_EQ(At<shooter::Player>("Player").hitPoints, 150.f);
    const auto& inventory = At<shooter::Inventory>("Player");
    EXPECT_EQ(inventory.weapons.at(size_t(inventory.FindWeapon("m1911"))).ammunition, 48 + 24);
    EXPECT_EQ(inventory.weapons.at(size_t(inventory.FindWeapon("ak47"))).ammunition, 120 + 90);
    ExpectNoErrors();
}

TEST_F(SkyDiveScene, TheFlightFollowsTheFrameRate) {
    // The helicopter moves a fixed step per frame: half the frames a second, twice the time.
    float flight[2] = {0.f, 0.f};
    const double frames[2] = {1.0 / 60.0, 1.0 / 30.0};
    for (int i = 0; i < 2; ++i) {
        engine.SetFrameTime(frames[i]);
        engine::SceneManager::LoadScene("SkyDive");
        Load();
        auto& heli = Heli();
        using HS = SkyDiver::SkyDiverHelicopter::States;
        ASSERT_TRUE(RunUntil([&] { return heli.currentState == HS::Fly; }, 30.0));
        const float start = engine::Time::time();
        ASSERT_TRUE(RunUntil([&] { return heli.currentState == HS::Jump; }, 60.0));
        flight[i] = engine::Time::time() - start;
    }
    // 25 m up, then 61.3 m across, at 10 x 0.02 m a frame: 433 frames.
    EXPECT_NEAR(flight[0], 433.f / 60.f, 0.1f);
    EXPECT_NEAR(flight[1], 2.f * flight[0], 0.1f);
    ExpectNoErrors();
}

// With the player's on-screen controls switched off, the steering stick under the canopy is
// neither drawn nor felt, and the arrow keys steer instead.
TEST_F(SkyDiveScene, WithTheOnScreenControlsOffTheKeysSteerUnderTheCanopy) {
    engine::KeyBindings::SetTouchControls(false);
    Load([this] { Diver().gamePlayeType = SkyDiver::GamePlayType::OnlyDive; });
    auto& diver = Diver();
    ASSERT_TRUE(Tap("SkyDiveControls/JumpButton"));
    ASSERT_TRUE(RunUntil([&] { return diver.currentState == States::FreeFall; }, 1.0));
    ASSERT_TRUE(Tap("SkyDiveControls/ParachuteButton"));
    ASSERT_TRUE(RunUntil([&] { return diver.currentState == States::ParachuteControl; }, 1.0));

    auto& stick = At<touchkit::Joystick>("SkyDiveControls/Joystick");
    EXPECT_TRUE(stick.gameObject().activeInHierarchy()) << "the level shows its stick";
    EXPECT_FALSE(At<engine::Image>("SkyDiveControls/Joystick").isShown());
    InputDevice::BeginTouch(1, stick.screenCenter());
    engine.Step();
    InputDevice::MoveTouch(1, stick.screenCenter() + engine::Vector2(80.f, 0.f));
    engine.RunFrames(2);
    EXPECT_FALSE(stick.isHeld());
    EXPECT_EQ(diver.xInput, 0.f);
    InputDevice::EndTouch(1);
    InputDevice::PressKey(engine::KeyCode::RightArrow);
    engine.RunFrames(2);
    EXPECT_GT(diver.xInput, 0.f);
    InputDevice::ReleaseKey(engine::KeyCode::RightArrow);

    engine::KeyBindings::SetTouchControls(true);
    engine.Step();
    EXPECT_TRUE(At<engine::Image>("SkyDiveControls/Joystick").isShown());
    ExpectNoErrors();
}
