// The controls page of the main menu's options: rebinding a control by clicking its row and
// pressing the new key, the look settings, and the reset, all stored.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputDevice.h"
#include "engine/input/KeyBindings.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/frontend/ControlsOptions.h"
#include "tests/game/frontend/MainMenuFixture.h"

using engine::KeyCode;
using menutest::kMainPanel;
using menutest::kMenu;

namespace {

class ControlsPage : public menutest::MainMenuScene {
protected:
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
    EXPECT_EQ(page.RowText("Jump"), "JUMP: PRESS A KEY");
    engine::InputDevice::TapKey(KeyCode::J);
    engine.RunFor(0.1);
    EXPECT_EQ(page.RowText("Jump"), "JUMP: J");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("controls.key.Jump"), int(KeyCode::J));
    engine::InputDevice::TapKey(KeyCode::J);
    engine.Step();
    EXPECT_TRUE(engine::Input::GetButtonDown("Jump"));

    // Escape keeps the key a row had.
    ASSERT_TRUE(page.RowButton("Reload")->Click());
    engine::InputDevice::TapKey(KeyCode::Escape);
    engine.RunFor(0.1);
    EXPECT_EQ(page.RowText("Reload"), "RELOAD: R");
    EXPECT_TRUE(page.waitingFor().empty());

    ASSERT_TRUE(At<engine::Button>(kMenu + "/OptionPanels/ControlsPanel/InvertLook").Click());
    ASSERT_TRUE(At<engine::Button>(kMenu + "/OptionPanels/ControlsPanel/LookFaster").Click());
    EXPECT_TRUE(engine::KeyBindings::invertLook());
    EXPECT_FLOAT_EQ(engine::KeyBindings::lookSensitivity(), 1.25f);
    EXPECT_EQ(At<engine::Text>(kMenu + "/OptionPanels/ControlsPanel/InvertLook/Label").text,
              "INVERT LOOK: ON");

    ASSERT_TRUE(At<engine::Button>(kMenu + "/OptionPanels/ControlsPanel/ResetControls").Click());
    EXPECT_EQ(page.RowText("Jump"), "JUMP: SPACE");
    EXPECT_FALSE(engine::KeyBindings::invertLook());
    EXPECT_FLOAT_EQ(engine::KeyBindings::lookSensitivity(), 1.f);
}
