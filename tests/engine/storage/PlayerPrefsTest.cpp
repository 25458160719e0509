/*
 * Checks the static PlayerPrefs calls as a thin front for whichever PrefStore is bound. Without a
 * store they must throw; with one, values written on either side must be visible on the other. The
 * binding is global state, so each test sets it at its start and leaves it null at its end.
 */
#include "engine/storage/PlayerPrefs.h"

#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/storage/PrefStore.h"
#include "tests/engine/storage/StorageTestSupport.h"

using engine::PlayerPrefs;
using engine::PrefStore;

TEST(PlayerPrefs, WithoutABoundStoreEveryCallThrows) {
    // An earlier test in this process may have left a store bound.
    PlayerPrefs::Bind(nullptr);
    const std::vector<std::function<void()>> calls = {
        [] { PlayerPrefs::GetInt("k"); },    [] { PlayerPrefs::SetInt("k", 1); },
        [] { PlayerPrefs::GetFloat("k"); },  [] { PlayerPrefs::SetFloat("k", 1.f); },
        [] { PlayerPrefs::GetString("k"); }, [] { PlayerPrefs::SetString("k", "v"); },
        [] { PlayerPrefs::HasKey("k"); },    [] { PlayerPrefs::DeleteKey("k"); },
        [] { PlayerPrefs::DeleteAll(); },    [] { PlayerPrefs::Save(); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        try {
            calls[i]();
            // Does not end the test, so one run reports each call that fails to throw, by its
            // position in the list.
            ADD_FAILURE() << "call " << i << " did not throw";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "no preference store") << "call " << i;
        }
    }
}

TEST(PlayerPrefs, ForwardsToTheBoundStore) {
    storage_test::TempDir dir;
    storage_test::Logs logs;
    // Declared after dir and logs, so it is destroyed before them.
    PrefStore store(logs.Options(dir / "prefs.sqlite"));
    PlayerPrefs::Bind(&store);
    EXPECT_EQ(PlayerPrefs::bound(), &store);

    PlayerPrefs::SetInt("saveSlot", 2);
    PlayerPrefs::SetFloat("_BrightnessValue", 0.75f);
    PlayerPrefs::SetString("OPTN_Shadows", "HardOnly");
    EXPECT_EQ(store.GetInt("saveSlot"), 2);
    EXPECT_EQ(store.GetFloat("_BrightnessValue"), 0.75f);
    EXPECT_EQ(store.GetString("OPTN_Shadows"), "HardOnly");

    store.SetInt("rate", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("rate"), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("_ContrastValue", 1.f), 1.f);
    // The default "All" is ignored because the key has a value; the missing key above does return
    // its default.
    EXPECT_EQ(PlayerPrefs::GetString("OPTN_Shadows", "All"), "HardOnly");
    EXPECT_TRUE(PlayerPrefs::HasKey("rate"));

    PlayerPrefs::Save();
    // The four values set so far, three through PlayerPrefs and one directly, went out in a single
    // commit.
    EXPECT_EQ(store.commitCount(), 1u);
    EXPECT_FALSE(store.dirty());

    PlayerPrefs::DeleteKey("rate");
    EXPECT_FALSE(store.HasKey("rate"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(store.HasKey("saveSlot"));

    // Unbinds while the store still exists; otherwise PlayerPrefs would point at a destroyed
    // object once the test ends.
    PlayerPrefs::Bind(nullptr);
    EXPECT_THROW(PlayerPrefs::GetInt("saveSlot"), std::logic_error);
}
