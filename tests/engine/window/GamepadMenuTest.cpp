// A menu played with a gamepad in a real window: SDL's virtual pad's d-pad moves the selection
// (which shows lit), A presses the selected button and Start answers as Escape does.
#include <SDL.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyShortcut.h"
#include "tests/engine/window/WindowFixture.h"

TEST_F(WindowTest, APadsDpadMovesTheMenuSelectionAPressesItAndStartPauses) {
    MakeCamera(Color::black());
    Transform* canvas = MakeCanvas();
    std::vector<std::string> clicks;
    // A 200 x 60 face drawn at half brightness until selected.
    auto MenuButton = [&](const char* name, Transform* parent, float x, float y) {
        RectTransform* rt = Place(name, parent, x, y, 200.f, 60.f);
        rt->gameObject().AddComponent<Image>()->color = {0.f, 0.8f, 0.f, 1.f};
        auto* b = rt->gameObject().AddComponent<Button>();
        b->colors.normalColor = {0.5f, 0.5f, 0.5f, 1.f};
        b->colors.selectedColor = Color::white();
        b->onClick.AddListener([&clicks, name] { clicks.push_back(name); });
        return b;
    };
    MenuButton("Play", canvas, 60.f, 140.f);   // centre (160, 170)
    MenuButton("Options", canvas, 60.f, 40.f); // centre (160, 70)
    Button* pause = MenuButton("Pause", canvas, 280.f, 200.f);
    pause->navigation.mode = Navigation::Mode::None;
    pause->gameObject().AddComponent<KeyShortcut>()->key = KeyCode::Escape;

    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    window->PumpEvents(); // the pad is opened
    SDL_Joystick* pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(pad, nullptr);
    auto press = [&](SDL_GameControllerButton button) {
        SDL_JoystickSetVirtualButton(pad, button, 1);
        SDL_JoystickUpdate();
        Frame();
        SDL_JoystickSetVirtualButton(pad, button, 0);
        SDL_JoystickUpdate();
        Frame();
    };
    auto green = [&](const Capture& c, int y) { return c.Pixel(160, y).g; };

    Frame();
    EXPECT_NEAR(green(Frame(), 170), 0.4f, 0.03f) << "nothing selected: both faces dim";
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN); // the first move selects the top button
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    const Capture& lit = Frame();
    EXPECT_NEAR(green(lit, 70), 0.8f, 0.03f) << "the selected button shows lit";
    EXPECT_NEAR(green(lit, 170), 0.4f, 0.03f);
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(clicks, std::vector<std::string>{"Options"});
    press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    press(SDL_CONTROLLER_BUTTON_A);
    press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Options", "Play", "Pause"}));
    SDL_JoystickDetachVirtual(index);
    window->PumpEvents();
}
