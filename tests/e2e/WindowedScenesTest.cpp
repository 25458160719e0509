// The game's own scenes (content/scenes/*.json) drawn in a 1280 x 720 window on the virtual
// display and read back pixel by pixel: the sky-dive's controls and the mission's HUD show their
// labels' glyphs in their rectangles, taps at a drawn button's place act through the window's
// events, night vision tints the mission's view (and not its HUD), and the fades go black when
// the scene changes behind them.
#include <gtest/gtest.h>

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>
#include "app/run/GameContent.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequests.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/window/Window.h"
#include "game/hud/Fader.h"
#include "game/hud/ScreenFader.h"
#include "game/hud/StatusBar.h"
#include "game/mission/myGameManager.h"
#include "game/skydive/SkyDiver.h"
#include "tests/game/GameContent.h"

namespace {

using engine::Capture;
using engine::Color;

// Where a UI element lies on the screen, in pixels from the bottom-left corner.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // [x0, x1) x [y0, y1)
    int area() const { return std::max(0, x1 - x0) * std::max(0, y1 - y0); }
    int centreX() const { return (x0 + x1) / 2; }
    int centreY() const { return (y0 + y1) / 2; }
};

PixelRect ScreenRectOf(const engine::Component& c) {
    const auto* rect = c.GetComponent<engine::RectTransform>();
    if (!rect) return {};
    engine::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    return {int(std::lround(corners[0].x)), int(std::lround(corners[0].y)),
            int(std::lround(corners[2].x)), int(std::lround(corners[2].y))};
}

// The pixels of a label's own colour inside its rectangle, and in how many separate runs of
// columns they lie (letters side by side leave gaps between them).
struct Ink {
    int pixels = 0;
    int area = 0;
    int columnRuns = 0;
};

Ink InkOf(const Capture& frame, const engine::Text& label) {
    const PixelRect r = ScreenRectOf(label);
    const Color want = label.color;
    Ink ink;
    ink.area = r.area();
    bool inRun = false;
    for (int x = r.x0; x < r.x1; ++x) {
        int column = 0;
        for (int y = r.y0; y < r.y1; ++y) {
            const Color p = frame.Pixel(x, y);
            const float d =
                std::abs(p.r - want.r) + std::abs(p.g - want.g) + std::abs(p.b - want.b);
            column += d < 0.3f ? 1 : 0;
        }
        ink.pixels += column;
        if (column > 0 && !inRun) ++ink.columnRuns;
        inRun = column > 0;
    }
    return ink;
}

int GlyphCount(const std::string& text) {
    return int(std::count_if(text.begin(), text.end(), [](char c) { return c != ' '; }));
}

// Glyphs, not a filled box and not nothing: some ink, less than half the rectangle, and (for a
// word) in more than one run of columns.
testing::AssertionResult ShowsGlyphs(const Capture& frame, const engine::Text& label) {
    const Ink ink = InkOf(frame, label);
    const int runs = std::min(2, GlyphCount(label.text));
    if (ink.pixels >= 15 && ink.pixels * 2 < ink.area && ink.columnRuns >= runs)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "\"" << label.text << "\" at " << label.gameObject().name << ": " << ink.pixels
           << " ink pixels in " << ink.area << ", " << ink.columnRuns << " column runs";
}

// Share of the frame's pixels that are (nearly) black.
float BlackShare(const Capture& frame) {
    int black = 0;
    for (int y = 0; y < frame.height; y += 2)
        for (int x = 0; x < frame.width; x += 2) {
            const Color p = frame.Pixel(x, y);
            black += std::max({p.r, p.g, p.b}) < 0.04f ? 1 : 0;
        }
    return float(black) / float(((frame.width + 1) / 2) * ((frame.height + 1) / 2));
}

// Share of the frame's pixels in the night-vision green: green light with little red and blue.
float NightGreenShare(const Capture& frame) {
    int green = 0;
    for (int y = 0; y < frame.height; y += 2)
        for (int x = 0; x < frame.width; x += 2) {
            const Color p = frame.Pixel(x, y);
            green += p.g > 0.05f && p.r < 0.35f * p.g + 0.02f && p.b < 0.45f * p.g + 0.02f ? 1 : 0;
        }
    return float(green) / float(((frame.width + 1) / 2) * ((frame.height + 1) / 2));
}

class WindowedScenes : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string root = gamecontent::FindContentRoot();
        ASSERT_FALSE(root.empty()) << "no content folder";
        engine::WindowSettings settings;
        std::string error;
        window_ = engine::Window::Open(settings, error);
        ASSERT_TRUE(window_) << error;
        engine_ = std::make_unique<engine::Engine>();
        content_ = std::make_unique<fieldops::GameContent>(root);
        content_->InstallInto();
        engine::WebRequests::settings().offline = true;
        engine::Screen::SetResolution(1280, 720, false);
        engine::RenderWorld::Current().SetBackend(window_->CreateRenderBackend());
    }

    void TearDown() override {
        engine_.reset();
        window_.reset();
    }

    // Loads a scene of the game by name and runs its first frame.
    void Load(const std::string& scene) {
        engine::SceneManager::LoadScene(scene);
        Step();
        Step();
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name, scene)
            << content_->TakeLoadError() << gamecontent::Joined(engine_->log().Errors());
    }

    // One frame, drawn into the window and read back.
    const Capture& Frame() {
        window_->PumpEvents();
        window_->CaptureNextFrame();
        engine_->Step();
        return window_->lastCapture();
    }
    // One frame, drawn but not read back.
    void Step() {
        window_->PumpEvents();
        engine_->Step();
    }
    // Runs frames until `done` holds (true) or `seconds` of game time went by (false), without
    // drawing them.
    template <class F> bool RunUntil(F done, double seconds) {
        auto& world = engine::RenderWorld::Current();
        world.renderingEnabled = false;
        const double until = double(engine::Time::unscaledTime()) + seconds;
        bool met = false;
        while (!(met = done()) && double(engine::Time::unscaledTime()) < until)
            Step();
        world.renderingEnabled = true;
        return met;
    }

    // A tap with the mouse at a point of the screen (pixels from the bottom-left corner),
    // through the window's own events.
    void ClickAt(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.windowID = window_->windowId();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_PRESSED;
        e.button.x = x;
        e.button.y = engine::Screen::height() - y;
        SDL_PushEvent(&e);
        e.type = SDL_MOUSEBUTTONUP;
        e.button.state = SDL_RELEASED;
        SDL_PushEvent(&e);
        Step();
    }

    // A tap with a finger on a touch screen at a point of the screen: down in one frame, up in
    // the next (touch positions are a share of the window's size, rows from the top).
    void TapAt(int x, int y) {
        SDL_Event e{};
        e.type = SDL_FINGERDOWN;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 7;
        e.tfinger.windowID = window_->windowId();
        e.tfinger.x = float(x) / float(engine::Screen::width());
        e.tfinger.y = 1.f - float(y) / float(engine::Screen::height());
        e.tfinger.pressure = 1.f;
        SDL_PushEvent(&e);
        Step();
        e.type = SDL_FINGERUP;
        SDL_PushEvent(&e);
        Step();
    }

    engine::GameObject& At(const std::string& path) {
        return gamecontent::ObjectAt(engine_->activeScene(), path);
    }
    template <class T> T& At(const std::string& path) {
        return gamecontent::ComponentAt<T>(engine_->activeScene(), path);
    }
    void ExpectNoErrors() {
        EXPECT_TRUE(engine_->log().Errors().empty())
            << gamecontent::Joined(engine_->log().Errors());
    }

    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<fieldops::GameContent> content_;
};

} // namespace

TEST_F(WindowedScenes, TheSkyDiveDrawsItsControlsAndTheHelicoptersArrivalFadesToBlack) {
    Load("SkyDive");
    const char* const choices[] = {"Stick", "Tilt", "Swipe"};
    {
        const Capture& frame = Frame();
        for (const char* name : choices) {
            auto& label =
                At<engine::Text>(std::string("SkyDiveControls/SteeringChoice/") + name + "/Text");
            EXPECT_EQ(label.text, name);
            EXPECT_TRUE(ShowsGlyphs(frame, label));
        }
    }

    // The helicopter reaches the drop point: the screen fader goes black, and the jump button
    // shows once it clears.
    auto& fade = At<engine::Image>("ScreenFader");
    ASSERT_TRUE(RunUntil([&] { return fade.color.a >= 0.99f; }, 60.0)) << "no fade";
    EXPECT_GT(BlackShare(Frame()), 0.99f) << "the cut is hidden, controls included";
    engine::GameObject& jump = At("SkyDiveControls/JumpButton");
    ASSERT_TRUE(RunUntil([&] { return jump.activeInHierarchy() && fade.color.a <= 0.01f; }, 10.0));
    auto& jumpLabel = At<engine::Text>("SkyDiveControls/JumpButton/Text");
    {
        const Capture& frame = Frame();
        EXPECT_LT(BlackShare(frame), 0.5f);
        EXPECT_TRUE(ShowsGlyphs(frame, jumpLabel));
    }

    // A click where the jump button is drawn jumps, and the parachute button takes its place.
    auto* diver = SkyDiver::SkyDiver::Instance().get();
    ASSERT_NE(diver, nullptr);
    using States = SkyDiver::SkyDiver::States;
    EXPECT_EQ(diver->currentState, States::Land) << "waits for the jump button";
    const PixelRect button = ScreenRectOf(jumpLabel);
    ClickAt(button.centreX(), button.centreY());
    EXPECT_TRUE(RunUntil([&] { return diver->currentState == States::FreeFall; }, 3.0));
    ASSERT_TRUE(At("SkyDiveControls/ParachuteButton").activeInHierarchy());
    EXPECT_TRUE(ShowsGlyphs(Frame(), At<engine::Text>("SkyDiveControls/ParachuteButton/Text")));
    ExpectNoErrors();
}

TEST_F(WindowedScenes, TheGlyphCheckFailsWhereALabelIsNotDrawn) {
    Load("SkyDive");
    auto& stick = At<engine::Text>("SkyDiveControls/SteeringChoice/Stick/Text");
    auto& tilt = At<engine::Text>("SkyDiveControls/SteeringChoice/Tilt/Text");
    ASSERT_TRUE(ShowsGlyphs(Frame(), stick));
    // The same button without its label: its face alone is no glyphs, the next label still is.
    stick.enabled = false;
    const Capture& frame = Frame();
    EXPECT_FALSE(ShowsGlyphs(frame, stick));
    EXPECT_TRUE(ShowsGlyphs(frame, tilt));
    // An empty label draws nothing either.
    stick.enabled = true;
    stick.text = "";
    EXPECT_FALSE(ShowsGlyphs(Frame(), stick));
}

TEST_F(WindowedScenes, TheMissionHudShowsItsLabelsAndNightVisionTintsTheViewNotTheHud) {
    Load("Mission");
    ASSERT_TRUE(gamecontent::PassMissionIntro());
    RunUntil([] { return false; }, 1.0);
    const Capture& before = Frame();
    int labels = 0;
    for (engine::Text* label : At("HUD").GetComponentsInChildren<engine::Text>()) {
        if (!label->isShown() || label->color.a < 0.5f || GlyphCount(label->text) == 0) continue;
        EXPECT_TRUE(ShowsGlyphs(before, *label));
        ++labels;
    }
    EXPECT_GE(labels, 3) << "the kill counter and the objectives button at least";
    const float greenBefore = NightGreenShare(before);
    EXPECT_LT(greenBefore, 0.3f);

    // The night-vision button of the HUD, tapped where it is drawn.
    const PixelRect button = ScreenRectOf(At("HUD/NightVision").transform());
    TapAt(button.centreX(), button.centreY());
    ASSERT_TRUE(StatusBar::instance->NightView);
    const Capture& after = Frame();
    EXPECT_GT(NightGreenShare(after), greenBefore + 0.4f) << "the view is green";
    // The HUD is drawn over the filtered view, in its own colours.
    const PixelRect health = ScreenRectOf(At("HUD/HealthBar").transform());
    const Color bar = after.Pixel(health.x0 + 4, health.centreY());
    EXPECT_GT(bar.r, 0.6f);
    EXPECT_LT(bar.g, 0.3f);

    // Again: the view's own colours come back.
    TapAt(button.centreX(), button.centreY());
    EXPECT_FALSE(StatusBar::instance->NightView);
    EXPECT_LT(NightGreenShare(Frame()), greenBefore + 0.1f);
    ExpectNoErrors();
}

TEST_F(WindowedScenes, TheMenuFadesToBlackIntoTheLoadingScreenWhichFadesToBlackIntoTheMission) {
    Load("MainMenu");
    RunUntil([] { return false; }, 1.0);
    EXPECT_LT(BlackShare(Frame()), 0.5f);

    // The loading button's way into a level: the level in "sceneToLoad", the fade into the
    // loading scene.
    engine::PlayerPrefs::SetString("sceneToLoad", "Mission");
    engine::FindObjectOfType<Fader>()->FadeIntoLevel("LoadingScreen");
    const double asked = double(engine::Time::unscaledTime());
    // Each frame drawn until the loading scene shows: the last frame of the menu is black, and
    // none before half a second is.
    double lastMenuFrame = 0.0;
    float lastMenuBlack = 0.f;
    for (int i = 0; i < 120 && engine::SceneManager::GetActiveScene().name == "MainMenu"; ++i) {
        const float black = BlackShare(Frame());
        const double t = double(engine::Time::unscaledTime()) - asked;
        if (t < 0.5) {
            EXPECT_LT(black, 0.9f) << "already black after " << t << " s";
        }
        lastMenuFrame = t;
        lastMenuBlack = black;
    }
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "LoadingScreen");
    EXPECT_GT(lastMenuFrame, 0.9);
    EXPECT_GT(lastMenuBlack, 0.99f);
    Step();
    {
        const Capture& frame = Frame();
        EXPECT_LT(BlackShare(frame), 0.9f);
        EXPECT_TRUE(ShowsGlyphs(frame, At<engine::Text>("Loading/Title")));
    }

    // The loading scene fades to black in turn before the mission takes over.
    float lastLoadingBlack = 0.f;
    for (int i = 0; i < 600 && engine::SceneManager::GetActiveScene().name == "LoadingScreen"; ++i)
        lastLoadingBlack = BlackShare(Frame());
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "Mission");
    EXPECT_GT(lastLoadingBlack, 0.99f);
    ExpectNoErrors();
}

TEST_F(WindowedScenes, AFadeInsideTheMissionGoesBlackAndShowsTheMissionAgain) {
    Load("Mission");
    ASSERT_TRUE(gamecontent::PassMissionIntro());
    RunUntil([] { return false; }, 1.0);
    // What a rescue does: the manager's fade plays "Fader In" while the scene changes behind it.
    engine::GameObject* fade = myGameManager::Instance->Fader.get();
    ASSERT_NE(fade, nullptr);
    fade->GetComponent<engine::Animator>()->Play("Fader In");
    RunUntil([] { return false; }, 1.5);
    EXPECT_GT(BlackShare(Frame()), 0.99f);
    RunUntil([] { return false; }, 2.0);
    EXPECT_LT(BlackShare(Frame()), 0.5f) << "the mission shows again";
    ExpectNoErrors();
}
