#include "kits/shooter/NpcAttack.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "kits/shooter/Player.h"
#include "tests/kits/shooter/NpcTestScene.h"

namespace {

using engine::GameObject;

shooter::Player* AddRealPlayer(const engine::Vector3& at, float hitPoints) {
    GameObject* go = GameObject::Create("Player", false);
    go->tag = "Player";
    go->transform().SetPosition(at);
    go->AddComponent<engine::CharacterController>()->center = {0.f, 1.f, 0.f};
    auto* player = go->AddComponent<shooter::Player>();
    player->hitPoints = hitPoints;
    go->SetActive(true);
    return player;
}

// The kit's own player as the target: the NPC's shots take his hit points at the set interval
// until he is dead; then it holds fire and, with nobody left to hunt, stands down.
TEST(NpcAttack, ShootsThePlayerAtItsIntervalUntilHeIsDead) {
    engine::Engine engine;
    npctest::AddFloor();
    shooter::Player* player = AddRealPlayer({0.f, 0.f, 6.f}, 30.f);
    auto npc = npctest::MakeNpc({0.f, 0.f, 0.f});
    npc.ai->shootRange = 10.f;
    npc.ai->searchSeconds = 1.f;
    npc.attack->damagePerShot = 10.f;
    npc.attack->fireInterval = 0.5f;
    npc.root->SetActive(true);

    engine.RunFrames(2);
    ASSERT_TRUE(npc.ai->attacking);
    ASSERT_TRUE(npc.ai->CanSeePlayer());
    engine.RunFor(0.45); // taking aim
    EXPECT_EQ(npc.attack->shotsFired, 0);
    engine.RunFor(0.1);
    EXPECT_EQ(npc.attack->shotsFired, 1);
    EXPECT_FLOAT_EQ(player->hitPoints, 20.f);
    engine.RunFor(0.5);
    EXPECT_EQ(npc.attack->shotsFired, 2);

    ASSERT_TRUE(engine.RunUntil([&] { return player->IsDead(); }, 5.0));
    EXPECT_EQ(npc.attack->shotsFired, 3);
    engine.RunFor(3.0);
    EXPECT_EQ(npc.attack->shotsFired, 3);
    EXPECT_FALSE(npc.ai->attacking);
}

// A clear shot hits with the chance `accuracy`: never at 0, and with a seeded draw some of the
// time in between; shots fired and shots that hit are counted apart.
TEST(NpcAttack, AccuracyDecidesWhichShotsHit) {
    for (float accuracy : {0.f, 0.5f}) {
        SCOPED_TRACE(accuracy);
        engine::Engine engine;
        npctest::AddFloor();
        npctest::DamageTarget* target = npctest::AddPlayer({0.f, 0.f, 6.f});
        auto npc = npctest::MakeNpc({0.f, 0.f, 0.f});
        npc.attack->accuracy = accuracy;
        npc.attack->fireInterval = 0.1f;
        npc.root->SetActive(true);
        engine.RunFor(5.0);
        ASSERT_GT(npc.attack->shotsFired, 30);
        EXPECT_EQ(npc.attack->shotsHit, int(target->hits.size()));
        if (accuracy == 0.f) {
            EXPECT_EQ(npc.attack->shotsHit, 0);
        } else {
            EXPECT_GT(npc.attack->shotsHit, 5);
            EXPECT_LT(npc.attack->shotsHit, npc.attack->shotsFired - 5);
        }
    }
}

} // namespace
