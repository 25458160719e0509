// Agents in a running engine, on a 100 x 100 m level of box colliders with 50 blocks: the cost
// of a frame with N walking agents, and of building the nav mesh from the scene's colliders.
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/engine/nav/Lcg.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshService.h"
#include "engine/nav/NavWalkable.h"
#include "engine/physics/BoxCollider.h"

namespace {

using engine::GameObject;
using engine::NavMeshAgent;
using engine::NavMeshService;
using engine::Vector3;

using navbench::Lcg;

void AddBox(const Vector3& center, const Vector3& size, float yaw, bool walkable) {
    GameObject* go = GameObject::Create(walkable ? "Ground" : "Block");
    go->transform().SetPosition(center);
    go->transform().SetRotation(engine::Euler(0.f, yaw, 0.f));
    go->AddComponent<engine::BoxCollider>()->size = size;
    if (walkable) go->AddComponent<engine::NavWalkable>();
}

// Same layout as the nav mesh benchmarks, made of scene colliders.
void BuildLevel() {
    AddBox({50.f, -0.1f, 50.f}, {100.f, 0.2f, 100.f}, 0.f, true);
    Lcg rng{12345u};
    for (int placed = 0; placed < 50; ++placed)
        AddBox({rng.Range(5.f, 95.f), 1.f, rng.Range(5.f, 95.f)},
               {rng.Range(1.f, 6.f), 2.f, rng.Range(1.f, 6.f)}, rng.Range(0.f, 90.f), false);
}

// One frame (Update of every agent, plus the rest of an engine frame) with N agents walking
// between random points; an agent that arrives is sent on at once.
void BM_NavAgentsFrame(benchmark::State& state) {
    engine::Engine engine;
    BuildLevel();
    Lcg rng{4242u};
    const auto randomPoint = [&] {
        return Vector3{rng.Range(1.f, 99.f), 0.f, rng.Range(1.f, 99.f)};
    };
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* go = GameObject::Create("Walker", false);
        go->transform().SetPosition(randomPoint());
        agents.push_back(go->AddComponent<NavMeshAgent>());
        go->SetActive(true);
    }
    const auto sendOn = [&](NavMeshAgent* agent) {
        for (int tries = 0; tries < 8 && !agent->SetDestination(randomPoint()); ++tries) {
        }
    };
    for (NavMeshAgent* agent : agents)
        sendOn(agent);
    for (auto _ : state) {
        engine.Step();
        for (NavMeshAgent* agent : agents)
            if (agent->remainingDistance() < 1e-3f) sendOn(agent);
    }
    state.counters["agents"] = static_cast<double>(agents.size());
}
BENCHMARK(BM_NavAgentsFrame)->Arg(0)->Arg(1)->Arg(32)->Arg(128)->Unit(benchmark::kMicrosecond);

// What a level load pays: collecting the 51 colliders and building the mesh from them.
void BM_NavMeshServiceRebuild(benchmark::State& state) {
    engine::Engine engine;
    BuildLevel();
    NavMeshService& service = NavMeshService::Current();
    for (auto _ : state)
        if (!service.Rebuild()) state.SkipWithError("build failed");
}
BENCHMARK(BM_NavMeshServiceRebuild)->Unit(benchmark::kMillisecond);

} // namespace
