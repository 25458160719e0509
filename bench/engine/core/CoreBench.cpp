// Frame-loop costs: behaviour dispatch against a plain virtual-call loop over the same objects,
// routines that wait, routine start/finish, and Ref resolution.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace engine;

// Not in an anonymous namespace: there GCC can prove no class derives from Spinner and turns the
// reference loop's virtual calls into inlined increments.
namespace corebench {
struct Spinner : Behaviour {
    int ticks = 0;
    void Tick() { ++ticks; }
    virtual void Plain() { ++ticks; }

protected:
    void Update() override { ++ticks; }
};

struct Idle : Behaviour {};
} // namespace corebench

namespace {
using corebench::Idle;
using corebench::Spinner;

std::vector<Spinner*> MakeSpinners(int n) {
    std::vector<Spinner*> out;
    out.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        out.push_back(GameObject::Create("s")->AddComponent<Spinner>());
    return out;
}
} // namespace

// One frame with N behaviours that override Update (and nothing else).
static void BM_UpdateDispatch(benchmark::State& state) {
    Engine engine;
    MakeSpinners(int(state.range(0)));
    engine.Step();
    for (auto _ : state)
        engine.Step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdateDispatch)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The reference: a plain loop of virtual calls over the same objects.
static void BM_PlainVirtualLoop(benchmark::State& state) {
    Engine engine;
    std::vector<Spinner*> all = MakeSpinners(int(state.range(0)));
    for (auto _ : state) {
        for (Spinner* s : all)
            s->Plain();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// An empty frame with 100k behaviours that override nothing: the types are skipped.
static void BM_FrameWithIdleBehaviours(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 100000; ++i)
        GameObject::Create("i")->AddComponent<Idle>();
    engine.Step();
    for (auto _ : state)
        engine.Step();
}
BENCHMARK(BM_FrameWithIdleBehaviours)->Unit(benchmark::kMicrosecond);

// A frame while 100k routines wait for a time that is not yet due.
static void BM_FrameWith100kWaitingRoutines(benchmark::State& state) {
    Engine engine;
    auto* host = GameObject::Create("host")->AddComponent<Idle>();
    auto wait = []() -> Routine { co_await WaitForSeconds{1e6f}; };
    for (int i = 0; i < 100000; ++i)
        host->StartCoroutine(wait());
    engine.Step();
    for (auto _ : state)
        engine.Step();
    state.counters["routines"] = double(engine.routines().liveCount());
}
BENCHMARK(BM_FrameWith100kWaitingRoutines)->Unit(benchmark::kNanosecond);

// The same frame with nothing at all, to subtract the loop's own cost.
static void BM_EmptyFrame(benchmark::State& state) {
    Engine engine;
    engine.Step();
    for (auto _ : state)
        engine.Step();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kNanosecond);

// Starting 100k short routines that each wait one frame, and the frame that finishes them.
static void BM_Start100kShortRoutines(benchmark::State& state) {
    Engine engine;
    auto* host = GameObject::Create("host")->AddComponent<Idle>();
    auto shortOne = []() -> Routine { co_await NextFrame{}; };
    engine.Step();
    for (auto _ : state) {
        for (int i = 0; i < 100000; ++i)
            host->StartCoroutine(shortOne());
        engine.Step();
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_Start100kShortRoutines)->Unit(benchmark::kMillisecond);

// Resolving a Ref to a live object.
static void BM_RefResolve(benchmark::State& state) {
    Engine engine;
    std::vector<Ref<Spinner>> refs;
    for (Spinner* s : MakeSpinners(1024))
        refs.emplace_back(s);
    size_t i = 0;
    for (auto _ : state) {
        Spinner* s = refs[i++ & 1023].get();
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_RefResolve);

static void BM_PlainVirtualLoopAfterStep(benchmark::State& state) {
    Engine engine;
    std::vector<Spinner*> all = MakeSpinners(int(state.range(0)));
    engine.Step();
    for (auto _ : state) {
        for (Spinner* s : all)
            s->Plain();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainVirtualLoopAfterStep)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
