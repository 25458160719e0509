// The game's player options on the kit's player: auto-shoot through the real aim ray and the
// double-health reward.
#include "game/kit/GamePlayer.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/kits/shooter/PlayerTestRig.h"

namespace {

using engine::PlayerPrefs;
using player_test::MakePlayer;

TEST(GamePlayer, AutoShootHoldsFireExactlyWhileAnEnemyWithinAThousandUnitsIsInTheCrosshair) {
    struct Case {
        const char* name;
        float distance; // near face of the box in front of the camera
        int layer;
        bool held;
    };
    const Case cases[] = {
        {"enemy at 999", 999.f, player_test::kEnemyLayer, true},
        {"enemy at 1001", 1001.f, player_test::kEnemyLayer, false},
        {"wall at 5", 5.f, 0, false},
        {"nothing", -1.f, 0, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        engine::Engine engine;
        PlayerPrefs::SetInt("isAutoShoot", 1);
        auto rig = MakePlayer<GamePlayer>();
        if (k.distance > 0.f) player_test::Target(k.distance, k.layer);
        rig.input->fireHeld = !k.held; // whatever it was, the aim decides
        engine.Step();
        EXPECT_EQ(rig.input->fireHeld, k.held);
        engine.Step();
        EXPECT_EQ(rig.input->fireHeld, k.held);
        EXPECT_EQ(rig.player->shotsFired() > 0, k.held);
    }
}

TEST(GamePlayer, AutoShootReleasesFireInThirdPersonAndLeavesItAloneWhenOff) {
    engine::Engine engine;
    PlayerPrefs::SetInt("isAutoShoot", 1);
    auto rig = MakePlayer<GamePlayer>();
    player_test::Target(10.f);
    engine.Step();
    ASSERT_TRUE(rig.input->fireHeld);
    rig.camera->SetThirdPerson(true);
    for (int frame = 0; frame < 3; ++frame) {
        rig.input->fireHeld = true; // the player presses: third person releases it every frame
        engine.Step();
        EXPECT_FALSE(rig.input->fireHeld);
    }

    // Off (any value other than 1): the fire input is the player's, held or not.
    PlayerPrefs::SetInt("isAutoShoot", 2);
    rig.camera->SetThirdPerson(false);
    rig.input->fireHeld = false;
    engine.Step();
    EXPECT_FALSE(rig.input->fireHeld);
    player_test::Target(1001.f, 0, "Far");
    rig.input->fireHeld = true;
    engine.Step();
    EXPECT_TRUE(rig.input->fireHeld);
}

TEST(GamePlayer, DoubleHealthAddsThirtyOnceAndSpendsTheReward) {
    engine::Engine engine;
    PlayerPrefs::SetInt("doubleHealth", 1);
    auto first = MakePlayer<GamePlayer>();
    EXPECT_FLOAT_EQ(first.player->hitPoints, 130.f);
    EXPECT_EQ(PlayerPrefs::GetInt("doubleHealth", -1), 0);
    engine.Step();
    EXPECT_FLOAT_EQ(first.player->hitPoints, 130.f);

    // The next mission start gets nothing more; nor does a stored value other than 1.
    auto second = MakePlayer<GamePlayer>({5.f, 0.f, 0.f});
    EXPECT_FLOAT_EQ(second.player->hitPoints, 100.f);
    PlayerPrefs::SetInt("doubleHealth", 2);
    auto third = MakePlayer<GamePlayer>({10.f, 0.f, 0.f});
    EXPECT_FLOAT_EQ(third.player->hitPoints, 100.f);
    EXPECT_EQ(PlayerPrefs::GetInt("doubleHealth", -1), 2);
}

} // namespace
