// The cost of drawing the UI of a frame on the CPU side: finding the shown graphics, sorting them
// into drawing order and handing their quads and labels to the backend (the null backend here,
// so the GPU's share is not in it). Measured on the main menu and on the mission's HUD (its intro
// passed), after five seconds of play. `allocs/frame` counts the heap allocations of the steady
// frames (the target is none).
//
// Run from the build tree, so that the content folder is found above it:
//   build/release/bench/game/ui/game_ui_bench
#include <benchmark/benchmark.h>

#include "bench/app/AllocationCount.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderWorld.h"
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

} // namespace

BENCHMARK_MAIN();
