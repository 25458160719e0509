/*
 * Checks how video clips load from JSON files under a temporary content root. ClipFolder writes
 * the files, points Resources at them and registers the loader, so it has to exist before the
 * first Load. The test follows the running error count to tell failures that are logged from those
 * that just give null.
 */
#include "engine/video/VideoClip.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <string>
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// A content folder of its own with a few clip files.
struct ClipFolder {
    fs::path root =
        fs::temp_directory_path() /
        ("fieldops-clips-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    ClipFolder() {
        fs::create_directories(root / "videos" / "menu");
        Write("videos/intro.json",
              R"({"length": 12.5, "frameRate": 25, "sourceFile": "intro.webm"})");
        Write("videos/menu/loop.json", R"({"length": 4})");
        Write("videos/broken.json", R"({"frameRate": 25})");
        Write("videos/escape.json", R"({"length": 1, "sourceFile": "../../etc"})");
        Write("secret.json", R"({"length": 1})");
        Resources::SetContentRoot(root.string());
        VideoClip::RegisterLoader();
    }
    ~ClipFolder() {
        // With an error code, a failed removal is reported there instead of being thrown out of
        // the destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(root / name) << text;
    }
};
} // namespace

TEST(VideoClip, ClipFilesLoadByAssetPathAndBadOnesGiveNoClip) {
    Engine engine;
    ClipFolder folder;
    VideoClip* intro = Resources::Load<VideoClip>("videos/intro");
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->name, "intro");
    EXPECT_DOUBLE_EQ(intro->length, 12.5);
    EXPECT_DOUBLE_EQ(intro->frameRate, 25.0);
    // The file gives no width, so this is the default.
    EXPECT_EQ(intro->width, 1280);
    EXPECT_EQ(intro->sourceFile, "intro.webm");
    EXPECT_EQ(intro->FrameFile(12), (folder.root / "videos" / "intro.webm" / "0012.png").string());
    // 12.5 s x 25 frames per second = 312.5, and the half frame counts as a whole one.
    EXPECT_EQ(intro->frameCount(), 313);
    EXPECT_EQ(Resources::Load<VideoClip>("videos/intro"), intro) << "loaded once, then kept";
    ASSERT_NE(Resources::Load<VideoClip>("videos/menu/loop"), nullptr);
    EXPECT_TRUE(engine.log().Errors().empty());

    EXPECT_EQ(Resources::Load<VideoClip>("videos/broken"), nullptr);
    EXPECT_EQ(engine.log().Errors().size(), 1u) << "a file without a length says so";
    EXPECT_EQ(Resources::Load<VideoClip>("videos/escape"), nullptr);
    EXPECT_EQ(engine.log().Errors().size(), 2u) << "frames outside the clip's folder are refused";
    // secret.json exists and has a length, so its null result comes from the path, not from the
    // contents. None of these four adds an error line.
    for (const char* refused : {"videos/../secret", "secret", "videos/", "videos/missing"})
        EXPECT_EQ(Resources::Load<VideoClip>(refused), nullptr) << refused;
    EXPECT_EQ(engine.log().Errors().size(), 2u);
}
