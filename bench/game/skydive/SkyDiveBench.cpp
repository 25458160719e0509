// The sky-dive level from its scene file: the cost of loading it up to its first frame (scene
// file, prefabs, nav mesh bake for the walk to the helicopter), and of one frame under the open
// canopy (physics, the focus, ground and obstacle rays, steering, the camera rig).
//
// Run from the build tree, so that the content folder is found above it:
//   build/release/bench/game/skydive/game_skydive_bench
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "game/skydive/SkyDiver.h"
#include "tests/game/GameContent.h"

namespace {

using Diver = SkyDiver::SkyDiver;

bool LoadLevel(engine::Engine& engine, SkyDiver::GamePlayType opening) {
    engine::SceneManager::LoadScene("SkyDive");
    engine.Step();
    Diver* diver = engine::FindObjectOfType<Diver>(true);
    if (!diver) return false;
    diver->gamePlayeType = opening;
    engine.Step();
    return true;
}

void BM_LoadToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        engine::Engine engine;
        if (!gamecontent::UseGameContent() ||
            !LoadLevel(engine, SkyDiver::GamePlayType::GetHelicopterAndDive)) {
            state.SkipWithError("no content folder or no sky-dive level");
            return;
        }
        benchmark::DoNotOptimize(engine.activeScene().objectCount());
    }
}
BENCHMARK(BM_LoadToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_FrameUnderTheCanopy(benchmark::State& state) {
    engine::Engine engine;
    if (!gamecontent::UseGameContent() || !LoadLevel(engine, SkyDiver::GamePlayType::OnlyDive)) {
        state.SkipWithError("no content folder or no sky-dive level");
        return;
    }
    Diver& diver = *engine::FindObjectOfType<Diver>();
    diver.JumpButton();
    engine.RunFor(1.0);
    diver.ParachuteButton();
    engine.RunFor(1.0);
    diver.verticalSpeed = -1.f; // hold the height, so that the frames stay the same kind
    for (auto _ : state) {
        engine.Step();
        if (diver.currentState != Diver::States::ParachuteControl) {
            state.SkipWithError("the diver left the canopy");
            return;
        }
    }
}
BENCHMARK(BM_FrameUnderTheCanopy)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
