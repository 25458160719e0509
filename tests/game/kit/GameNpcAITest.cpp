// The difficulty values on the game's NPCs: soldiers only, stored values only.
#include "game/kit/GameNpcAI.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/kits/shooter/NpcTestScene.h"

namespace {

using engine::PlayerPrefs;

// Each default differs from the number the tests store or expect for a soldier (70 against 150, 4
// against 6 or 3), so a check shows which source won.
struct Configured {
    float hitPoints = 70.f, attackRange = 25.f, shootRange = 9.f, listenRange = 11.f, damage = 4.f;
};

// Fills in all the fields before activating the root, so the configured numbers are already in
// place when the NPC starts up in the first step. The cast relies on the parts having been built
// with GameNpcAI just above.
npctest::NpcParts MakeConfiguredNpc(EnemyType type, const engine::Vector3& at) {
    auto npc = npctest::MakeNpc<GameNpcAI>(at);
    const Configured c;
    static_cast<GameNpcAI*>(npc.ai)->enemyType = type;
    npc.damage->hitPoints = c.hitPoints;
    npc.ai->attackRange = c.attackRange;
    npc.ai->shootRange = c.shootRange;
    npc.ai->listenRange = c.listenRange;
    npc.attack->damagePerShot = c.damage;
    npc.root->SetActive(true);
    return npc;
}

TEST(GameNpcAI, SoldiersTakeTheStoredDifficultyOtherKindsKeepTheirOwn) {
    engine::Engine engine;
    npctest::AddFloor();
    // Stored before any NPC exists, because the values are checked after a single step.
    PlayerPrefs::SetFloat("enemySoldierHealth", 150.f);
    PlayerPrefs::SetFloat("enemySoldierAttackRange", 40.f);
    PlayerPrefs::SetFloat("enemySoldierListenRange", 0.f); // a stored 0 applies as it is
    PlayerPrefs::SetFloat("enemySoldierDamage", 6.f);
    const EnemyType kinds[] = {EnemyType::Soldier,       EnemyType::Dog,     EnemyType::Sniper,
                               EnemyType::Practice,      EnemyType::Villain, EnemyType::Custom,
                               EnemyType::CaptainVillain};
    std::vector<npctest::NpcParts> npcs;
    // Spreads the seven kinds along x, 2 units apart: k = 0 stands at -6, k = 6 at 6.
    for (size_t k = 0; k < std::size(kinds); ++k)
        npcs.push_back(MakeConfiguredNpc(kinds[k], {2.f * float(k) - 6.f, 0.f, 5.f}));
    engine.Step();
    const Configured c;
    for (size_t k = 0; k < npcs.size(); ++k) {
        SCOPED_TRACE(int(kinds[k]));
        const npctest::NpcParts& n = npcs[k];
        const bool soldier = kinds[k] == EnemyType::Soldier;
        EXPECT_FLOAT_EQ(n.damage->hitPoints, soldier ? 150.f : c.hitPoints);
        EXPECT_FLOAT_EQ(n.ai->attackRange, soldier ? 40.f : c.attackRange);
        // No key for the shoot range is stored, yet a soldier must end with 20 instead of 9. With
        // only the damage stored, the next test expects 9 to stay.
        EXPECT_FLOAT_EQ(n.ai->shootRange, soldier ? 20.f : c.shootRange);
        EXPECT_FLOAT_EQ(n.ai->listenRange, soldier ? 0.f : c.listenRange);
        EXPECT_FLOAT_EQ(n.attack->damagePerShot, soldier ? 6.f : c.damage);
    }
}

TEST(GameNpcAI, SoldierStartedBeforeAnyDifficultyWasChosenKeepsItsConfiguredValues) {
    engine::Engine engine;
    npctest::AddFloor();
    PlayerPrefs::SetFloat("enemySoldierDamage", 3.f); // only one key stored
    auto npc = MakeConfiguredNpc(EnemyType::Soldier, {0.f, 0.f, 5.f});
    engine.Step();
    const Configured c;
    EXPECT_FLOAT_EQ(npc.damage->hitPoints, c.hitPoints);
    EXPECT_FLOAT_EQ(npc.ai->attackRange, c.attackRange);
    EXPECT_FLOAT_EQ(npc.ai->shootRange, c.shootRange);
    EXPECT_FLOAT_EQ(npc.ai->listenRange, c.listenRange);
    // Keys apply one by one: the stored 3 replaces 4 while the four values without a key stay as
    // configured.
    EXPECT_FLOAT_EQ(npc.attack->damagePerShot, 3.f);
    EXPECT_FALSE(npc.damage->isDead); // it still has hit points to lose
}

} // namespace
