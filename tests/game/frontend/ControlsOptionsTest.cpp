// The controls page of the main menu's options: rebinding a control by clicking its row and
// pressing the new key, the look settings, and the reset, all stored.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputDevice.h"
#include "engine/input/KeyBindings.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/frontend/ControlsOptions.h"
#include "tests/game/frontend/MainMenuFixture.h"

using engine::KeyCode;
using menutest::kMainPanel;
using menutest::kMenu;

namespace {

// Drives the controls page through the real menu scene. Open taps its way from the main panel to
// the page; the test then works rows and widgets by their scene paths and compares what they show
// with what KeyBindings and PlayerPrefs report.
class ControlsPage : public menutest::MainMenuScene {
protected:
    // Uses EXPECT for the taps because a fatal gtest assertion cannot be used in a function that
    // returns a value. The 0.3 seconds after each tap let the next panel come up.
    ControlsOptions& Open() {
        engine::PlayerPrefs::SetInt("rate", 1); // no rating popup over the menu
        LoadMenu();
        EXPECT_TRUE(Tap(kMainPanel + "/OptionsButton"));
        engine.RunFor(0.3);
        EXPECT_TRUE(Tap(kMenu + "/OptionsMenu/MainOptionsPanel/ControlsButton"));
        engine.RunFor(0.3);
        return At<ControlsOptions>(kMenu + "/OptionPanels/ControlsPanel");
    }
};

} // namespace

TEST_F(ControlsPage, ClickingARowAndPressingAKeyRebindsItUntilTheReset) {
    ControlsOptions& page = Open();
    ASSERT_TRUE(page.isActiveAndEnabled());
    EXPECT_EQ(page.RowText("Jump"), "JUMP: SPACE");
    EXPECT_EQ(page.RowText("Fire1"), "FIRE: MOUSE 0");

    ASSERT_TRUE(page.RowButton("Jump")->Click());
    // The prompt is there straight after the click, with no frame run in between.
    EXPECT_EQ(page.RowText("Jump"), "JUMP: PRESS A KEY");
    engine::InputDevice::TapKey(KeyCode::J);
    engine.RunFor(0.1);
    EXPECT_EQ(page.RowText("Jump"), "JUMP: J");
    // The key is stored as its integer code under the control's name.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("controls.key.Jump"), int(KeyCode::J));
    engine::InputDevice::TapKey(KeyCode::J);
    // A single step, so that the press is read in the very frame in which the button goes down.
    engine.Step();
    EXPECT_TRUE(engine::Input::GetButtonDown("Jump"));

    // Escape keeps the key a row had.
    ASSERT_TRUE(page.RowButton("Reload")->Click());
    engine::InputDevice::TapKey(KeyCode::Escape);
    engine.RunFor(0.1);
    EXPECT_EQ(page.RowText("Reload"), "RELOAD: R");
    EXPECT_TRUE(page.waitingFor().empty());

    // Each device's look: a tap on the slider's right end, the invert toggle clicked.
    const std::string panel = kMenu + "/OptionPanels/ControlsPanel/";
    auto& gamepad = At<engine::Slider>(panel + "GamepadLook");
    engine::Vector3 corners[4];
    gamepad.GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
    // Corner 3 gives the right edge and corners 0 and 1 the lower and upper ends of a side, so the
    // tap lands one unit inside the right end at mid height.
    ASSERT_NE(engine::EventSystem::current()->Tap(
                  {corners[3].x - 1.f, (corners[0].y + corners[1].y) / 2.f}),
              nullptr);
    // The tolerance covers that one unit. The mouse value staying at 1 shows that each device has
    // its own setting.
    EXPECT_NEAR(engine::KeyBindings::lookSensitivity(engine::LookDevice::Gamepad), 5.f, 0.05f);
    EXPECT_FLOAT_EQ(engine::KeyBindings::lookSensitivity(engine::LookDevice::Mouse), 1.f);
    // The first 13 characters are the label with its trailing space; the number is left out
    // because the tap only comes close to 5.
    EXPECT_EQ(At<engine::Text>(panel + "GamepadLookValue").text.substr(0, 13), "GAMEPAD LOOK ");
    ASSERT_TRUE(At<engine::Toggle>(panel + "InvertTouchLook").Click());
    EXPECT_TRUE(engine::KeyBindings::invertLook(engine::LookDevice::Touch));
    EXPECT_FALSE(engine::KeyBindings::invertLook(engine::LookDevice::Mouse));
    auto& touch = At<engine::Toggle>(panel + "TouchControls");
    EXPECT_TRUE(touch.isOn());
    ASSERT_TRUE(touch.Click());
    EXPECT_FALSE(engine::KeyBindings::touchControls());

    // The page shows what is stored when it opens again.
    ASSERT_TRUE(Tap(kMenu + "/OptionPanels/BackButton"));
    engine.RunFor(0.3);
    ASSERT_TRUE(Tap(kMenu + "/OptionsMenu/MainOptionsPanel/ControlsButton"));
    engine.RunFor(0.3);
    EXPECT_FALSE(touch.isOn());
    EXPECT_TRUE(At<engine::Toggle>(panel + "InvertTouchLook").isOn());
    EXPECT_NEAR(gamepad.value(), 5.f, 0.05f);

    ASSERT_TRUE(At<engine::Button>(kMenu + "/OptionPanels/ControlsPanel/ResetControls").Click());
    // The rows, sliders and toggles must follow the reset at once, since no frame runs before
    // these checks.
    EXPECT_EQ(page.RowText("Jump"), "JUMP: SPACE");
    EXPECT_FALSE(engine::KeyBindings::invertLook(engine::LookDevice::Touch));
    EXPECT_FLOAT_EQ(engine::KeyBindings::lookSensitivity(engine::LookDevice::Gamepad), 1.f);
    EXPECT_FLOAT_EQ(gamepad.value(), 1.f);
    EXPECT_EQ(At<engine::Text>(panel + "GamepadLookValue").text, "GAMEPAD LOOK 1.00");
    EXPECT_TRUE(touch.isOn());
    EXPECT_TRUE(engine::KeyBindings::touchControls());
}
