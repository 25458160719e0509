// Costs of the physics layer: exact ray casts in a level of static boxes, and one frame of
// trigger bookkeeping with many bodies moving through many trigger volumes.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// Counts what a trigger volume hears, so that delivery is part of the cost.
class Counter : public Behaviour {
public:
    static inline long events = 0;

protected:
    void OnTriggerEnter(Collider&) override { ++events; }
    void OnTriggerStay(Collider&) override { ++events; }
    void OnTriggerExit(Collider&) override { ++events; }
};

void StaticBox(Vector3 position, Vector3 size, bool trigger = false) {
    GameObject* go = GameObject::Create("Box", false);
    go->transform().SetPosition(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    if (trigger) go->AddComponent<Counter>();
    go->SetActive(true);
}

// 1,000 boxes scattered over a 100 x 100 area, of varied height.
void BuildLevel() {
    Random::InitState(7);
    for (int i = 0; i < 1000; ++i)
        StaticBox({Random::Range(-50.f, 50.f), Random::Range(0.f, 5.f), Random::Range(-50.f, 50.f)},
                  {Random::Range(0.5f, 3.f), Random::Range(0.5f, 6.f), Random::Range(0.5f, 3.f)});
}

void BM_RaycastAmongStaticBoxes(benchmark::State& state) {
    Engine engine;
    BuildLevel();
    engine.RunFor(0.1);
    // Rays across the level at standing height, 100 units long, in many directions.
    std::vector<std::pair<Vector3, Vector3>> rays;
    for (int i = 0; i < 1024; ++i) {
        const float a = Random::Range(0.f, 2.f * kPi);
        rays.push_back({{Random::Range(-50.f, 50.f), 1.5f, Random::Range(-50.f, 50.f)},
                        {std::cos(a), Random::Range(-0.1f, 0.1f), std::sin(a)}});
    }
    size_t i = 0, hits = 0;
    RaycastHit hit;
    for (auto _ : state) {
        const auto& [o, d] = rays[i++ & 1023];
        hits += Physics::Raycast(o, d, hit, 100.f);
        benchmark::DoNotOptimize(hit);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.counters["hit_ratio"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_RaycastAmongStaticBoxes);

void BM_RaycastAllAmongStaticBoxes(benchmark::State& state) {
    Engine engine;
    BuildLevel();
    engine.RunFor(0.1);
    size_t i = 0;
    for (auto _ : state) {
        const float a = float(i++ % 360) * kDeg2Rad;
        auto hits = Physics::RaycastAll({0, 1.5f, 0}, {std::cos(a), 0.f, std::sin(a)}, 100.f);
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_RaycastAllAmongStaticBoxes);

// 500 trigger volumes on a grid; 500 bodies crossing them. Kinematic bodies are moved by code
// every frame; dynamic ones drift without gravity and wrap around the grid.
void BM_TriggerFrame(benchmark::State& state) {
    const bool kinematic = state.range(0) != 0;
    EngineOptions options;
    options.frameTime = 0.02; // one physics step per frame
    Engine engine(options);
    Physics::SetGravity({0, 0, 0});
    for (int x = 0; x < 25; ++x)
        for (int z = 0; z < 20; ++z)
            StaticBox({float(x) * 4.f, 0, float(z) * 4.f}, {2, 2, 2}, true);
    Random::InitState(3);
    std::vector<Rigidbody*> bodies;
    std::vector<Vector3> velocity;
    for (int i = 0; i < 500; ++i) {
        GameObject* go = GameObject::Create("Body", false);
        go->transform().SetPosition({Random::Range(0.f, 100.f), 0, Random::Range(0.f, 80.f)});
        go->AddComponent<SphereCollider>()->radius = 0.4f;
        auto* rb = go->AddComponent<Rigidbody>();
        rb->isKinematic = kinematic;
        go->SetActive(true);
        const float a = Random::Range(0.f, 2.f * kPi);
        velocity.push_back(Vector3{std::cos(a), 0, std::sin(a)} * 5.f);
        if (!kinematic) rb->SetVelocity(velocity.back());
        bodies.push_back(rb);
    }
    auto wrap = [](Transform& t) {
        Vector3 p = t.position();
        const Vector3 q{std::fmod(p.x + 100.f, 100.f), 0.f, std::fmod(p.z + 80.f, 80.f)};
        if (q != p) t.SetPosition(q);
    };
    engine.Step();
    Counter::events = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < bodies.size(); ++i) {
            Transform& t = bodies[i]->transform();
            if (kinematic) t.SetPosition(t.position() + velocity[i] * 0.02f);
            wrap(t);
        }
        engine.Step();
    }
    const auto stats = engine.GetService<PhysicsWorld>().stats();
    state.counters["trigger_pairs"] = stats.triggerPairs;
    state.counters["events_per_frame"] = double(Counter::events) / double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_TriggerFrame)->ArgName("kinematic")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
