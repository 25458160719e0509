/*
 * Checks a component that writes first-run defaults into PlayerPrefs, keeps a single instance
 * across scene loads and holds the active booster in memory only. Tests often write through
 * ConfigStore and read through PlayerPrefs, or the other way round, to show that both use the same
 * keys. Each test creates its own Engine and relies on the preferences starting empty, except
 * where a file path carries them from one engine to the next.
 */
#include "kits/menu/ConfigStore.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"

using namespace engine;
using menukit::BoosterPack;
using menukit::ConfigStore;

namespace {
// The object is active, so the store does its start-up work during AddComponent, and tests can
// check the preferences right after this call without a step.
ConfigStore* MakeStore(const char* name = "ConfigStore") {
    return GameObject::Create(name)->AddComponent<ConfigStore>();
}

// A menu scene holding a store, and a mission scene without one.
void RegisterScenes() {
    // Nothing is created here: the builders run when their scene loads. Each load of MainMenu
    // therefore makes another store, which is how the duplicate arises.
    SceneManager::SetBuildList({"MainMenu", "Mission"});
    SceneManager::RegisterBuilder("MainMenu", [] { MakeStore("MenuConfig"); });
    SceneManager::RegisterBuilder("Mission", [] { GameObject::Create("Player"); });
}

BoosterPack Pack(const char* sku, int health) {
    BoosterPack pack;
    pack.sku = sku;
    pack.HealthAmount = health;
    pack.videoToWatch = 2;
    pack.videoWatched = 2;
    return pack;
}
} // namespace

TEST(ConfigStore, FirstStartStoresTheDefaultsAndLaterCreationsOnlyResetTheSelectedLevel) {
    Engine engine;
    // The rest of the test means nothing if a flag is left over, so it stops here in that case.
    ASSERT_FALSE(PlayerPrefs::HasKey("default"));
    MakeStore();
    EXPECT_EQ(PlayerPrefs::GetInt("default"), 1);
    // The default weapon is 0, which a missing key would also read as, so the fallback of -1 tells
    // the two apart. The other defaults are not zero and need no fallback.
    EXPECT_EQ(PlayerPrefs::GetInt("playerWeapon", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Grenades"), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("Dollars"), 300);
    EXPECT_EQ(PlayerPrefs::GetString("weaponType"), "SideArms");
    EXPECT_EQ(PlayerPrefs::GetInt("gameSound"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("gameMusic"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("selectedLevel"), 1);

    // The player changes things; the next creation (a copy that removes itself) keeps them,
    // except for the selected level.
    PlayerPrefs::SetInt("playerWeapon", 3);
    // The changed values all differ from the defaults, so writing the defaults again would show in
    // the checks below.
    PlayerPrefs::SetInt("gameSound", 0);
    PlayerPrefs::SetInt("gameMusic", 0);
    PlayerPrefs::SetInt("Dollars", 40);
    PlayerPrefs::SetInt("selectedLevel", 4);
    MakeStore("Second");
    EXPECT_EQ(PlayerPrefs::GetInt("default"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("playerWeapon"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("gameSound"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("gameMusic"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Dollars"), 40);
    EXPECT_EQ(PlayerPrefs::GetInt("selectedLevel"), 1);
}

TEST(ConfigStore, DefaultsAreWrittenOnlyWhileTheDefaultFlagReadsZero) {
    struct Case {
        const char* what;
        bool storeFlag;
        int flag;
        bool expectDefaults;
    };
    // A missing flag and a stored 0 read the same and both lead to the defaults. Nonzero values
    // count as already set, so the 7 is neither replaced by 1 nor followed by defaults.
    const Case cases[] = {
        {"missing flag", false, 0, true},
        {"flag stored as 0", true, 0, true},
        {"flag stored as 1", true, 1, false},
        {"flag stored as 7", true, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        if (c.storeFlag) PlayerPrefs::SetInt("default", c.flag);
        MakeStore();
        // HasKey shows whether the defaults were written at all; gameMusic then reads 0 simply
        // because its key is missing.
        EXPECT_EQ(PlayerPrefs::HasKey("gameSound"), c.expectDefaults);
        EXPECT_EQ(PlayerPrefs::GetInt("gameMusic"), c.expectDefaults ? 1 : 0);
        EXPECT_EQ(PlayerPrefs::GetInt("default"), c.expectDefaults ? 1 : c.flag);
        EXPECT_EQ(PlayerPrefs::GetInt("selectedLevel"), 1) << "written on every creation";
    }
}

TEST(ConfigStore, TypedAccessReadsZeroForMissingKeysAndSharesThePreferenceStore) {
    Engine engine;
    // The literal key names are pinned because the same preferences are also reached by plain
    // string, as with "saveSlot" below.
    EXPECT_STREQ(ConfigStore::kSlotKey, "saveSlot");
    EXPECT_STREQ(ConfigStore::kSelectedWeaponKey, "playerWeapon");

    EXPECT_EQ(ConfigStore::GetInt(ConfigStore::kSlotKey), 0);
    EXPECT_EQ(ConfigStore::GetFloat("saveTriggerId_1_posX"), 0.f);
    PlayerPrefs::SetString("slot_saveName_1", "Base");
    EXPECT_EQ(ConfigStore::GetInt("slot_saveName_1"), 0) << "a string key is no integer";
    EXPECT_EQ(ConfigStore::GetFloat("slot_saveName_1"), 0.f);

    ConfigStore::SetInt(ConfigStore::kSlotKey, 3);
    ConfigStore::SetFloat("slot_savePercentage_3", 42.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("saveSlot"), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("slot_savePercentage_3"), 42.5f);
    // Negative values pass through as they are, without clamping.
    PlayerPrefs::SetInt("totalenemieskilled3", -8);
    EXPECT_EQ(ConfigStore::GetInt("totalenemieskilled3"), -8);
}

TEST(ConfigStore, SurvivesSceneLoadsAndASecondCopyRemovesItself) {
    Engine engine;
    RegisterScenes();
    SceneManager::LoadScene("MainMenu");
    engine.Step();
    Ref<ConfigStore> first = ConfigStore::Instance;
    ASSERT_NE(first, nullptr);
    // Belonging to the engine's persistent scene is what lets the store outlive the load of
    // Mission.
    EXPECT_EQ(first->gameObject().scene(), &engine.dontDestroyScene());
    EXPECT_FALSE(first->isBoosterActive);
    EXPECT_FALSE(first->activeBooster.has_value());
    // The booster also serves as a mark: finding it after the scene changes proves that the
    // surviving store is the original.
    first->ActivateBooster(Pack("health_pack", 50));

    SceneManager::LoadScene("Mission");
    engine.Step();
    ASSERT_EQ(ConfigStore::Instance, first);

    // Back to the menu: its own store wakes, finds the first one and goes with its object.
    SceneManager::LoadScene("MainMenu");
    // Two frames are run so that both the scene load and the removal of the duplicate are over
    // before the stores are counted.
    engine.Step();
    engine.Step();
    EXPECT_EQ(ConfigStore::Instance, first);
    EXPECT_EQ(FindObjectsOfType<ConfigStore>(true).size(), 1u);
    // Both objects carry the name MenuConfig, so this shows that the duplicate's whole object went
    // and not just its component.
    EXPECT_EQ(GameObject::Find("MenuConfig"), &first->gameObject());
    ASSERT_TRUE(first->activeBooster.has_value());
    EXPECT_EQ(first->activeBooster->sku, "health_pack");
    EXPECT_EQ(first->activeBooster->HealthAmount, 50);
    EXPECT_TRUE(first->isBoosterActive);

    // A later pack replaces the active one.
    first->ActivateBooster(Pack("ammo_pack", 0));
    EXPECT_EQ(first->activeBooster->sku, "ammo_pack");
}

TEST(ConfigStore, InMemoryValuesStartEmptyWithEachRunWhileStoredKeysPersist) {
    // The process id keeps test runs going on at the same time from sharing a file, and the
    // removal below makes the first engine's start a true first run.
    const std::string path = (std::filesystem::path(testing::TempDir()) /
                              ("config_store_" + std::to_string(::getpid()) + ".db"))
                                 .string();
    std::filesystem::remove(path);
    {
        // The braces end this engine's life before the second one opens the same path, which
        // imitates quitting and starting again.
        Engine engine(EngineOptions{.prefsPath = path});
        ConfigStore* store = MakeStore();
        store->ActivateBooster(Pack("health_pack", 50));
        ConfigStore::SetInt(ConfigStore::kSlotKey, 2);
        // 0 differs from the default of 1, so a second writing of the defaults would be noticed
        // after the restart.
        PlayerPrefs::SetInt("gameMusic", 0);
        engine.Step();
    }
    EXPECT_EQ(ConfigStore::Instance, nullptr) << "the store went with its engine";
    {
        Engine engine(EngineOptions{.prefsPath = path});
        EXPECT_EQ(ConfigStore::Instance, nullptr);
        // The stored default flag is found this time, so the settings are kept, while the booster
        // starts empty because it was never stored.
        ConfigStore* store = MakeStore();
        EXPECT_EQ(ConfigStore::Instance, store);
        EXPECT_FALSE(store->isBoosterActive);
        EXPECT_FALSE(store->activeBooster.has_value());
        EXPECT_EQ(ConfigStore::GetInt(ConfigStore::kSlotKey), 2);
        EXPECT_EQ(PlayerPrefs::GetInt("gameMusic"), 0) << "no second first run";
    }
    // SQLite may leave -wal and -shm files beside the database; remove only returns false for one
    // that does not exist.
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(path + suffix);
}
