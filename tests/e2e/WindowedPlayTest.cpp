// `fieldops play` in a window on the virtual display: the screenshot option writes the frame at
// a game time as a PNG, and the picture shows the game's screens.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/render/Texture2D.h"
#include "tests/e2e/Program.h"

using e2e::RunFieldops;
using e2e::TempDir;

namespace {
// The screenshot as a texture (pixel coordinates from the bottom-left corner).
bool LoadPng(const std::string& path, engine::Texture2D& into) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    return !bytes.empty() && into.LoadImage(bytes);
}

bool IsWhite(const engine::Color& c) {
    return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
}
} // namespace

TEST(WindowedPlay, ScreenshotOfTheMainMenuShowsTheTitleOverTheBackground) {
    TempDir data;
    const std::string shot = data / "menu.png";
    const e2e::ProgramRun run = RunFieldops({"play", "--fresh", "--data-dir", data.path(),
                                             "--screenshot", shot, "--at", "8", "--quit"});
    ASSERT_EQ(run.status, 0) << run.err;
    engine::Engine engine;
    engine::Texture2D picture;
    ASSERT_TRUE(LoadPng(shot, picture));
    ASSERT_EQ(picture.width(), 1280);
    ASSERT_EQ(picture.height(), 720);
    // The title's glyphs: white pixels in its band at the top centre, the menu's blue around it.
    int titleWhite = 0;
    for (int y = 610; y < 670; ++y)
        for (int x = 500; x < 780; ++x)
            titleWhite += IsWhite(picture.GetPixel(x, y)) ? 1 : 0;
    EXPECT_GT(titleWhite, 500);
    EXPECT_LT(titleWhite, 280 * 60 / 2) << "glyphs, not a filled box";
    const engine::Color corner = picture.GetPixel(20, 360);
    EXPECT_GT(corner.b, corner.r + 0.15f) << "the menu's blue background";
}

TEST(WindowedPlay, AScreenshotThatCannotBeWrittenFailsNamingTheFile) {
    TempDir data;
    const e2e::ProgramRun run = RunFieldops({"play", "--data-dir", data.path(), "--screenshot",
                                             data / "no-such-folder/x.png", "--quit"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no-such-folder/x.png"), std::string::npos) << run.err;
}

TEST(WindowedPlay, TheBotPlaysTheMissionInAWindowWithItsHudDrawn) {
    TempDir data;
    const std::string shot = data / "hud.png";
    const e2e::ProgramRun run =
        RunFieldops({"autoplay", "--window", "--quiet", "--fresh", "--data-dir", data.path(),
                     "--level", "Mission", "--screenshot", shot, "--at", "60", "--quit"});
    EXPECT_EQ(run.status, 1) << "the mission is not finished in a minute";
    EXPECT_EQ(run.err, "");
    engine::Engine engine;
    engine::Texture2D picture;
    ASSERT_TRUE(LoadPng(shot, picture)) << run.err;
    // The health bar along the top left is red.
    const engine::Color health = picture.GetPixel(170, 680);
    EXPECT_GT(health.r, 0.7f);
    EXPECT_LT(health.g, 0.3f);
    // The magazine count at the bottom right is drawn in white glyphs.
    int white = 0;
    for (int y = 60; y < 100; ++y)
        for (int x = 995; x < 1045; ++x)
            white += IsWhite(picture.GetPixel(x, y)) ? 1 : 0;
    EXPECT_GT(white, 40);
    EXPECT_LT(white, 50 * 40 / 2);
}
