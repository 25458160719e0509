#pragma once
// WindowedRun: the window of a run that shows on a display (`fieldops play`, `fieldops autoplay
// --window`): opens it before the engine, installs its render backend into the engine, pumps its
// events around each frame and writes the --screenshot frame. Without the window's libraries in
// the build, Open fails with a message saying so.
#include <memory>
#include <string>
#include "app/cli/CommandLine.h"

namespace engine {
class Window;
}

namespace fieldops {

class WindowedRun {
public:
    WindowedRun();
    ~WindowedRun();

    // Opens the window (1280 x 720, or --size with the game's 1280 x 720 screen scaled into
    // it); false with the reason in `error`.
    bool Open(const Options& options, std::string& error);
    // Into the current engine: the screen size and the backend drawing into the window.
    void Attach();
    // The sound through SDL2_mixer (the dummy driver without a sound card); false with `error`
    // when no audio device opens at all (the game then runs silent).
    bool StartSound(std::string& error);
    // Before a frame: handles the window's events and arms the screenshot when this frame is the
    // first at or after its time. False once the window was closed.
    bool BeforeFrame();
    // After a frame: writes the screenshot when it was taken. False with `error` set when it could
    // not be written; `quit` is set when the run should end now (--quit after the shot).
    bool AfterFrame(bool& quit, std::string& error);
    // A screenshot is still to come (the run then advances in exact 1/60 s frames).
    bool shotPending() const { return shotPending_; }

private:
    std::unique_ptr<engine::Window> window_;
    std::string shotFile_;
    double shotAt_ = 0.0;
    bool quitAfterShot_ = false;
    bool shotPending_ = false, armed_ = false;
};

} // namespace fieldops
