// `fieldops play` and `fieldops autoplay --window` in a window on the virtual display: the
// screenshot option writes the frame at a game time as a PNG, the picture shows the game's
// screens, and the bot finishes the whole game in a window exactly as it does headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "engine/core/Engine.h"
#include "app/run/StoreSnapshot.h"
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

// The environment of a windowed bot run. Under AddressSanitizer the leak check at exit is left
// out for it: with the mission's GL driver threads and mixer running, LeakSanitizer's own thread
// has crashed on some machines ("Tracer caught signal 11") before checking anything. Memory
// errors still abort the run; leaks are checked in the headless runs of the same game code
// (AutoplayTest) and in the windowed scenes played inside the test program (WindowedScenesTest).
std::vector<std::string> WindowedBotEnvironment() {
#if defined(__SANITIZE_ADDRESS__)
    const char* options = std::getenv("ASAN_OPTIONS");
    return {std::string("ASAN_OPTIONS=") + (options ? options : "") + ":detect_leaks=0"};
#else
    return {};
#endif
}

// The bot plays the mission scene from a fresh start in a window; the frame at `at` seconds of
// game time is read into `picture` (left empty when no screenshot was written).
e2e::ProgramRun BotInTheMission(const std::string& at, engine::Texture2D& picture) {
    TempDir data;
    const std::string shot = data / "mission.png";
    e2e::ProgramRun run =
        RunFieldops({"autoplay", "--window", "--quiet", "--fresh", "--data-dir", data.path(),
                     "--level", "Mission", "--screenshot", shot, "--at", at, "--quit"},
                    WindowedBotEnvironment());
    LoadPng(shot, picture);
    return run;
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

// One run of the bot in the mission (each windowed second costs a small machine seconds of
// software rendering): the frame 25 s in shows the HUD over the world.
TEST(WindowedPlay, TheBotPlaysTheMissionInAWindowItsHudDrawnOverTheGroundAndTheBase) {
    // 25 s in: the intro is over and the bot walks the training run's first stretch.
    engine::Engine engine;
    engine::Texture2D picture;
    const e2e::ProgramRun run = BotInTheMission("25", picture);
    EXPECT_EQ(run.status, 1) << "the mission is not finished 25 s in";
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(picture.width(), 1280) << run.err;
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
    auto isSky = [](const engine::Color& c) { return c.b > c.r + 0.12f; };
    auto isGround = [](const engine::Color& c) {
        const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
        return hi - lo < 0.12f && hi > 0.3f && hi < 0.95f;
    };
    // The lower half between the touch controls: the base's grey concrete, no sky.
    int sky = 0, ground = 0, all = 0;
    for (int y = 100; y < 300; y += 2)
        for (int x = 300; x < 880; x += 2) {
            const engine::Color c = picture.GetPixel(x, y);
            sky += isSky(c) ? 1 : 0;
            ground += isGround(c) ? 1 : 0;
            ++all;
        }
    EXPECT_EQ(sky, 0);
    EXPECT_GT(ground, all * 7 / 10);
    // Just above the horizon, across the view: the walls, towers and buildings of the base
    // stand between the player and the sky.
    int open = 0, band = 0;
    for (int y = 352; y < 368; y += 2)
        for (int x = 0; x < 1140; x += 2) {
            open += isSky(picture.GetPixel(x, y)) ? 1 : 0;
            ++band;
        }
    EXPECT_LT(open, band / 10);
}

// The mission opens on its intro clip: two moments of it show different frames, with the
// helicopter of the clip crossing the night sky from the left half to the right.
TEST(WindowedPlay, TheMissionIntroPlaysItsFramesOnScreen) {
    // Where the darkest pixels of the sky lie (the helicopter's silhouette), from the left.
    auto helicopterAt = [](const engine::Texture2D& shot, int& count) {
        double sum = 0;
        count = 0;
        for (int y = 400; y < 720; y += 2)
            for (int x = 0; x < 1280; x += 2) {
                const engine::Color c = shot.GetPixel(x, y);
                if (c.r < 0.05f && c.g < 0.05f && c.b < 0.05f) sum += x, ++count;
            }
        return count ? sum / count : -1.0;
    };
    engine::Engine engine;
    engine::Texture2D early, late;
    for (auto [at, picture] : {std::pair{"2", &early}, std::pair{"5", &late}}) {
        SCOPED_TRACE(at);
        const e2e::ProgramRun run = BotInTheMission(at, *picture);
        EXPECT_EQ(run.err, "");
        ASSERT_EQ(picture->width(), 1280) << run.err;
    }
    int earlyDark = 0, lateDark = 0;
    EXPECT_LT(helicopterAt(early, earlyDark), 640.0);
    EXPECT_GT(helicopterAt(late, lateDark), 640.0);
    EXPECT_GT(earlyDark, 200) << "a silhouette, not a few stray pixels";
    EXPECT_GT(lateDark, 200);
    // The night sky of the clip, not the mission's HUD over its camera.
    const engine::Color sky = late.GetPixel(20, 700);
    EXPECT_LT(sky.r, 0.15f);
    EXPECT_GT(sky.b, sky.r);
}

TEST(WindowedPlay, TheBotFinishesTheWholeGameInASmallWindowAsItDoesHeadless) {
    // A 320 x 180 window showing the game's 1280 x 720 screen scaled, drawn by one thread of the
    // software renderer, for a player who switched shadows off in the graphics options: the
    // sun's depth pass would be most of the cost of the ten thousand frames, and shadows are
    // checked on their own (QualitySettingsTest, and the mission frame above, which keeps the
    // default "All"). Under the sanitizers the run takes minutes; there the whole game is
    // played headless (AutoplayTest) and the windowed scenes are checked frame by frame
    // (WindowedScenesTest), so this run is left to the plain builds.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
    GTEST_SKIP() << "the whole game in a window is left to builds without sanitizers";
#endif
    TempDir windowed, headless;
    const std::vector<fieldops::StoreRow> store = {{"OPTN_Shadows", std::string("Disable")}};
    std::string error;
    for (const TempDir* data : {&windowed, &headless})
        ASSERT_TRUE(fieldops::WriteStoreFile(*data / "prefs.sqlite", store, error)) << error;
    const std::string shot = windowed / "late.png";
    const e2e::ProgramRun run = RunFieldops(
        {"autoplay", "--window", "--size", "320x180", "--quiet", "--data-dir", windowed.path(),
         "--transcript", windowed / "transcript.txt", "--screenshot", shot, "--at", "150"},
        {"LP_NUM_THREADS=0"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = e2e::Lines(e2e::ReadFile(windowed / "transcript.txt"));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(lines[lines.size() - 2].find("result: Game Finished"), std::string::npos)
        << lines[lines.size() - 2];

    // The same seed headless: the window changes nothing the game or the bot sees.
    const e2e::ProgramRun reference =
        RunFieldops({"autoplay", "--quiet", "--data-dir", headless.path(), "--transcript",
                     headless / "transcript.txt"});
    ASSERT_EQ(reference.status, 0) << reference.err;
    std::vector<std::string> expected = e2e::Lines(e2e::ReadFile(headless / "transcript.txt"));
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i + 1 < lines.size(); ++i) // the last line is the wall time
        ASSERT_EQ(lines[i], expected[i]) << "line " << i + 1;

    // The frame written during the run is the small window's, the game's HUD in it.
    engine::Engine engine;
    engine::Texture2D picture;
    ASSERT_TRUE(LoadPng(shot, picture));
    EXPECT_EQ(picture.width(), 320);
    EXPECT_EQ(picture.height(), 180);
    // The health bar along the top left (at a quarter of its place on the full screen) is red.
    const engine::Color health = picture.GetPixel(170 / 4, 680 / 4);
    EXPECT_GT(health.r, 0.7f);
    EXPECT_LT(health.g, 0.3f);
}
