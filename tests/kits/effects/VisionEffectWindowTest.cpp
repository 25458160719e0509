// The vision filters drawn by the OpenGL backend give the picture their CPU pixel rules give.
#include <gtest/gtest.h>
#include <memory>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"
#include "engine/window/Window.h"
#include "kits/effects/NightVisionEffect.h"
#include "kits/effects/ThermalVisionEffect.h"
#include "kits/effects/VisionEffectComponents.h"
#include "kits/effects/VisionShaders.h"

using namespace engine;

TEST(VisionEffectWindow, NightAndThermalVisionTintTheFrameAsTheirPixelRulesSay) {
    visionfx::RegisterVisionEffectComponents(Registry::Global());
    Engine engine;
    Screen::SetResolution(160, 120, false);
    WindowSettings settings;
    settings.width = 160;
    settings.height = 120;
    std::string error;
    std::unique_ptr<Window> window = Window::Open(settings, error);
    // If no window can be opened the test stops here with the reason from Open, before window is
    // dereferenced.
    ASSERT_TRUE(window) << error;
    RenderWorld::Current().SetBackend(window->CreateRenderBackend());

    const Color scene{0.5f, 0.3f, 0.2f, 1.f};
    GameObject* go = GameObject::Create("Main Camera");
    auto* camera = go->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = scene;
    auto* night = go->AddComponent<visionfx::NightVisionEffect>();
    // Grain would add a change from frame to frame, so it is off in both effects and the pixel
    // depends on the scene colour and settings alone.
    night->noise = 0.f;
    auto* thermal = go->AddComponent<visionfx::ThermalVisionEffect>();
    thermal->noise = 0.f;
    // One filter runs at a time, so each comparison sees a single pixel rule.
    thermal->enabled = false;

    // The capture has to be requested before the step that draws the frame. Pixel (80, 60) is the
    // middle of the 160 by 120 picture.
    auto frame = [&] {
        window->CaptureNextFrame();
        engine.Step();
        return window->lastCapture().Pixel(80, 60);
    };
    auto expectNear = [](const Color& got, const Color& want) {
        // 0.02 is about five 8-bit steps, which leaves room for rounding in the graphics pipeline.
        EXPECT_NEAR(got.r, want.r, 0.02f);
        EXPECT_NEAR(got.g, want.g, 0.02f);
        EXPECT_NEAR(got.b, want.b, 0.02f);
    };
    const Color green = frame();
    // The expected colour comes from the effect's own material at the same pixel, so changed
    // default settings do not break the comparison.
    expectNear(green, visionfx::ShadePixel(*night->material(), scene, 80, 60));
    // The scene has more red than green, 0.5 against 0.3, so an unfiltered frame could not pass
    // this.
    EXPECT_GT(green.g, 2.f * green.r) << "night vision tints the frame green";

    night->enabled = false;
    thermal->enabled = true;
    const Color heat = frame();
    expectNear(heat, visionfx::ShadePixel(*thermal->material(), scene, 80, 60));

    thermal->enabled = false;
    // With both filters off the plain scene colour must return.
    expectNear(frame(), scene);
}
