#pragma once
// A window of 320 x 240 on the virtual display with the OpenGL backend installed in a fresh
// engine, and helpers for reading the frames it draws.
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
