#include "engine/video/FrameSequenceVideoBackend.h"

#include <gtest/gtest.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/RenderTexture.h"
#include "engine/video/VideoPlayer.h"
#include "engine/video/VideoWorld.h"
#include "tests/engine/net/TestImages.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The test pattern's pixels, rows from the top, as a texture holds them.
std::vector<std::uint8_t> Pattern(int width, int height) {
    std::vector<std::uint8_t> out;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto p = testimages::PatternPixel(x, y);
            out.insert(out.end(), p.begin(), p.end());
        }
    return out;
}

// A content folder with a clip of three frames at 30 per second: frame n is the test pattern
// n + 2 pixels wide; the last frame's file is missing.
struct FrameClip {
    fs::path root =
        fs::temp_directory_path() /
        ("fieldops-frames-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    FrameClip() {
        fs::create_directories(root / "videos" / "clip");
        std::ofstream(root / "videos" / "clip.json")
            << R"({"length": 0.1, "frameRate": 30, "sourceFile": "clip"})";
        for (int n = 0; n < 2; ++n)
            std::ofstream(root / "videos" / "clip" / ("000" + std::to_string(n) + ".png"),
                          std::ios::binary)
                << testimages::Png(n + 2, 2);
        Resources::SetContentRoot(root.string());
        VideoClip::RegisterLoader();
    }
    ~FrameClip() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

} // namespace

TEST(FrameSequenceVideoBackend, WritesTheFrameOnShowIntoThePlayersTargetOnlyWhenItChanges) {
    Engine engine;
    FrameClip folder;
    auto* backend = new FrameSequenceVideoBackend;
    VideoWorld::Current().SetBackend(std::unique_ptr<VideoBackend>(backend));
    RenderTexture* target = Resources::Add("screen", std::make_unique<RenderTexture>(16, 16, 0));
    auto* player = GameObject::Create("Intro")->AddComponent<VideoPlayer>();
    player->playOnAwake = false;
    player->isLooping = true;
    player->renderMode = VideoRenderMode::RenderTexture;
    player->targetTexture = target;
    player->clip = Resources::Load<VideoClip>("videos/clip");
    ASSERT_TRUE(player->clip);

    player->Play(); // the first frame is on show at once
    EXPECT_EQ(target->width(), 2);
    EXPECT_EQ(target->pixels(), Pattern(2, 2));
    engine.Step(); // 1/60 s: still frame 0
    EXPECT_EQ(backend->framesDecoded(), 1u);
    engine.Step(); // 1/30 s: frame 1
    EXPECT_EQ(target->width(), 3);
    EXPECT_EQ(target->pixels(), Pattern(3, 2));
    engine.RunFrames(2); // frame 2 has no file: frame 1 stays, one error line names the file
    EXPECT_EQ(target->pixels(), Pattern(3, 2));
    ASSERT_EQ(engine.log().Errors().size(), 1u);
    EXPECT_NE(engine.log().Errors()[0].find("0002.png"), std::string::npos);
    engine.RunFrames(3); // round again to frame 0, and to the missing frame once more
    EXPECT_EQ(player->loopCount(), 1);
    EXPECT_EQ(backend->framesDecoded(), 3u);
    EXPECT_EQ(engine.log().Errors().size(), 1u);

    // A player drawing elsewhere than into a texture has its frames decoded by nobody.
    player->Stop();
    player->renderMode = VideoRenderMode::CameraNearPlane;
    player->Play();
    engine.RunFrames(3);
    EXPECT_EQ(backend->framesDecoded(), 3u);
}
