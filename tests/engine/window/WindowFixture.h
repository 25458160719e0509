#pragma once
// A window of 320 x 240 on the virtual display with the OpenGL backend installed in a fresh
// engine, and helpers for reading the frames it draws.
#include <SDL.h>
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include <string>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/Window.h"

using namespace engine;

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetResolution(320, 240, false);
        WindowSettings settings;
        settings.width = 320;
        settings.height = 240;
        std::string error;
        window = Window::Open(settings, error);
        ASSERT_TRUE(window) << error;
        RenderWorld::Current().SetBackend(window->CreateRenderBackend());
        // The desktop's pointer away from the window, so that only the test's events move it.
        SDL_WarpMouseGlobal(1270, 710);
        window->PumpEvents();
    }

    // Draws one frame and returns it.
    const Capture& Frame() {
        window->PumpEvents();
        window->CaptureNextFrame();
        engine.Step();
        return window->lastCapture();
    }

    Camera* MakeCamera(Color background) {
        GameObject* go = GameObject::Create("Main Camera");
        auto* camera = go->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = background;
        return camera;
    }

    Material* MakeCube(Vector3 at, Color color) {
        GameObject* go = GameObject::Create("Cube");
        go->transform().SetPosition(at);
        go->AddComponent<MeshFilter>()->sharedMesh = Mesh::GetBuiltin(PrimitiveType::Cube);
        auto* renderer = go->AddComponent<MeshRenderer>();
        Material* m = renderer->material();
        m->color = color;
        return m;
    }

    // A screen-space canvas covering the window, with an event system.
    Transform* MakeCanvas() {
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        RectTransform* canvasRect = RectTransform::CreateObject("Canvas");
        canvasRect->gameObject().AddComponent<Canvas>()->FitToScreen(320.f, 240.f);
        return &canvasRect->transform();
    }

    // A rectangle of w x h pixels with its bottom-left corner at (x, y) of its parent.
    static RectTransform* Place(const char* name, Transform* parent, float x, float y, float w,
                                float h) {
        RectTransform* rt = RectTransform::CreateObject(name, parent);
        rt->SetAnchors({0.f, 0.f}, {0.f, 0.f});
        rt->pivot = {0.f, 0.f};
        rt->sizeDelta = {w, h};
        rt->SetAnchoredPosition({x, y});
        return rt;
    }

    // Mouse and touch events at screen pixel (x, y) (bottom-left origin), handled at once.
    void Mouse(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = window->windowId();
            e.motion.x = int(x);
            e.motion.y = int(240.f - y);
        } else {
            e.button.windowID = window->windowId();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = int(x);
            e.button.y = int(240.f - y);
        }
        SDL_PushEvent(&e);
        window->PumpEvents();
    }
    void Finger(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 3;
        e.tfinger.x = x / 320.f;
        e.tfinger.y = (240.f - y) / 240.f;
        e.tfinger.pressure = 1.f;
        SDL_PushEvent(&e);
        window->PumpEvents();
    }

    Engine engine;
    std::unique_ptr<Window> window;
};

inline bool Near(const Color& a, const Color& b, float tolerance = 0.05f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

inline int CountPixels(const Capture& c, bool (*pred)(const Color&)) {
    int n = 0;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            n += pred(c.Pixel(x, y)) ? 1 : 0;
    return n;
}

inline bool Reddish(const Color& c) {
    return c.r > 0.3f && c.g < 0.15f && c.b < 0.15f;
}
