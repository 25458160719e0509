// A full save of a large mission (1,000 NPC records, 200 object records, the objectives) through
// the save panel, committed to the preference store's file: the work of the frame in which the
// player confirms a save.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PrefStore.h"
#include "engine/storage/PrefsService.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Text.h"
#include "kits/menu/SavePanel.h"
#include "kits/menu/SaveSlotButton.h"
#include "game/GameComponents.h"
#include "game/mission/myGameManager.h"

namespace {

constexpr int kNpcs = 1000;
constexpr int kObjects = 200;

struct SaveRig {
    std::filesystem::path dir;
    std::unique_ptr<engine::Engine> engine;
    myGameManager* manager = nullptr;
    menukit::SavePanel* panel = nullptr;
    menukit::SaveSlotButton* slot = nullptr;

    SaveRig() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "save-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        engine::EngineOptions options;
        options.prefsPath = (dir / "prefs.sqlite").string();
        engine = std::make_unique<engine::Engine>(options);
        RegisterGameComponents(engine::Registry::Global());

        // The manager's records as a long mission leaves them: every third NPC dead.
        manager = engine::GameObject::Create("GameManager", false)->AddComponent<myGameManager>();
        for (int i = 0; i < kNpcs; ++i)
            manager->aiData.push_back(
                MyAIData{"enemy_" + std::to_string(i), i % 3 == 0, {float(i), 0.f, float(-i)}, {}});
        for (int i = 0; i < kObjects; ++i)
            manager->objData.push_back(ObjectData{"object_" + std::to_string(i), i % 2 == 0, {}});
        for (int i = 1; i <= 9; ++i) {
            GameObjective objective;
            objective.index = i;
            objective.status = i < 5;
            manager->objectives.push_back(objective);
        }
        panel = engine::GameObject::Create("InGameMenus")->AddComponent<menukit::SavePanel>();
        engine::GameObject* button = engine::GameObject::Create("Slot");
        slot = button->AddComponent<menukit::SaveSlotButton>();
        slot->nameText = button->AddComponent<engine::Text>();
        engine->Step();
    }
    ~SaveRig() {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    engine::PrefStore& store() { return engine->GetService<engine::PrefsService>().store(); }

    std::vector<std::string> slotKeys; // the keys of the last save

    void SaveTo(int slotNumber) {
        slotKeys.clear();
        store().SetWriteObserver([this](std::string_view key) { slotKeys.emplace_back(key); });
        slot->slotNumber = slotNumber;
        panel->ChooseSlot(*slot);
        panel->ConfirmSave();
        store().SetWriteObserver({});
        store().Save(); // the commit at the end of the frame
    }
};

// The first save into a slot: every key of the slot is new to the store. The slot is removed
// again (untimed) so that the store keeps the size of a real one.
void BM_FullSaveIntoAnEmptySlot(benchmark::State& state) {
    SaveRig rig;
    rig.SaveTo(3);
    rig.SaveTo(4);
    for (auto _ : state) {
        state.PauseTiming();
        for (const std::string& key : rig.slotKeys)
            rig.store().DeleteKey(key);
        rig.store().Save();
        state.ResumeTiming();
        rig.SaveTo(5);
    }
}

// Saving over the same slot after the dead enemies moved: their positions change, the rest is
// written with the values it had.
void BM_FullSaveOverTheSameSlot(benchmark::State& state) {
    SaveRig rig;
    rig.SaveTo(3);
    float shift = 0.f;
    for (auto _ : state) {
        state.PauseTiming();
        shift += 1.f;
        for (MyAIData& record : rig.manager->aiData)
            if (record.dead) record.position.x += shift;
        for (ObjectData& record : rig.manager->objData)
            record.destroy = !record.destroy;
        state.ResumeTiming();
        rig.SaveTo(3);
    }
}

} // namespace

BENCHMARK(BM_FullSaveIntoAnEmptySlot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullSaveOverTheSameSlot)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
