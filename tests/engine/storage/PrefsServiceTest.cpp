/*
 * Runs the preference store inside a whole Engine: PlayerPrefs calls write to the engine's store,
 * a frame step or a pause commits them, and a later engine on the same path reads them back. The
 * first engine goes out of scope before the second is built, so the values must come from the
 * file.
 */
#include "engine/storage/PrefsService.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PrefStore.h"
#include "tests/engine/storage/StorageTestSupport.h"

using namespace engine;

TEST(PrefsService, EngineStoreCommitsAtFrameEndAndReopensInANewEngine) {
    storage_test::TempDir dir;
    EngineOptions options;
    options.prefsPath = (dir / "prefs.sqlite").string();
    {
        Engine engine(options);
        PlayerPrefs::SetInt("PracticeComplete", 1);
        PlayerPrefs::SetString("sceneToLoad", "Mission");
        EXPECT_EQ(PlayerPrefs::GetInt("PracticeComplete"), 1); // visible at once
        PrefStore& store = engine.GetService<PrefsService>().store();
        EXPECT_TRUE(store.dirty());
        engine.Step();
        EXPECT_FALSE(store.dirty());
        // Taken after the first Step has committed, so ten idle frames must leave it unchanged.
        const auto commits = store.commitCount();
        engine.RunFrames(10);
        EXPECT_EQ(store.commitCount(), commits); // frames without writes do no store work
        PlayerPrefs::SetFloat("volume", 0.5f);
        engine.SetPaused(true); // pausing commits at once
        EXPECT_FALSE(store.dirty());
    }
    Engine reopened(options);
    EXPECT_EQ(PlayerPrefs::GetInt("PracticeComplete"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("sceneToLoad"), "Mission");
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 7), 7);
}

TEST(PrefsService, TestsGetAnInMemoryStoreByDefault) {
    {
        // Without a prefsPath the store has no file, so "k" must not carry over into the next
        // engine.
        Engine engine;
        PlayerPrefs::SetInt("k", 3);
        engine.Step();
        EXPECT_TRUE(engine.GetService<PrefsService>().store().path().empty());
    }
    Engine fresh;
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
}
