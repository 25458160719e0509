#pragma once
// Window: the windowed platform of the game. It opens an SDL window with an OpenGL 3.3 core
// context, makes the render backend that draws the engine's frames into it, and pumps the
// window's events into the engine: keys, mouse, touches and gamepads go to InputDevice, clicks and
// taps on the UI to the EventSystem, size changes to Screen, the close button to PumpEvents'
// result.
//
// Needs a display: a desktop, or a virtual one (`xvfb-run -a -s "-screen 0 1280x720x24"`).
// The window lives as long as the Window object and any backend made from it, whichever goes
// last, so an engine holding the backend may be destroyed before or after the Window.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "engine/render/RenderBackend.h"

namespace engine {

struct WindowSettings {
    std::string title = "Field Ops";
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
    // Anti-aliasing and vertical sync follow QualitySettings from the first frame on (the
    // window's own picture has one sample per pixel; cameras draw multisampled off screen).
    bool hidden = false; // no window on the desktop (tests, captures)
    // A game screen of its own size, drawn scaled into the window (0 x 0: the screen is the
    // window and follows its size). The game's layout and pointer positions then stay those of
    // this screen whatever the window's size: resizing the window, or the game changing its
    // resolution, only scales the picture. A small window showing the whole 1280 x 720 game
    // costs a fraction of the drawing.
    int screenWidth = 0;
    int screenHeight = 0;
    // false: a window someone watches while the game is played by other means (the autoplay
    // bot). Its keys, mouse, touches and gamepads do not reach the game, and it never captures,
    // hides or locks the pointer; closing and resizing it still work.
    bool playerInput = true;

    bool fixedScreen() const { return screenWidth > 0 && screenHeight > 0; }
};

// A picture read back from the window: RGBA8, rows from top to bottom.
struct Capture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    bool empty() const { return rgba.empty(); }
    // The pixel at (x, y) counted from the bottom-left corner, as the engine counts screen pixels.
    Color Pixel(int x, int y) const;
};

class Window {
public:
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window, or returns null with the reason in `error` (no display, no OpenGL 3.3).
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);

    // A backend drawing into this window; install it with RenderWorld::SetBackend.
    std::unique_ptr<RenderBackend> CreateRenderBackend();

    // Handles the events that arrived since the last call. Returns false once the window was
    // asked to close.
    bool PumpEvents();

    // Size of the window's picture in pixels.
    int drawableWidth() const;
    int drawableHeight() const;
    std::uint32_t windowId() const;

    // Reads back the next frame the backend finishes (before it is shown). After that frame's
    // EndFrame, `lastCapture()` holds it.
    void CaptureNextFrame();
    const Capture& lastCapture() const;

    // Writes a capture as a PNG file; false with the reason in `error` when it cannot.
    static bool WritePng(const Capture& capture, const std::string& path, std::string& error);

    struct Impl;

private:
    explicit Window(std::shared_ptr<Impl> impl);
    std::shared_ptr<Impl> impl_;
};

} // namespace engine
