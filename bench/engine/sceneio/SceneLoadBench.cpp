// Scene file loading: a generated scene of 5,000 objects (100 roots of 50), each with a transform
// and two components with a few fields and a reference to another object of the file.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Registry.h"
#include "engine/sceneio/SceneFiles.h"

using namespace engine;

namespace {
class Mover : public Behaviour {
public:
    float speed = 1.f;
    Vector3 heading{0.f};
    int32_t lane = 0;
    Ref<GameObject> target;
    void Reflect(Visitor& v) override {
        v.Field("speed", speed);
        v.Field("heading", heading);
        v.Field("lane", lane);
        v.Field("target", target);
    }

protected:
    void Awake() override { lane += target ? 1 : 0; }
};

class Health : public Component {
public:
    int32_t hp = 100;
    float armor = 0.f;
    std::string label;
    Ref<Mover> buddy;
    void Reflect(Visitor& v) override {
        v.Field("hp", hp);
        v.Field("armor", armor);
        v.Field("label", label);
        v.Field("buddy", buddy);
    }
};

constexpr int kRoots = 100, kPerRoot = 50; // 5,000 objects

std::string Path(int i) {
    std::ostringstream s;
    s << 'R' << i / kPerRoot;
    if (i % kPerRoot != 0) s << "/C" << i % kPerRoot;
    return s.str();
}

// Object i of a file of n objects (its references stay among them); the caller closes it.
void Object(std::ostringstream& s, int i, int n) {
    s << "{\"name\": \"" << (i % kPerRoot == 0 ? 'R' : 'C')
      << (i % kPerRoot == 0 ? i / kPerRoot : i % kPerRoot) << "\", \"transform\": {\"position\": ["
      << i << ", 0.5, -2], \"rotation\": [0, " << i % 360
      << ", 0]}, \"components\": [{\"type\": \"Mover\", \"fields\": {\"speed\": 2.5, "
         "\"heading\": [0, 0, 1], \"lane\": "
      << i % 4 << ", \"target\": \"" << Path((i * 7 + 13) % n) // forward and backward
      << "\"}}, {\"type\": \"Health\", \"fields\": {\"hp\": 80, \"armor\": 0.25, "
         "\"label\": \"unit"
      << i << "\", \"buddy\": {\"path\": \"" << Path((i + n / 2) % n)
      << "\", \"component\": \"Mover\"}}}]";
}

// kRoots roots of kPerRoot objects (the root and its children).
std::string MakeScene(int roots) {
    const int n = roots * kPerRoot;
    std::ostringstream s;
    s << "{\"name\": \"Bench\", \"objects\": [";
    for (int r = 0; r < roots; ++r) {
        if (r) s << ", ";
        Object(s, r * kPerRoot, n);
        s << ", \"children\": [";
        for (int c = 1; c < kPerRoot; ++c) {
            if (c > 1) s << ", ";
            Object(s, r * kPerRoot + c, n);
            s << "}";
        }
        s << "]}";
    }
    s << "]}";
    return s.str();
}

void Register() {
    Registry::Global().Add<Mover>("Mover");
    Registry::Global().Add<Health>("Health");
}

void BM_LoadScene5000(benchmark::State& state) {
    Register();
    const std::string text = MakeScene(kRoots);
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        state.ResumeTiming();
        Scene& scene = SceneFiles::LoadScene(text); // parse, build, resolve, wake
        benchmark::DoNotOptimize(scene.objectCount());
        state.PauseTiming();
        if (scene.objectCount() != size_t(kRoots * kPerRoot)) state.SkipWithError("wrong count");
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = kRoots * kPerRoot;
    state.counters["bytes"] = double(text.size());
    // Seconds per object loaded (the target is 3 us or less on one core).
    state.counters["per_object"] = benchmark::Counter(
        double(kRoots * kPerRoot),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoadScene5000)->Unit(benchmark::kMillisecond);

// Spawning: Instantiate of a 50-object template (two components each, references inside).
void BM_Instantiate50(benchmark::State& state) {
    Register();
    Engine engine;
    const std::string text = MakeScene(1); // references stay inside the template
    GameObject* original = SceneFiles::BuildInto(text).at(0);
    for (auto _ : state) {
        GameObject* copy = Instantiate(original);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        DestroyImmediate(copy);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate50)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
