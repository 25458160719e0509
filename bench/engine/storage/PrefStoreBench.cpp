// Costs of the preference store at the end of a frame, on a real file in the temp folder.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/storage/PrefStore.h"

namespace {

class BenchStore {
public:
    BenchStore() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "prefs-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
        engine::PrefStore::Options options;
        options.path = (dir_ / "prefs.sqlite").string();
        options.logError = [](std::string_view line) {
            std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
            std::abort(); // a failing store would measure nothing
        };
        options.log = [](std::string_view) {};
        store_ = std::make_unique<engine::PrefStore>(std::move(options));
    }
    ~BenchStore() {
        store_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    engine::PrefStore& operator*() { return *store_; }

private:
    std::filesystem::path dir_;
    std::unique_ptr<engine::PrefStore> store_;
};

std::vector<std::string> Keys(int n) {
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i)
        keys.push_back("npc_" + std::to_string(i) + "_position.x1");
    return keys;
}

// N stored keys all changed in one frame (a save slot written at once).
void BM_EndFrameUpdatesKeys(benchmark::State& state) {
    BenchStore bench;
    engine::PrefStore& store = *bench;
    const auto keys = Keys(static_cast<int>(state.range(0)));
    for (const auto& k : keys)
        store.SetFloat(k, 0.f);
    store.Save();
    float value = 0.f;
    for (auto _ : state) {
        state.PauseTiming();
        value += 1.f;
        for (const auto& k : keys)
            store.SetFloat(k, value);
        state.ResumeTiming();
        benchmark::DoNotOptimize(store.EndFrame());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EndFrameUpdatesKeys)
    ->Arg(1)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// N keys new to the file in one frame (a first save into an empty store).
void BM_EndFrameInsertsKeys(benchmark::State& state) {
    BenchStore bench;
    engine::PrefStore& store = *bench;
    const auto keys = Keys(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        store.DeleteAll();
        store.Save();
        for (const auto& k : keys)
            store.SetInt(k, 1);
        state.ResumeTiming();
        benchmark::DoNotOptimize(store.EndFrame());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EndFrameInsertsKeys)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The common frame: nothing was written.
void BM_EndFrameNothingWritten(benchmark::State& state) {
    BenchStore bench;
    engine::PrefStore& store = *bench;
    for (const auto& k : Keys(1000))
        store.SetInt(k, 1);
    store.Save();
    for (auto _ : state)
        benchmark::DoNotOptimize(store.EndFrame());
}
BENCHMARK(BM_EndFrameNothingWritten);

} // namespace

BENCHMARK_MAIN();
