// The main menu played with the keyboard and a gamepad's buttons: the arrows move the selection
// through the panels of the scene file, Enter and A press, Escape and B go back.
#include <gtest/gtest.h>

#include "engine/input/InputDevice.h"
#include "engine/input/KeyBindings.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "tests/game/frontend/MainMenuFixture.h"

using engine::KeyCode;
using menutest::kMainPanel;
using menutest::kMenu;

namespace {
class MenuNavigation : public menutest::MainMenuScene {
protected:
    void Press(KeyCode key) {
        engine::InputDevice::TapKey(key);
        engine.RunFor(0.3); // the press, and the panels' animations
    }
    std::string Selected() {
        engine::GameObject* go = engine::EventSystem::current()->currentSelectedGameObject();
        if (!go) return "";
        std::string path = go->name;
        for (engine::Transform* t = go->transform().parent(); t; t = t->parent())
            path = t->gameObject().name + "/" + path;
        return path;
    }
};
} // namespace

TEST_F(MenuNavigation, ArrowsEnterAndEscapeWalkTheOptionsDownToTheControlsPageAndBack) {
    engine::PlayerPrefs::SetInt("rate", 1); // no rating popup over the menu
    LoadMenu();
    EXPECT_EQ(Selected(), kMainPanel + "/PlayButton") << "the menu opens with Play selected";
    Press(KeyCode::DownArrow);
    EXPECT_EQ(Selected(), kMainPanel + "/OptionsButton");
    Press(KeyCode::Return);
    ASSERT_TRUE(Shown(kMenu + "/OptionsMenu/MainOptionsPanel"));

    // The pressed button went with its panel: the next move starts at the top of the new one.
    Press(KeyCode::DownArrow);
    EXPECT_EQ(Selected(), kMenu + "/OptionsMenu/MainOptionsPanel/GameButton");
    Press(KeyCode::DownArrow);
    Press(KeyCode::JoystickButton0); // the gamepad's A
    ASSERT_TRUE(Shown(kMenu + "/OptionPanels/ControlsPanel"));

    // On the controls page: the first row, then across to the mouse's look slider, which the
    // right arrow turns up by a tenth of its range.
    const std::string page = kMenu + "/OptionPanels/ControlsPanel/";
    Press(KeyCode::DownArrow);
    EXPECT_EQ(Selected(), page + "Fire1Binding");
    Press(KeyCode::RightArrow);
    EXPECT_EQ(Selected(), page + "MouseLook");
    Press(KeyCode::RightArrow);
    EXPECT_NEAR(engine::KeyBindings::lookSensitivity(engine::LookDevice::Mouse), 1.49f, 1e-4f);
    Press(KeyCode::DownArrow);
    EXPECT_EQ(Selected(), page + "InvertMouseLook");
    Press(KeyCode::Return);
    EXPECT_TRUE(engine::KeyBindings::invertLook(engine::LookDevice::Mouse));

    // Rebinding takes the next key, even one that also goes back; then Escape goes back.
    Press(KeyCode::LeftArrow);
    EXPECT_EQ(Selected(), page + "JumpBinding");
    Press(KeyCode::Return);
    Press(KeyCode::Escape); // keeps the old key, and stays on the page
    EXPECT_TRUE(Shown(kMenu + "/OptionPanels/ControlsPanel"));
    Press(KeyCode::Return);
    Press(KeyCode::UpArrow); // the arrows bind too while the row waits
    EXPECT_EQ(engine::KeyBindings::Get("Jump"), KeyCode::UpArrow);
    EXPECT_EQ(Selected(), page + "JumpBinding");

    Press(KeyCode::Escape);
    EXPECT_TRUE(Shown(kMenu + "/OptionsMenu/MainOptionsPanel"));
    EXPECT_FALSE(Shown(kMenu + "/OptionPanels"));
    Press(KeyCode::JoystickButton1); // the gamepad's B
    EXPECT_TRUE(Shown(kMainPanel));
    EXPECT_FALSE(Shown(kMenu + "/OptionsMenu"));
    Press(KeyCode::Escape); // the main panel has nothing to go back to
    EXPECT_TRUE(Shown(kMainPanel));
    ExpectNoErrors();
}
