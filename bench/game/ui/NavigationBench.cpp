// The cost of keyboard and gamepad navigation in the main menu: one move of the selection (the
// nearest reachable widget in the direction, each candidate hit-tested at its centre), and an
// event-system frame without a key press (what every frame of play pays). `allocs/op` counts the
// heap allocations of one operation.
//
// Run from the build tree, so that the content folder is found above it:
//   build/release/bench/game/ui/game_navigation_bench
#include <benchmark/benchmark.h>

#include "bench/app/AllocationCount.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "tests/game/GameContent.h"

namespace {

// The main menu after a second of play, with its first button selected.
engine::Selectable* OpenMenu(benchmark::State& state, engine::Engine& engine) {
    if (!gamecontent::UseGameContent()) {
        state.SkipWithError("no content folder");
        return nullptr;
    }
    engine::PlayerPrefs::SetInt("rate", 1); // no rating popup over the menu
    engine::SceneManager::LoadScene("MainMenu");
    engine.Step();
    engine.RunFor(1.0);
    engine::EventSystem* events = engine::EventSystem::current();
    engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    auto* widget = selected ? selected->GetComponent<engine::Selectable>() : nullptr;
    if (!widget) state.SkipWithError("nothing selected in the menu");
    return widget;
}

void BM_MenuMoveDown(benchmark::State& state) {
    engine::Engine engine;
    engine::Selectable* play = OpenMenu(state, engine);
    if (!play) return;
    const uint64_t before = benchalloc::AllocationCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(play->FindSelectable({0.f, -1.f}));
    state.counters["allocs/op"] =
        double(benchalloc::AllocationCount() - before) / double(state.iterations());
}
BENCHMARK(BM_MenuMoveDown)->Unit(benchmark::kMicrosecond);

void BM_MenuFrameWithoutKeys(benchmark::State& state) {
    engine::Engine engine;
    if (!OpenMenu(state, engine)) return;
    engine::EventSystem* events = engine::EventSystem::current();
    const uint64_t before = benchalloc::AllocationCount();
    for (auto _ : state)
        events->HandleKeys();
    state.counters["allocs/op"] =
        double(benchalloc::AllocationCount() - before) / double(state.iterations());
}
BENCHMARK(BM_MenuFrameWithoutKeys)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
