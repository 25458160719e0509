// Frames per second of the mission scene's main mission in a 1280 x 720 window, with the sun's
// shadows on and off: each frame is a whole engine step (game logic, the OpenGL backend's
// drawing, the swap). Needs a display, a real or a virtual one:
//
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/app/window_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include "app/run/GameContent.h"
#include "engine/core/Engine.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"
#include "engine/window/Window.h"
#include "bench/app/MainMission.h"

namespace {

void BM_WindowedMissionFrame(benchmark::State& state) {
    const bool shadows = state.range(0) != 0;
    std::string error;
    const std::string folder = fieldops::GameContent::FindContentFolder("", "", error);
    if (folder.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::WindowSettings settings;
    settings.width = 1280;
    settings.height = 720;
    // The window outlives the engine whose backend draws into it.
    std::unique_ptr<engine::Window> window = engine::Window::Open(settings, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    fieldops::GameContent content(folder);
    engine::Engine engine;
    content.InstallInto();
    engine::Screen::SetResolution(1280, 720, false);
    engine::RenderWorld::Current().SetBackend(window->CreateRenderBackend());
    if (!benchapp::PlayToMainMission(engine, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::QualitySettings::SetShadows(shadows ? engine::ShadowQuality::All
                                                : engine::ShadowQuality::Disable);
    for (auto _ : state) {
        window->PumpEvents();
        engine.Step();
    }
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(shadows ? "shadows on" : "shadows off");
}
BENCHMARK(BM_WindowedMissionFrame)
    ->ArgName("shadows")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
