#include "kits/touch/AxisControl.h"

#include <gtest/gtest.h>
#include <cmath>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputDevice.h"
#include "kits/touch/Joystick.h"
#include "kits/touch/TiltControl.h"
#include "kits/touch/TouchPad.h"
#include "kits/touch/VirtualInput.h"

using namespace engine;
using touchkit::VirtualInput;

namespace {
// The device's gravity reading after rolling right by `roll` and pitching forward by `pitch`
// degrees from lying flat (each angle on its own).
Vector3 Tilted(float roll, float pitch) {
    return {std::sin(roll * kDeg2Rad), std::sin(pitch * kDeg2Rad),
            -std::cos(roll * kDeg2Rad) * std::cos(pitch * kDeg2Rad)};
}

Vector2 RawAxes() {
    return {VirtualInput::GetAxisRaw("Horizontal"), VirtualInput::GetAxisRaw("Vertical")};
}

struct StickFixture {
    Engine engine;
    touchkit::Joystick* stick = [] {
        auto* s = GameObject::Create("Stick")->AddComponent<touchkit::Joystick>();
        s->center = {200.f, 200.f};
        s->movementRange = 100.f;
        s->deadZone = 0.1f;
        return s;
    }();
};
} // namespace

TEST(Joystick, DragGivesTheOffsetAsAFractionOfTheRangeBeyondTheDeadZone) {
    struct Case {
        Vector2 to;
        Vector2 expected;
    };
    const float half = (0.5f - 0.1f) / 0.9f;
    const float diagonal = std::sqrt(0.5f);
    const Case cases[] = {
        {{250.f, 200.f}, {half, 0.f}},          // half way right
        {{200.f, 150.f}, {0.f, -half}},         // half way down
        {{400.f, 200.f}, {1.f, 0.f}},           // beyond the range: clamped at the edge
        {{300.f, 300.f}, {diagonal, diagonal}}, // diagonal, clamped to the circle
        {{205.f, 200.f}, {0.f, 0.f}},           // inside the dead zone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "drag to " << c.to.x << "," << c.to.y);
        StickFixture f;
        InputDevice::BeginTouch(1, {200.f, 200.f});
        f.engine.Step();
        EXPECT_TRUE(f.stick->isHeld());
        InputDevice::MoveTouch(1, c.to);
        f.engine.Step();
        EXPECT_NEAR(RawAxes().x, c.expected.x, 1e-4f);
        EXPECT_NEAR(RawAxes().y, c.expected.y, 1e-4f);
    }
}

TEST(Joystick, ReleaseRecentresAndTheSmoothedAxisFallsBack) {
    StickFixture f;
    auto* knob = GameObject::Create("Knob");
    f.stick->handle = &knob->transform();
    InputDevice::BeginTouch(3, {200.f, 200.f});
    f.engine.Step();
    InputDevice::MoveTouch(3, {350.f, 200.f});
    f.engine.RunFrames(30);
    EXPECT_FLOAT_EQ(RawAxes().x, 1.f);
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Horizontal"), 1.f);
    EXPECT_TRUE(ApproxEqual(knob->transform().localPosition(), Vector3{100.f, 0.f, 0.f}));

    InputDevice::EndTouch(3);
    f.engine.Step();
    EXPECT_FALSE(f.stick->isHeld());
    EXPECT_EQ(RawAxes(), Vector2(0.f));
    EXPECT_TRUE(ApproxEqual(knob->transform().localPosition(), Vec3::zero));
    const float afterOne = VirtualInput::GetAxis("Horizontal");
    EXPECT_NEAR(afterOne, 1.f - 3.f / 60.f, 1e-4f); // gravity 3 units per second
    f.engine.RunFrames(30);
    EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), 0.f);
}

TEST(Joystick, OnlyATouchThatStartsOnTheStickGrabsIt) {
    StickFixture f;
    InputDevice::BeginTouch(1, {500.f, 200.f}); // well outside the stick
    f.engine.Step();
    InputDevice::MoveTouch(1, {250.f, 200.f}); // slides over it
    f.engine.Step();
    EXPECT_FALSE(f.stick->isHeld());
    EXPECT_EQ(RawAxes(), Vector2(0.f));

    // A second finger on the stick works while the first is still down.
    InputDevice::BeginTouch(2, {210.f, 200.f});
    f.engine.Step();
    InputDevice::MoveTouch(2, {200.f, 300.f});
    f.engine.Step();
    EXPECT_EQ(f.stick->fingerId(), 2);
    EXPECT_FLOAT_EQ(RawAxes().y, 1.f);
}

TEST(TiltControl, TiltDeflectsTheAxesRawAtOnceAndSmoothedOverFrames) {
    struct Case {
        const char* name;
        Vector3 acceleration;
        Vector2 expected;
    };
    const float dead = 2.f, span = 30.f - dead;
    const Case cases[] = {
        {"full tilt right", Tilted(30.f, 0.f), {1.f, 0.f}},
        {"half tilt right", Tilted(15.f, 0.f), {(15.f - dead) / span, 0.f}},
        {"past full tilt left", Tilted(-45.f, 0.f), {-1.f, 0.f}},
        {"forward", Tilted(0.f, 20.f), {0.f, (20.f - dead) / span}},
        {"back", Tilted(0.f, -30.f), {0.f, -1.f}},
        {"within the dead zone", Tilted(1.5f, -1.f), {0.f, 0.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        GameObject::Create("Tilt")->AddComponent<touchkit::TiltControl>();
        InputDevice::SetAcceleration(c.acceleration);
        engine.Step();
        EXPECT_NEAR(RawAxes().x, c.expected.x, 1e-4f);
        EXPECT_NEAR(RawAxes().y, c.expected.y, 1e-4f);
    }

    // The smoothed axis climbs towards the raw value at 3 units per second, then holds it.
    Engine engine;
    GameObject::Create("Tilt")->AddComponent<touchkit::TiltControl>();
    InputDevice::SetAcceleration(Tilted(30.f, 0.f));
    float last = 0.f;
    for (int frame = 1; frame <= 20; ++frame) {
        engine.Step();
        const float smoothed = VirtualInput::GetAxis("Horizontal");
        EXPECT_GT(smoothed, last) << "frame " << frame;
        EXPECT_NEAR(smoothed, std::min(1.f, frame * 3.f / 60.f), 1e-4f) << "frame " << frame;
        EXPECT_FLOAT_EQ(VirtualInput::GetAxisRaw("Horizontal"), 1.f);
        last = smoothed;
    }
    engine.RunFrames(5);
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Horizontal"), 1.f);
}

TEST(TiltControl, CalibrationMakesTheHeldAttitudeNeutral) {
    Engine engine;
    auto* tilt = GameObject::Create("Tilt")->AddComponent<touchkit::TiltControl>();
    InputDevice::SetAcceleration(Tilted(0.f, 40.f)); // held tipped towards the player's lap
    engine.Step();
    EXPECT_FLOAT_EQ(RawAxes().y, 1.f);

    tilt->Calibrate();
    engine.Step();
    EXPECT_EQ(RawAxes(), Vector2(0.f));

    InputDevice::SetAcceleration(Tilted(0.f, 55.f));
    engine.Step();
    EXPECT_NEAR(RawAxes().y, (15.f - 2.f) / 28.f, 1e-4f);

    tilt->sensitivity = 4.f;
    engine.Step();
    EXPECT_FLOAT_EQ(RawAxes().y, 1.f); // amplified and clamped
}

TEST(TouchPad, DragSpeedDeflectsAndAFingerOnAStickIsNotThePads) {
    Engine engine;
    // The pad covers the whole screen and is switched on before the stick drawn over it.
    auto* pad = GameObject::Create("Pad")->AddComponent<touchkit::TouchPad>();
    pad->horizontalAxisName = "Mouse X";
    pad->verticalAxisName = "Mouse Y";
    pad->fullSpeed = 600.f; // 10 pixels in a 1/60 s frame
    auto* stick = GameObject::Create("Stick")->AddComponent<touchkit::Joystick>();
    stick->center = {200.f, 200.f};

    // A finger on the stick is the stick's, although the pad's area holds it too.
    InputDevice::BeginTouch(8, {200.f, 200.f});
    engine.Step();
    InputDevice::MoveTouch(8, {300.f, 200.f});
    engine.Step();
    EXPECT_EQ(stick->fingerId(), 8);
    EXPECT_FALSE(pad->isHeld());
    EXPECT_FLOAT_EQ(RawAxes().x, 1.f);
    EXPECT_EQ(VirtualInput::GetAxisRaw("Mouse X"), 0.f);

    // A second finger elsewhere drives the pad by its speed; resting, it reads 0.
    InputDevice::BeginTouch(7, {700.f, 400.f});
    engine.Step();
    EXPECT_EQ(pad->fingerId(), 7);
    InputDevice::MoveTouch(7, {705.f, 390.f});
    engine.Step();
    EXPECT_NEAR(pad->value().x, 0.5f, 1e-4f);
    EXPECT_NEAR(pad->value().y, -1.f, 1e-4f);
    EXPECT_NEAR(VirtualInput::GetAxisRaw("Mouse X"), 0.5f, 1e-4f);
    engine.Step();
    EXPECT_EQ(pad->value(), Vector2(0.f));
    EXPECT_EQ(stick->fingerId(), 8); // the stick kept its finger all along
}
