// What the player's shots do to the game's shootable things, and the game's kit hooks in a scene
// without the mission's single instances.
#include "game/kit/GameHitProcessor.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "kits/shooter/WeaponPickup.h"
#include "game/kit/GameExplosive.h"
#include "game/kit/GamePlayer.h"
#include "game/kit/GameWeaponPickup.h"
#include "game/world/CameraController.h"
#include "game/world/Target.h"
#include "game/world/TargetController.h"
#include "tests/game/kit/KitHookScene.h"
#include "tests/kits/shooter/NpcTestScene.h"
#include "tests/kits/shooter/PlayerTestRig.h"

namespace {

using engine::GameObject;
using engine::Vector3;

player_test::PlayerRig MakeGamePlayer() {
    return player_test::MakePlayer<GamePlayer>({0.f, 0.f, 0.f}, [](player_test::PlayerRig& rig) {
        rig.go->AddComponent<GameHitProcessor>();
    });
}

void FireOnce(engine::Engine& engine, player_test::PlayerRig& rig) {
    rig.input->fireHeld = true;
    engine.Step();
    rig.input->fireHeld = false;
    engine.RunFor(0.2);
}

TEST(GameHitProcessor, ACameraTakesTheHitBeforeATargetOnTheSameObjectAndTheKitGoesOn) {
    engine::Engine engine;
    auto rig = MakeGamePlayer();
    GameObject* both = player_test::Box("CameraOnATarget", {0.f, 1.6f, 8.f}, {2.f, 2.f, 1.f});
    auto* camera = both->AddComponent<CameraController>();
    camera->enabled = false; // no scene parts: only its counter is looked at
    auto* target = both->AddComponent<Target>();
    auto* damage = both->AddComponent<player_test::TestTarget>();
    both->AddComponent<TargetController>();
    engine::Event<const engine::RaycastHit&>& impacts = rig.player->hitProcessor->onImpact;
    int impactCount = 0;
    impacts.AddListener([&](const engine::RaycastHit&) { ++impactCount; });

    FireOnce(engine, rig);
    EXPECT_EQ(camera->hitPoints, 1);
    EXPECT_FALSE(target->isHit);
    EXPECT_EQ(impactCount, 1);          // the impact effects
    EXPECT_EQ(damage->hits.size(), 1u); // and the damage still follow

    // Without the camera, the target falls.
    engine::DestroyImmediate(camera);
    FireOnce(engine, rig);
    EXPECT_TRUE(target->isHit);
    EXPECT_EQ(damage->hits.size(), 2u);
}

// A kit NPC, explosive or pickup placed in a scene without the HUD, the checkpoint chain and the
// mission manager does its kit part; each hook skips what is missing with one log line.
TEST(GameHitProcessor, HooksInASceneWithoutTheMissionPiecesLogWhatIsMissingAndNeverFault) {
    engine::Engine engine;
    auto rig = MakeGamePlayer();
    auto practice =
        kithook_test::MakeNpc("Practice", {-3.f, 0.f, 6.f}, EnemyType::Practice,
                              [](kithook_test::Npc& n) { n.damage->hitBySniperEnemy = true; });
    auto villain = kithook_test::MakeNpc("Villain", {3.f, 0.f, 6.f}, EnemyType::Villain);
    engine.Step();
    EXPECT_EQ(engine.log().Count("NPC appearance: no StatusBar in the scene"), 2u);

    npctest::Shoot(*practice.torso, 50.f);
    npctest::Shoot(*villain.torso, 50.f);
    EXPECT_TRUE(practice.damage->isDead && villain.damage->isDead);
    EXPECT_FALSE(practice.marker->activeSelf());
    EXPECT_EQ(engine.log().Count("NPC death: no StatusBar in the scene"), 2u);
    // One line per death that needed it (the practice enemy, a sniper-stage one too).
    EXPECT_EQ(engine.log().Count("NPC death: no CheckPointController in the scene"), 1u);
    EXPECT_EQ(engine.log().Count("NPC death: no myGameManager in the scene"), 1u);

    GameObject* jeep = GameObject::Create("Jeep");
    auto* explosive = jeep->AddComponent<GameExplosive>();
    explosive->isJeep = explosive->isHeli = true;
    explosive->radius = 0.f;
    explosive->Detonate();
    EXPECT_TRUE(explosive->isDetonated);
    EXPECT_EQ(engine.log().Count("explosive detonation: no CheckPointController in the scene"), 1u);

    GameObject* gun = GameObject::Create("Gun");
    auto* pickup = gun->AddComponent<GameWeaponPickup>();
    pickup->weapon.name = "sniper";
    pickup->objective = pickup->sniperGun = true;
    pickup->NextIndex = 4;
    EXPECT_TRUE(pickup->PickUp(*rig.player));
    EXPECT_TRUE(rig.inventory->weapons.back().owned);
    EXPECT_EQ(engine.log().Count("weapon pickup: no CheckPointController in the scene"), 1u);
    engine.RunFor(2.0);
    EXPECT_TRUE(engine.log().Errors().empty()) << engine.log().Errors().front();
}

} // namespace
