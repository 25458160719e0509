// A game loaded from a slot resumes the checkpoint chain where it was saved, with what the earlier
// stages left, and the stage in progress counts the NPCs the slot brings back dead, so every
// loaded game can still be finished. Each case saves in one run and loads in a new one, on the
// same store file.
#include "game/mission/CheckPointController.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/storage/PlayerPrefs.h"
#include "kits/shooter/SaveState.h"
#include "game/hud/MyAISaver.h"
#include "game/kit/GameNpcDamage.h"
#include "tests/engine/storage/StorageTestSupport.h"
#include "tests/game/mission/CheckPointControllerFixture.h"

namespace {

using cptest::ChainOptions;
using cptest::ChainScene;
using engine::GameObject;
using engine::PlayerPrefs;

constexpr int kSlot = 3;

// An NPC with the game's damage and a saver, under `stage` (inactive until the stage starts).
GameNpcDamage* AddNpc(GameObject& stage, const std::string& key, EnemyType type, bool sniper) {
    GameObject* go = GameObject::Create(key, false);
    go->transform().SetParent(&stage.transform(), false);
    auto* damage = go->AddComponent<GameNpcDamage>();
    damage->hitPoints = 10.f;
    damage->corpseSeconds = 0.5f;
    damage->enemyType = type;
    damage->hitBySniperEnemy = sniper;
    go->AddComponent<MyAISaver>()->aiKey = key;
    go->SetActive(true);
    return damage;
}

// The NPCs of the scene: five sniper-stage enemies, the Villain with the partner, the
// CaptainVillain with the captain.
struct Npcs {
    std::vector<GameNpcDamage*> snipers;
    GameNpcDamage* villain = nullptr;
    GameNpcDamage* captainVillain = nullptr;
};

Npcs AddNpcs(ChainScene& s) {
    Npcs n;
    for (int i = 0; i < 5; ++i)
        n.snipers.push_back(
            AddNpc(*s.sniperEnemies, "sniper_" + std::to_string(i), EnemyType::Sniper, true));
    n.villain = AddNpc(*s.partnerAssets, "villain", EnemyType::Villain, false);
    n.captainVillain =
        AddNpc(*s.captainHostage, "captain_villain", EnemyType::CaptainVillain, false);
    return n;
}

void Kill(GameNpcDamage& npc) {
    shooter::DamageInfo hit;
    hit.amount = 100.f;
    hit.byPlayer = true;
    npc.ApplyDamage(hit);
}

// Saves the running game to slot 3 as the save panel does (records, then the service).
void Save(ChainScene& s) {
    PlayerPrefs::SetInt("saveSlot", kSlot);
    s.manager->SaveMyAIDataToPrefs();
    shooter::SaveState::Instance().SaveSlot(kSlot);
    s.engine.Step();
}

// A new run entered from slot 3, as the loading scene leaves it: the slot's service records
// waiting, "playloadedGame" 1.
void StartLoaded(ChainScene& s) {
    PlayerPrefs::SetInt("playloadedGame", 1);
    PlayerPrefs::SetInt("saveSlot", kSlot);
    shooter::SaveState::Instance().LoadSlot(kSlot);
    s.Build();
    AddNpcs(s);
    s.engine.Step();
    s.engine.Step();
}

class CheckPointResume : public ::testing::Test {
protected:
    ChainOptions Options() {
        ChainOptions o;
        o.practiceComplete = true;
        o.prefsPath = (dir_ / "prefs.sqlite").string();
        return o;
    }
    storage_test::TempDir dir_;
};

} // namespace

TEST_F(CheckPointResume, TheSniperStageResumesWithItsRestoredDeadCountedAndCanEnd) {
    {
        ChainScene s(Options());
        s.Build();
        Npcs npcs = AddNpcs(s);
        s.engine.Step();
        s.chain->showNext(4, true);
        s.At(4).Confirm(); // partner stage on, checkpoint 5
        s.At(5).Confirm(); // the sniper enemies come out
        s.blockSniperWall->GetComponent<engine::BoxCollider>()->enabled = true; // sniper taken
        s.engine.Step();
        for (int i = 0; i < 3; ++i)
            Kill(*npcs.snipers[size_t(i)]);
        EXPECT_EQ(s.chain->killed, 3);
        Save(s);
    }
    ChainScene s(Options());
    StartLoaded(s);
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{5});
    EXPECT_FALSE(s.VolumeOn(5)) << "confirmed before the save: confirmed again, no popup";
    EXPECT_FALSE(s.PopupShown());
    EXPECT_TRUE(s.partnerAssets->activeSelf());
    EXPECT_TRUE(s.sniperEnemies->activeSelf());
    EXPECT_EQ(s.chain->killed, 3) << "the three restored dead count for the stage";
    EXPECT_TRUE(s.ObjectiveDone(1));
    EXPECT_TRUE(s.ObjectiveDone(2));

    // The two left alive are killed: the stage ends as it would have.
    std::vector<GameNpcDamage*> alive;
    for (GameNpcDamage* npc : s.sniperEnemies->GetComponentsInChildren<GameNpcDamage>())
        if (!npc->isDead) alive.push_back(npc);
    ASSERT_EQ(alive.size(), 2u);
    s.blockSniperWall->GetComponent<engine::BoxCollider>()->enabled = true;
    for (GameNpcDamage* npc : alive)
        Kill(*npc);
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{6});
    EXPECT_FALSE(s.blockSniperWall->GetComponent<engine::BoxCollider>()->enabled);
    EXPECT_TRUE(s.ObjectiveDone(3));
    EXPECT_TRUE(s.NoErrors());
}

// A slot saved within the 1.3 s between the Villain's (or the CaptainVillain's) death and the
// rescue: loaded, the restored dead NPC frees the hostage and moves the chain on.
TEST_F(CheckPointResume, ARestoredDeadVillainOrCaptainVillainEndsItsStage) {
    struct Case {
        const char* name;
        int at;   // the checkpoint shown at the save
        int next; // shown after the load
        bool captain;
    };
    for (const Case c : {Case{"villain", 7, 8, false}, Case{"captain villain", 11, 12, true}}) {
        SCOPED_TRACE(c.name);
        storage_test::TempDir dir;
        ChainOptions options = Options();
        options.prefsPath = (dir / "prefs.sqlite").string();
        {
            ChainScene s(options);
            s.Build();
            Npcs npcs = AddNpcs(s);
            s.engine.Step();
            s.chain->showNext(c.at, true);
            s.partnerAssets->SetActive(true);
            if (c.captain) s.At(11).Confirm(); // the captain stage comes out
            s.engine.Step();
            Kill(c.captain ? *npcs.captainVillain : *npcs.villain);
            s.engine.RunFor(0.5); // saved before the rescue
            EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{c.at});
            Save(s);
        }
        ChainScene s(options);
        StartLoaded(s);
        EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{c.next});
        EXPECT_TRUE(s.companion->activeSelf()) << "the partner was freed before either";
        EXPECT_FALSE(s.hostage->activeSelf());
        EXPECT_TRUE(s.ObjectiveDone(c.next - 3));
        if (c.captain) {
            EXPECT_TRUE(s.captainHostage->activeSelf());
            EXPECT_TRUE(
                s.captain->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).IsName(
                    "Idle"));
        }
        EXPECT_TRUE(s.NoErrors());
    }
}

TEST_F(CheckPointResume, ASlotWithoutTheChainsRecordStartsAtCheckpointThree) {
    {
        ChainScene s(Options());
        s.Start();
        s.chain->showNext(9, true);
        PlayerPrefs::SetInt("saveSlot", kSlot);
        s.manager->SaveMyAIDataToPrefs(); // the records only: no save-state record
        PlayerPrefs::SetInt("slot_3", kSlot);
    }
    ChainScene s(Options());
    StartLoaded(s);
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{3});
    EXPECT_FALSE(s.partnerAssets->activeSelf());
    EXPECT_TRUE(s.NoErrors());
}
