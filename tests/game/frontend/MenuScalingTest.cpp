// The main menu is laid out for 1280 x 720; in a larger window it is drawn larger in the same
// places, and taps find its buttons where they are drawn.
#include <gtest/gtest.h>

#include "engine/render/Screen.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/frontend/MainMenuFixture.h"

using menutest::kMainPanel;
using menutest::kMenu;

namespace {
using MenuScaling = menutest::MainMenuScene;
} // namespace

TEST_F(MenuScaling, TheMenuScalesWithTheWindowAndTapsReachItsButtonsThere) {
    engine::PlayerPrefs::SetInt("rate", 1); // no rating popup over the menu
    engine::Screen::SetResolution(1280, 720, false);
    LoadMenu();
    auto corners = [&] {
        engine::Vector3 c[4];
        At<engine::RectTransform>(kMainPanel + "/OptionsButton").GetWorldCorners(c);
        return std::pair(engine::Vector2(c[0]), engine::Vector2(c[2]));
    };
    const auto [low, high] = corners();
    ASSERT_GT(high.x - low.x, 10.f);

    engine::Screen::SetResolution(1920, 1080, false);
    engine.Step();
    const auto [low2, high2] = corners();
    EXPECT_NEAR(low2.x, low.x * 1.5f, 0.01f);
    EXPECT_NEAR(low2.y, low.y * 1.5f, 0.01f);
    EXPECT_NEAR(high2.x, high.x * 1.5f, 0.01f);
    EXPECT_NEAR(high2.y, high.y * 1.5f, 0.01f);

    // A tap where the button is drawn now, outside where it was, opens the options.
    const engine::Vector2 centre = (low2 + high2) * 0.5f;
    ASSERT_FALSE(centre.x >= low.x && centre.x < high.x && centre.y >= low.y && centre.y < high.y)
        << "the button has moved";
    ASSERT_NE(engine::EventSystem::current(), nullptr);
    engine::EventSystem::current()->Tap(centre);
    engine.RunFor(0.3);
    EXPECT_TRUE(Shown(kMenu + "/OptionsMenu/MainOptionsPanel"));
    ExpectNoErrors();
}
