#pragma once
// What the window's pieces share (private to engine/window: the SDL and GL types stay here).
#include <SDL.h>
#include <epoxy/gl.h>
#include <memory>
#include <vector>
#include "engine/window/Window.h"

namespace engine {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    WindowSettings settings;
    bool captureRequested = false;
    Capture capture;
    // Where the last mouse press went down, for telling a click from a drag.
    float pressX = 0.f, pressY = 0.f;
    bool pressed = false;
    bool pointerKnown = false;
    // Open gamepads, and whether their triggers are past the press point.
    std::vector<SDL_GameController*> pads;
    bool fireHeld = false, aimHeld = false;

    ~Impl();
    void MakeCurrent() const { SDL_GL_MakeCurrent(window, context); }
};

std::unique_ptr<RenderBackend> MakeGlRenderBackend(std::shared_ptr<Window::Impl> window);

} // namespace engine
