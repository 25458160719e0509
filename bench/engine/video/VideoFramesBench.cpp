// What the windowed game pays on the main thread when the intro's frame on show changes (30 times
// a second): the frame's PNG read and decoded into the intro's render texture.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/RenderTexture.h"
#include "engine/video/FrameSequenceVideoBackend.h"
#include "engine/video/VideoPlayer.h"

namespace {

void BM_IntroFrameShown(benchmark::State& state) {
    engine::Engine engine;
    // The environment variable, when set, takes precedence over the folder compiled in.
    const char* content = std::getenv("FIELDOPS_CONTENT");
    engine::Resources::SetContentRoot(content ? content : GAME_CONTENT_DIR);
    engine::VideoClip::RegisterLoader();
    auto* target = engine::Resources::Add("screen", std::make_unique<engine::RenderTexture>(1, 1));
    auto* player = engine::GameObject::Create("Intro")->AddComponent<engine::VideoPlayer>();
    // Playback is not started on awake; the loop below picks each frame itself through its own
    // backend.
    player->playOnAwake = false;
    player->renderMode = engine::VideoRenderMode::RenderTexture;
    player->targetTexture = target;
    player->clip = engine::Resources::Load<engine::VideoClip>("videos/intro");
    if (!player->clip) {
        state.SkipWithError("no content/videos/intro.json");
        // Leaves before the loop, as the frame count below needs a clip.
        return;
    }
    engine::FrameSequenceVideoBackend backend;
    const std::int64_t frames = player->frameCount();
    std::int64_t n = 0;
    for (auto _ : state) {
        backend.ShowFrame(*player, n);
        // Steps through the clip and wraps to frame 0 after the last one.
        n = (n + 1) % frames;
    }
    // Each iteration must have decoded exactly one frame: 300 iterations need a count of 300.
    // Fewer would mean that some calls did no decoding and pulled the average time down.
    if (backend.framesDecoded() != std::uint64_t(state.iterations()))
        state.SkipWithError("a frame was not decoded");
    // Read after the loop, since the target starts as 1 x 1.
    state.counters["pixels"] = double(target->width()) * target->height();
}
BENCHMARK(BM_IntroFrameShown)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
