// The cost of drawing the UI of a frame on the CPU side: finding the shown graphics, sorting them
// into drawing order and handing their quads and labels to the backend (the null backend here,
// so the GPU's share is not in it). Measured on the main menu and on the mission's HUD (its intro
// passed), after five seconds of play, and on a screen of sliced, tiled and radially filled
// images, which are drawn as triangles. `allocs/frame` counts the heap allocations of the steady
// frames (the target is none).
//
// Run from the build tree, so that the content folder is found above it:
//   build/release/bench/game/ui/game_ui_bench
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/app/AllocationCount.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiOverlay.h"
#include "tests/game/GameContent.h"

namespace {

void DrawUi(benchmark::State& state, const char* scene, bool passIntro) {
    engine::Engine engine;
    if (!gamecontent::UseGameContent()) {
        state.SkipWithError("no content folder");
        return;
    }
    engine::SceneManager::LoadScene(scene);
    engine.Step();
    if (passIntro && !gamecontent::PassMissionIntro()) {
        state.SkipWithError("the mission has no intro");
        return;
    }
    engine.RunFor(5.0);
    auto* overlay = engine.FindService<engine::UiOverlay>();
    if (!overlay) {
        state.SkipWithError("the scene has no canvas");
        return;
    }
    engine::NullRenderBackend backend;
    auto frame = [&] {
        backend.BeginFrame(1280, 720);
        overlay->DrawOverlay(backend);
        backend.EndFrame();
    };
    frame(); // the backend's buffers grow once
    frame();
    const uint64_t allocationsBefore = benchalloc::AllocationCount();
    for (auto _ : state)
        frame();
    state.counters["graphics"] = overlay->drawnGraphics();
    state.counters["allocs/frame"] =
        double(benchalloc::AllocationCount() - allocationsBefore) / double(state.iterations());
}

void BM_DrawMainMenuUi(benchmark::State& state) {
    DrawUi(state, "MainMenu", false);
}
BENCHMARK(BM_DrawMainMenuUi)->Unit(benchmark::kMicrosecond);

void BM_DrawMissionHud(benchmark::State& state) {
    DrawUi(state, "Mission", true);
}
BENCHMARK(BM_DrawMissionHud)->Unit(benchmark::kMicrosecond);

// Images drawn as triangles: 40 radial fills sweeping round as cool-down rings do, 40 sliced
// panels and 20 tiled strips, each changing every frame.
void BM_DrawImageMeshes(benchmark::State& state) {
    engine::Engine engine;
    auto texture = std::make_unique<engine::Texture2D>(32, 32);
    std::unique_ptr<engine::Sprite> sprite =
        engine::Sprite::Create(engine::Ref<engine::Texture2D>(texture.get()));
    sprite->border = {8.f, 8.f, 8.f, 8.f};
    engine::RectTransform* root = engine::RectTransform::CreateObject("Canvas");
    root->gameObject().AddComponent<engine::Canvas>()->FitToScreen(1280.f, 720.f);
    std::vector<engine::Image*> images;
    for (int i = 0; i < 100; ++i) {
        engine::RectTransform* rt =
            engine::RectTransform::CreateObject("Image", &root->transform());
        rt->sizeDelta = {120.f, 60.f};
        rt->SetAnchoredPosition({float(i % 10) * 120.f - 600.f, float(i / 10) * 70.f - 320.f});
        auto* image = rt->gameObject().AddComponent<engine::Image>();
        image->sprite = sprite.get();
        image->type = i < 40   ? engine::Image::Type::Filled
                      : i < 80 ? engine::Image::Type::Sliced
                               : engine::Image::Type::Tiled;
        images.push_back(image);
    }
    engine.Step();
    auto* overlay = engine.FindService<engine::UiOverlay>();
    engine::NullRenderBackend backend;
    float t = 0.f;
    auto frame = [&] {
        t += 1.f / 60.f;
        for (int i = 0; i < 40; ++i)
            images[size_t(i)]->SetFillAmount(std::fmod(t + float(i) * 0.025f, 1.f));
        backend.BeginFrame(1280, 720);
        overlay->DrawOverlay(backend);
        backend.EndFrame();
    };
    frame();
    frame();
    const uint64_t allocationsBefore = benchalloc::AllocationCount();
    for (auto _ : state)
        frame();
    state.counters["triangles"] = backend.lastFrame().triangles;
    state.counters["allocs/frame"] =
        double(benchalloc::AllocationCount() - allocationsBefore) / double(state.iterations());
}
BENCHMARK(BM_DrawImageMeshes)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
