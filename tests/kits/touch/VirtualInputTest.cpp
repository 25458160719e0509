#include "kits/touch/VirtualInput.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputDevice.h"
#include "kits/touch/ControlSwitch.h"
#include "kits/touch/Joystick.h"
#include "kits/touch/TiltControl.h"
#include "kits/touch/TouchButton.h"

using namespace engine;
using touchkit::VirtualInput;

namespace {
// What a script sees of one key through the layer in each Update: 'D' down, 'H' held, 'U' up.
class KeyWatcher : public Behaviour {
public:
    KeyCode key = KeyCode::J;
    std::string seen;

protected:
    void Update() override {
        seen += VirtualInput::GetKeyDown(key) ? 'D'
                : VirtualInput::GetKeyUp(key) ? 'U'
                : VirtualInput::GetKey(key)   ? 'H'
                                              : '.';
    }
};

touchkit::Joystick* MakeStick() {
    auto* stick = GameObject::Create("Stick")->AddComponent<touchkit::Joystick>();
    stick->center = {200.f, 200.f};
    stick->movementRange = 100.f;
    return stick;
}
} // namespace

TEST(VirtualInput, KeyboardAxesWorkWhileNoTouchControlIsActive) {
    Engine engine;
    auto* stick = MakeStick();
    stick->gameObject().SetActive(false); // a control that is switched off takes no part
    InputDevice::PressKey(KeyCode::D);
    InputDevice::BeginTouch(1, {200.f, 200.f});
    engine.Step();
    InputDevice::MoveTouch(1, {200.f, 300.f});
    engine.Step();
    EXPECT_FALSE(VirtualInput::touchControlsActive());
    EXPECT_EQ(VirtualInput::GetAxisRaw("Horizontal"), 1.f);
    EXPECT_NEAR(VirtualInput::GetAxis("Horizontal"), 2 * 3.f / 60.f, 1e-4f);
    EXPECT_EQ(VirtualInput::GetAxisRaw("Vertical"), 0.f);

    InputDevice::ReleaseKey(KeyCode::D);
    InputDevice::PressKey(KeyCode::LeftArrow);
    engine.Step();
    EXPECT_EQ(VirtualInput::GetAxisRaw("Horizontal"), -1.f);
}

TEST(VirtualInput, TheFurtherDeflectedSourceWins) {
    Engine engine;
    touchkit::Joystick* stick = MakeStick();
    stick->deadZone = 0.f;
    InputDevice::BeginTouch(1, {200.f, 200.f});
    engine.Step();
    InputDevice::MoveTouch(1, {250.f, 200.f}); // stick half right
    engine.Step();
    EXPECT_TRUE(VirtualInput::touchControlsActive());
    EXPECT_FLOAT_EQ(VirtualInput::GetAxisRaw("Horizontal"), 0.5f);

    InputDevice::PressKey(KeyCode::A); // full left on the keyboard
    engine.Step();
    EXPECT_FLOAT_EQ(VirtualInput::GetAxisRaw("Horizontal"), -1.f);

    InputDevice::ReleaseKey(KeyCode::A);
    engine.Step();
    EXPECT_FLOAT_EQ(VirtualInput::GetAxisRaw("Horizontal"), 0.5f);

    // Renamed while it runs: the stick feeds the new axis from the next frame on.
    stick->horizontalAxisName = "Steer";
    engine.Step();
    EXPECT_FLOAT_EQ(VirtualInput::GetTouchAxisRaw("Steer"), 0.5f);
    EXPECT_FLOAT_EQ(VirtualInput::GetTouchAxisRaw("Horizontal"), 0.f);
}

TEST(VirtualInput, ATouchNameLookedUpOnceFollowsControlsNamingItLaterAndAnotherEngine) {
    touchkit::TouchName steer{"Steer"}, chute{"Parachute"};
    {
        Engine engine;
        engine.Step();
        EXPECT_EQ(VirtualInput::GetTouchAxisRaw(steer), 0.f);
        EXPECT_FALSE(VirtualInput::GetTouchButton(chute));

        auto* stick = MakeStick();
        stick->deadZone = 0.f;
        stick->verticalAxisName = "Steer";
        InputDevice::BeginTouch(1, {200.f, 200.f});
        engine.Step();
        InputDevice::MoveTouch(1, {200.f, 250.f}); // half up
        VirtualInput::PressButton("Parachute");
        engine.Step();
        EXPECT_FLOAT_EQ(VirtualInput::GetTouchAxisRaw(steer), 0.5f);
        EXPECT_TRUE(VirtualInput::GetTouchButtonDown(chute));
    }
    // Another engine's controls name other things where these were.
    Engine other;
    VirtualInput::PressButton("Brake");
    other.Step();
    EXPECT_TRUE(VirtualInput::GetTouchButton("Brake"));
    EXPECT_FALSE(VirtualInput::GetTouchButton(chute));
}

TEST(VirtualInput, ControlSwitchLetsOnlyTheChosenControlFeedTheAxes) {
    Engine engine;
    auto* stick = MakeStick();
    auto* tilt = GameObject::Create("Tilt")->AddComponent<touchkit::TiltControl>();
    auto* pad = GameObject::Create("Pad"); // the touch-pad entry may be left empty
    auto* switcher = GameObject::Create("Controls", false)->AddComponent<touchkit::ControlSwitch>();
    switcher->controls = {&stick->gameObject(), &tilt->gameObject(), nullptr};
    switcher->mode = touchkit::ControlMode::Tilt;
    switcher->gameObject().SetActive(true);

    InputDevice::SetAcceleration({0.5f, 0.f, -0.866f}); // 30 degrees right
    InputDevice::BeginTouch(1, {200.f, 200.f});
    engine.Step();
    InputDevice::MoveTouch(1, {200.f, 100.f}); // full down on the (hidden) stick
    engine.Step();
    EXPECT_FALSE(stick->gameObject().activeSelf());
    EXPECT_NEAR(VirtualInput::GetAxisRaw("Horizontal"), 1.f, 1e-3f);
    EXPECT_EQ(VirtualInput::GetAxisRaw("Vertical"), 0.f);

    switcher->SetMode(touchkit::ControlMode::Joystick);
    InputDevice::EndTouch(1);
    engine.Step();
    InputDevice::BeginTouch(2, {200.f, 200.f});
    engine.Step();
    InputDevice::MoveTouch(2, {200.f, 100.f});
    engine.Step();
    EXPECT_FALSE(tilt->gameObject().activeSelf());
    EXPECT_EQ(VirtualInput::GetAxisRaw("Horizontal"), 0.f);
    EXPECT_FLOAT_EQ(VirtualInput::GetAxisRaw("Vertical"), -1.f);
    EXPECT_TRUE(pad->activeSelf()); // not an entry of the switch: left alone

    switcher->SetMode(touchkit::ControlMode::TouchPad); // a missing entry: everything off
    engine.Step();
    EXPECT_FALSE(VirtualInput::touchControlsActive());
    EXPECT_EQ(VirtualInput::GetAxisRaw("Vertical"), 0.f);
}

TEST(VirtualInput, KeyDownComesFromTheKeyboardATouchButtonOrCodeForExactlyOneFrame) {
    Engine engine;
    auto* watcher = GameObject::Create("Watcher")->AddComponent<KeyWatcher>();
    auto* button = GameObject::Create("NightButton")->AddComponent<touchkit::TouchButton>();
    button->key = KeyCode::J;
    button->buttonName = "Night";
    button->center = {1000.f, 500.f};
    button->radius = 50.f;

    engine.Step();                   // .
    InputDevice::TapKey(KeyCode::J); // keyboard: D then U
    engine.RunFrames(2);             // D U
    InputDevice::BeginTouch(4, {1010.f, 490.f});
    engine.RunFrames(3); // D H H
    EXPECT_TRUE(VirtualInput::GetButton("Night"));
    InputDevice::EndTouch(4);
    engine.RunFrames(2);                         // U .
    VirtualInput::TapKey(KeyCode::J);            // from code: D then U, none lost
    engine.RunFrames(3);                         // D U .
    InputDevice::BeginTouch(5, {1200.f, 500.f}); // beside the button
    engine.Step();                               // .
    EXPECT_EQ(watcher->seen, ".DUDHHU.DU..");
    EXPECT_FALSE(button->isPressed());
}

TEST(VirtualInput, KeysFromCodeAndButtonsKeepTheirEdgesAsTheyComeAndGo) {
    Engine engine;
    auto* j = GameObject::Create("J")->AddComponent<KeyWatcher>();
    auto* k = GameObject::Create("K")->AddComponent<KeyWatcher>();
    k->key = KeyCode::K;
    auto* button = GameObject::Create("KButton")->AddComponent<touchkit::TouchButton>();
    button->key = KeyCode::K;
    button->center = {1000.f, 500.f};
    button->radius = 50.f;

    engine.Step(); // . .
    // J: pressed, released and pressed again at once: one change a frame, none lost. K: held
    // by code and by the button at the same time, released by each in turn.
    VirtualInput::PressKey(KeyCode::J);
    VirtualInput::ReleaseKey(KeyCode::J);
    VirtualInput::PressKey(KeyCode::J);
    VirtualInput::PressKey(KeyCode::K);
    engine.RunFrames(2); // J: D U   K: D H
    InputDevice::BeginTouch(1, {1000.f, 500.f});
    engine.Step(); // J: D   K: H
    VirtualInput::ReleaseKey(KeyCode::K);
    engine.RunFrames(2); // J: H H   K: H H (the button still holds it)
    InputDevice::EndTouch(1);
    engine.RunFrames(2); // J: H H   K: U .
    VirtualInput::ReleaseKey(KeyCode::J);
    engine.RunFrames(40); // J: U, then quiet   K: quiet
    VirtualInput::TapKey(KeyCode::K);
    engine.RunFrames(3); // K: D U .
    EXPECT_EQ(j->seen, ".DUDHHHHU" + std::string(42, '.'));
    EXPECT_EQ(k->seen, ".DHHHHU" + std::string(41, '.') + "DU.");
}

TEST(VirtualInput, ButtonsFromCodeShowOneChangePerFrame) {
    Engine engine;
    std::string seen;
    auto record = [&] {
        seen += VirtualInput::GetButtonDown("Boost") ? 'D'
                : VirtualInput::GetButtonUp("Boost") ? 'U'
                : VirtualInput::GetButton("Boost")   ? 'H'
                                                     : '.';
    };
    VirtualInput::PressButton("Boost");
    VirtualInput::ReleaseButton("Boost");
    VirtualInput::PressButton("Boost");
    for (int i = 0; i < 4; ++i) {
        engine.Step();
        record();
    }
    EXPECT_EQ(seen, "DUDH");
    // Keyboard buttons of the input settings still answer through the layer.
    InputDevice::PressKey(KeyCode::Space);
    engine.Step();
    EXPECT_TRUE(VirtualInput::GetButtonDown("Jump"));
}

TEST(VirtualInput, NamesNobodyKnowsAreConfigurationFaults) {
    Engine engine;
    engine.Step();
    EXPECT_THROW(VirtualInput::GetAxis("Steer"), std::invalid_argument);
    EXPECT_THROW(VirtualInput::GetButtonDown("Parachute"), std::invalid_argument);
    EXPECT_FALSE(VirtualInput::HasAxis("Steer"));

    auto* stick = GameObject::Create("Stick", false)->AddComponent<touchkit::Joystick>();
    stick->horizontalAxisName = "Steer";
    stick->gameObject().SetActive(true);
    EXPECT_TRUE(VirtualInput::HasAxis("Steer"));
    EXPECT_EQ(VirtualInput::GetAxis("Steer"), 0.f);

    // The touch controls alone: a name none of them fed reads 0 / false, and the keyboard's
    // axes and buttons of the same name never count there.
    EXPECT_EQ(VirtualInput::GetTouchAxisRaw("Rudder"), 0.f);
    EXPECT_FALSE(VirtualInput::GetTouchButton("Parachute"));
    EXPECT_FALSE(VirtualInput::GetTouchButtonDown("Parachute"));
    InputDevice::PressKey(KeyCode::D);
    InputDevice::PressMouseButton(0);
    VirtualInput::PressButton("Jump");
    engine.Step();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.f);
    EXPECT_EQ(VirtualInput::GetTouchAxisRaw("Horizontal"), 0.f);
    EXPECT_TRUE(Input::GetButton("Fire1"));
    EXPECT_FALSE(VirtualInput::GetTouchButton("Fire1"));
    EXPECT_TRUE(VirtualInput::GetTouchButtonDown("Jump"));
    engine.Step();
    EXPECT_FALSE(VirtualInput::GetTouchButtonDown("Jump"));
    EXPECT_TRUE(VirtualInput::GetTouchButton("Jump"));
}
