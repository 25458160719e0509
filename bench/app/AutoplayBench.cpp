// The whole game headless: the wall time of one autoplay run, and the cost of one frame of the
// mission scene (mean, 99th percentile, heap allocations per frame).
//
//   build/release/bench/app/app_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include "app/cli/CommandLine.h"
#include "app/run/Autoplay.h"
#include "app/bot/Eyes.h"
#include "app/run/GameContent.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "bench/app/AllocationCount.h"
#include "bench/app/MainMission.h"

namespace {

std::string TempFolder(const char* name) {
    const auto dir = std::filesystem::temp_directory_path() / name;
    // Does nothing when the folder is already there, so repeated runs share one folder.
    std::filesystem::create_directories(dir);
    return dir.string();
}

// One autoplay run as `fieldops autoplay --fresh --quiet` makes it, in-process.
void Autoplay(benchmark::State& state, const char* level) {
    fieldops::Options options;
    options.command = fieldops::Command::Autoplay;
    // Each run starts from a fresh store, so progress saved by one iteration does not shorten the
    // next.
    options.fresh = true;
    options.quiet = true;
    options.level = level;
    options.dataDir = TempFolder("fieldops-bench-autoplay");
    // The whole of RunAutoplay is timed, including its setup and teardown.
    for (auto _ : state) {
        const fieldops::AutoplayOutcome outcome = fieldops::RunAutoplay(options, "");
        if (!outcome.error.empty()) {
            state.SkipWithError(outcome.error.c_str());
            // SkipWithError only marks the benchmark as failed; the loop has to be left by hand.
            break;
        }
        // Shows how the run ended beside its time; the last iteration's result is the one that
        // stays.
        state.SetLabel(outcome.result);
    }
}
void BM_AutoplayFromBoot(benchmark::State& state) {
    Autoplay(state, "");
}
void BM_AutoplaySkyDive(benchmark::State& state) {
    Autoplay(state, "SkyDive");
}
// Three fixed iterations, because a whole run is too long for the library to calibrate a count by
// repetition.
BENCHMARK(BM_AutoplayFromBoot)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AutoplaySkyDive)->Unit(benchmark::kMillisecond)->Iterations(3);

// Frames of the mission scene's main mission after it has settled: every checkpoint and NPC the
// scene file holds, nobody playing.
void BM_MissionFrame(benchmark::State& state) {
    std::string error;
    const std::string folder = fieldops::GameContent::FindContentFolder("", "", error);
    if (folder.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Declared before the engine and therefore destroyed after it.
    fieldops::GameContent content(folder);
    engine::Engine engine;
    content.InstallInto();
    // Plays the intro outside the timed loop, so its frames enter neither the times nor the
    // allocation count.
    if (!benchapp::PlayToMainMission(engine, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<double> micros;
    // Room for 1,048,576 samples, far above the 20000 iterations set below, so the vector never
    // regrows during the measurement.
    micros.reserve(1 << 20);
    uint64_t allocated = 0;
    for (auto _ : state) {
        // The counter covers the whole process, so the cost of a step is the difference between
        // two readings. The second reading comes before push_back, which keeps the bookkeeping out
        // of the count.
        const uint64_t allocationsBefore = benchalloc::AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        engine.Step();
        const auto end = std::chrono::steady_clock::now();
        allocated += benchalloc::AllocationCount() - allocationsBefore;
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    // The percentile below indexes by rank and needs ascending order.
    std::sort(micros.begin(), micros.end());
    double sum = 0;
    for (double m : micros)
        sum += m;
    state.counters["mean_us"] = micros.empty() ? 0 : sum / double(micros.size());
    // Rank 0.99 of the last index, rounded down: 20000 samples give 19999 * 0.99 = 19799.01, so
    // element 19799. The empty check also keeps size() - 1 from wrapping around.
    state.counters["p99_us"] =
        micros.empty() ? 0 : micros[size_t(double(micros.size() - 1) * 0.99)];
    state.counters["allocs_per_frame"] =
        micros.empty() ? 0 : double(allocated) / double(micros.size());
    // The scene's object count after the last frame, to relate the frame cost to the scene's size.
    state.counters["objects"] = double(engine.activeScene().objectCount());
}
// A fixed frame count makes every run cover the same number of steps, so the mean and percentile
// compare between builds.
BENCHMARK(BM_MissionFrame)->Unit(benchmark::kMicrosecond)->Iterations(20000);

} // namespace

BENCHMARK_MAIN();
