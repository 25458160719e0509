/*
 * Ties a window to an engine and takes at most one screenshot. Open comes first, Attach and
 * StartSound need a current engine, and BeforeFrame and AfterFrame then bracket each step. A shot
 * moves from pending to armed before its frame and is cleared after it. Without GAME_HAVE_WINDOW
 * the same methods are built as stubs whose Open fails.
 */
#include "app/run/WindowedRun.h"

#include "engine/core/Time.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"
#ifdef GAME_HAVE_WINDOW
#include "engine/audio/AudioWorld.h"
#include "engine/video/FrameSequenceVideoBackend.h"
#include "engine/video/VideoWorld.h"
#include "engine/window/Audio.h"
#include "engine/window/Window.h"
#endif

namespace fieldops {

namespace {
// The game's screen size, whatever size the window has.
constexpr int kWidth = 1280, kHeight = 720;
constexpr double kFrame = 1.0 / 60.0;
} // namespace

WindowedRun::WindowedRun() = default;
// Defined here because destroying the unique_ptr needs the full engine::Window, which the header
// only forward-declares.
WindowedRun::~WindowedRun() = default;

#ifdef GAME_HAVE_WINDOW

bool WindowedRun::Open(const Options& options, std::string& error) {
    engine::WindowSettings settings;
    settings.width = options.windowWidth;
    settings.height = options.windowHeight;
    // The bot plays an autoplay run: the window only shows it, and leaves the pointer alone.
    settings.playerInput = options.command != Command::Autoplay;
    if (options.sizeGiven) {
        // The game keeps its own screen; the window shows it scaled.
        settings.screenWidth = kWidth;
        settings.screenHeight = kHeight;
    }
    window_ = engine::Window::Open(settings, error);
    shotFile_ = options.screenshot;
    shotAt_ = options.screenshotAt;
    quitAfterShot_ = options.quitAfterShot;
    // A file name is what requests a shot; without one, BeforeFrame never arms.
    shotPending_ = !shotFile_.empty();
    return window_ != nullptr;
}

void WindowedRun::Attach() {
    engine::Screen::SetResolution(kWidth, kHeight, false);
    // Goes through window_, so Open must have succeeded before this is called.
    engine::RenderWorld::Current().SetBackend(window_->CreateRenderBackend());
    // Videos show their frames in the window (headless runs decode none).
    engine::VideoWorld::Current().SetBackend(std::make_unique<engine::FrameSequenceVideoBackend>());
}

bool WindowedRun::StartSound(std::string& error) {
    std::string driver;
    std::unique_ptr<engine::AudioBackend> audio = engine::OpenMixerAudio(driver, error);
    // On failure the engine keeps the audio backend it had, and the caller decides whether to go
    // on.
    if (!audio) return false;
    engine::AudioWorld::Current().SetBackend(std::move(audio));
    return true;
}

bool WindowedRun::BeforeFrame() {
    if (!window_->PumpEvents()) return false;
    // The clock still shows the previous frame here, so one frame length is added to get the
    // coming frame's time. For a shot at 2.0 s, arming happens once the clock reads about 1.983.
    // Unscaled time keeps this independent of the game's time scale.
    if (shotPending_ && !armed_ && double(engine::Time::unscaledTime()) + kFrame >= shotAt_) {
        window_->CaptureNextFrame();
        armed_ = true;
    }
    return true;
}

bool WindowedRun::AfterFrame(bool& quit, std::string& error) {
    quit = false;
    if (!armed_) return true;
    // Both flags drop before the write, so a failed write is not tried again and later frames pass
    // straight through.
    armed_ = shotPending_ = false;
    if (!engine::Window::WritePng(window_->lastCapture(), shotFile_, error)) return false;
    quit = quitAfterShot_;
    return true;
}

#else

bool WindowedRun::Open(const Options&, std::string& error) {
    error = "no window backend is built into this program (SDL2, SDL2_ttf and epoxy were "
            "missing at build time)";
    return false;
}
void WindowedRun::Attach() {}
bool WindowedRun::StartSound(std::string& error) {
    error = "no audio backend is built into this program";
    return false;
}
bool WindowedRun::BeforeFrame() {
    // Reads as a closed window, so a frame loop ends before its first step.
    return false;
}
bool WindowedRun::AfterFrame(bool& quit, std::string&) {
    quit = true;
    return true;
}

#endif

} // namespace fieldops
