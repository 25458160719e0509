// A storm of full saves killed at random moments: a child process runs the game's save panel over
// a mission with many NPC and object records and saves slot 3 every frame, each frame with other
// values; the parent SIGKILLs it and reads the store back. The slot must hold exactly one frame's
// save (the last reported one or the one in progress), never a mix of two.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <unistd.h>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/Text.h"
#include "kits/menu/SavePanel.h"
#include "kits/menu/SaveSlotButton.h"
#include "game/GameComponents.h"
#include "game/mission/myGameManager.h"
#include "tests/engine/storage/KillHarness.h"
#include "tests/engine/storage/StorageTestSupport.h"

namespace {

constexpr int kNpcs = 600;
constexpr int kObjects = 100;
constexpr int kObjectives = 9;

// NPCs dead in frame f: always the first one (its position tells the frame), up to all.
int DeadIn(int f) {
    return 1 + f % (kNpcs - 1);
}

std::string Npc(int i) {
    return "enemy_" + std::to_string(i);
}

// The child: a mission whose every record changes each frame, saved through the panel each
// frame; reports a frame once the frame (and its commit) ended.
[[noreturn]] void RunSaver(const std::string& path, int reportFd) {
    engine::EngineOptions options;
    options.prefsPath = path;
    engine::Engine engine(options);
    RegisterGameComponents(engine::Registry::Global());
    auto* manager = engine::GameObject::Create("GameManager", false)->AddComponent<myGameManager>();
    for (int i = 0; i < kNpcs; ++i)
        manager->aiData.push_back(MyAIData{Npc(i), false, {}, {}});
    for (int i = 0; i < kObjects; ++i)
        manager->objData.push_back(ObjectData{"object_" + std::to_string(i), false, {}});
    for (int i = 1; i <= kObjectives; ++i) {
        GameObjective objective;
        objective.index = i;
        manager->objectives.push_back(objective);
    }
    auto* panel = engine::GameObject::Create("InGameMenus")->AddComponent<menukit::SavePanel>();
    engine::GameObject* button = engine::GameObject::Create("Slot3");
    auto* slot = button->AddComponent<menukit::SaveSlotButton>();
    slot->slotNumber = 3;
    slot->nameText = button->AddComponent<engine::Text>();
    engine.Step();

    for (int f = 1; f <= 1'000'000; ++f) {
        // Frame f: the first DeadIn(f) NPCs dead at x = f, the objects and objectives by parity.
        for (int i = 0; i < kNpcs; ++i) {
            manager->aiData[size_t(i)].dead = i < DeadIn(f);
            manager->aiData[size_t(i)].position = {float(f), 1.f, float(-f)};
        }
        for (ObjectData& record : manager->objData)
            record.destroy = f % 2 == 1;
        for (GameObjective& objective : manager->objectives)
            objective.status = f % 2 == 0;
        panel->ChooseSlot(*slot);
        panel->ConfirmSave();
        engine.Step(); // the frame ends: its writes are committed
        if (write(reportFd, &f, sizeof f) != sizeof f) _exit(4);
    }
    _exit(0);
}

} // namespace

TEST(SaveStorm, AKilledSaveLeavesTheSlotAsOneWholeFrameSavedIt) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, 60'000);
    int roundsWithSaves = 0;

    for (int round = 0; round < 16; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        storage_test::TempDir dir;
        const auto path = dir / "prefs.sqlite";
        // Most rounds kill once the saver is going; some from its start, maybe before any save.
        const storage_test::Killed killed =
            storage_test::RunAndKill([&](int reportFd) { RunSaver(path.string(), reportFd); },
                                     round % 4 != 0, std::chrono::microseconds(delayUs(rng)));
        ASSERT_TRUE(killed.bySignal) << "saver exited with " << killed.exitCode;
        const int reported = killed.reported;
        if (!std::filesystem::exists(path)) {
            EXPECT_EQ(reported, 0);
            continue;
        }
        ASSERT_EQ(storage_test::IntegrityCheck(path), "ok");

        storage_test::Logs logs;
        engine::PrefStore store(logs.Options(path));
        EXPECT_TRUE(logs.errors.empty());
        if (!store.HasKey("slot_3")) {
            EXPECT_EQ(reported, 0) << "a reported save must be there";
            EXPECT_FALSE(store.HasKey("totalenemieskilled3")) << "nothing of a save, or all";
            continue;
        }
        ++roundsWithSaves;
        // The save of the frame after the last report may have committed; nothing later.
        const int f = int(store.GetFloat(Npc(0) + "_position.x3", -1.f));
        const int dead = DeadIn(f);
        ASSERT_TRUE(f == reported || f == reported + 1)
            << "reported " << reported << ", stored " << f;
        ASSERT_EQ(store.GetInt("totalenemieskilled3", -1), dead);
        for (int i = 0; i < kNpcs; ++i) {
            ASSERT_EQ(store.GetInt(Npc(i) + "_dead3", -1), i < dead ? 1 : 0) << i;
            if (i < dead) {
                ASSERT_EQ(store.GetFloat(Npc(i) + "_position.z3"), float(-f)) << i;
            }
        }
        for (int i = 0; i < kObjects; ++i)
            ASSERT_EQ(store.GetInt("object_" + std::to_string(i) + "_destroy3", -1), f % 2) << i;
        for (int i = 1; i <= kObjectives; ++i)
            ASSERT_EQ(store.GetInt("game_objective_" + std::to_string(i) + "_3", -1),
                      f % 2 == 0 ? 1 : 0)
                << i;
        ASSERT_EQ(store.GetString("slot_saveName_3"), "Save Point 3");
    }
    EXPECT_GE(roundsWithSaves, 8); // three rounds in four kill after the first save
}
