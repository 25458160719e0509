// The player and an enemy in one scene: the player's own shots, through the aim ray, the hit
// processing and the body parts, kill the enemy.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/kits/shooter/NpcTestScene.h"
#include "tests/kits/shooter/PlayerTestRig.h"

using namespace engine;

namespace {
// Records what the world looked like when the death hook ran.
class WatchedDamage : public shooter::NpcDamage {
public:
    int hooks = 0;
    bool corpseAtHook = true;

protected:
    void OnBeforeDeath(const shooter::DamageInfo& info) override {
        ++hooks;
        corpseAtHook = corpse != nullptr;
        EXPECT_TRUE(info.byPlayer);
    }
};
} // namespace

TEST(PlayerVsNpc, PlayersShotsKillAnEnemyOnceThroughTheRealAimRay) {
    Engine engine;
    npctest::AddFloor(); // walkable ground for the enemy's agent
    auto rig = player_test::MakePlayer();
    rig.cameraObject->transform().SetLocalPosition({0.f, 0.2f, 0.f}); // eyes at chest height
    auto npc = npctest::MakeNpc<shooter::NpcAI, WatchedDamage>({0.f, 0.f, 10.f});
    for (GameObject* part : {&npc.body->gameObject(), &npc.head->gameObject()})
        part->SetLayer(player_test::kEnemyLayer);
    npc.ai->enabled = false; // a target that stands still
    npc.attack->enabled = false;
    npc.damage->hitPoints = 25.f; // three rifle shots of 10
    npc.root->SetActive(true);
    auto* damage = static_cast<WatchedDamage*>(npc.damage);
    Ref<GameObject> enemy(npc.root);

    rig.input->fireHeld = true;
    ASSERT_TRUE(engine.RunUntil([&] { return damage->isDead; }, 3.0));
    rig.input->fireHeld = false;
    EXPECT_EQ(damage->hooks, 1);
    EXPECT_FALSE(damage->corpseAtHook); // the hook runs before the corpse appears
    EXPECT_NE(damage->corpse, nullptr);
    EXPECT_EQ(rig.inventory->currentWeapon()->bulletsInMagazine, 2); // exactly three shots
    engine.RunFor(1.0);
    EXPECT_EQ(damage->hooks, 1);
    EXPECT_TRUE(enemy); // the corpse phase keeps the object a while
    engine.RunFor(6.0);
    EXPECT_FALSE(enemy);
    EXPECT_TRUE(engine.log().Errors().empty()) << engine.log().Errors().front();
}
