// The hard disk in the chain's scene: taken by walking into it, and gone from the start in a game
// loaded from a slot in which its objective was complete.
#include "game/world/blueprintpack.h"

#include <gtest/gtest.h>

#include <vector>
#include "engine/physics/BoxCollider.h"
#include "engine/storage/PlayerPrefs.h"
#include "kits/minimap/MinimapMarker.h"
#include "tests/game/mission/CheckPointControllerFixture.h"

namespace {

using cptest::ChainScene;
using engine::GameObject;
using engine::PlayerPrefs;
using engine::Vector3;

const Vector3 kDiskAt = cptest::kOpenGround + Vector3{0.f, 0.f, 6.f};

// The object stays inactive until the marker and the trigger volume are in place, so blueprintpack
// finds both when it activates. Preferences that should affect the disk must be set before this
// call.
GameObject* MakeDisk() {
    GameObject* go = GameObject::Create("HardDisk", false);
    go->transform().SetPosition(kDiskAt);
    auto* volume = go->AddComponent<engine::BoxCollider>();
    volume->isTrigger = true;
    volume->size = {1.f, 2.f, 1.f};
    go->AddComponent<minimap::MinimapMarker>();
    go->AddComponent<blueprintpack>();
    go->SetActive(true);
    return go;
}

TEST(blueprintpack, WalkingIntoTheDiskCompletesObjectiveSevenAndShowsCheckpointTenOnce) {
    cptest::ChainOptions options;
    options.practiceComplete = true;
    ChainScene s(options);
    s.Start();
    s.ClickPositive();
    s.chain->showNext(9, false);
    GameObject* disk = MakeDisk();
    auto* marker = disk->GetComponent<minimap::MinimapMarker>();
    // A step with the player still away from the disk: in a game that was not loaded, it must stay
    // visible until touched.
    s.engine.Step();
    ASSERT_TRUE(disk->activeSelf());

    ASSERT_TRUE(s.WalkTo(kDiskAt));
    EXPECT_FALSE(disk->activeSelf());
    EXPECT_FALSE(marker->isVisible());
    EXPECT_TRUE(s.ObjectiveDone(7));
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{10});
    s.Leave();
    s.Enter(0);
    // Puts the player back on the disk's spot after the pickup. The count below stays at two, so a
    // second visit to the hidden disk adds no event.
    s.MovePlayer(kDiskAt);
    const auto events = ChainScene::Events();
    // Once by the disk itself, once by the chain's showNext(10, true).
    EXPECT_EQ(ChainScene::Count(events, "objective_num_7_completed"), 2);
    EXPECT_TRUE(s.NoErrors());
}

TEST(blueprintpack, LoadedGameHidesTheDiskWhenItsOwnObjectiveWasSavedComplete) {
    struct Case {
        const char* name;
        int loaded;           // "playloadedGame"
        const char* savedKey; // set to 1 in the slot
        bool hidden;
    };
    // The key ends in the objective and then the slot, so game_objective_7_3 is objective 7 in
    // slot 3. The disk hides only when the game was loaded and that exact key is set; each later
    // row breaks one part: the objective, the slot or the loaded flag.
    const Case cases[] = {
        {"disk's objective saved", 1, "game_objective_7_3", true},
        {"only objective 2 saved", 1, "game_objective_2_3", false},
        {"another slot", 1, "game_objective_7_4", false},
        {"a fresh game", 0, "game_objective_7_3", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        cptest::ChainOptions options;
        options.practiceComplete = true;
        ChainScene s(options);
        s.Start();
        // Written after the chain has started but before the disk is made, so the disk sees these
        // values when it activates.
        PlayerPrefs::SetInt("playloadedGame", k.loaded);
        PlayerPrefs::SetInt("saveSlot", 3);
        PlayerPrefs::SetInt(k.savedKey, 1);
        GameObject* disk = MakeDisk();
        s.engine.Step();
        EXPECT_EQ(disk->activeSelf(), !k.hidden);
        EXPECT_FALSE(s.ObjectiveDone(7)); // hiding hands nothing out
        EXPECT_TRUE(s.NoErrors());
    }
}

} // namespace
