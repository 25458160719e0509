// The assault rifle and the sniper rifle picked up by the player walking to them in the chain's
// scene, and the balcony wall that the sniper rifle raises.
#include "game/kit/GameWeaponPickup.h"

#include <gtest/gtest.h>

#include <vector>
#include "engine/physics/BoxCollider.h"
#include "game/world/BlockWall.h"
#include "tests/game/mission/CheckPointControllerFixture.h"

namespace {

using cptest::ChainScene;
using engine::GameObject;
using engine::Vector3;

// The object is created inactive and switched on after its trigger box and weapon name are set, so
// the pickup wakes with both in place. The objective, NextIndex and sniperGun fields are left to
// the caller, who sets them after the wake and before the player arrives.
GameWeaponPickup* MakePickup(const char* name, const Vector3& at, const char* weapon) {
    GameObject* go = GameObject::Create(name, false);
    go->transform().SetPosition(at);
    auto* volume = go->AddComponent<engine::BoxCollider>();
    volume->isTrigger = true;
    volume->size = {2.f, 3.f, 2.f};
    auto* pickup = go->AddComponent<GameWeaponPickup>();
    pickup->weapon.name = weapon;
    go->SetActive(true);
    return pickup;
}

TEST(GameWeaponPickup, ObjectiveRifleShowsItsCheckpointAndTheSniperRifleRaisesTheBalconyWall) {
    cptest::ChainOptions options;
    options.practiceComplete = true;
    ChainScene s(options);
    s.Start();
    s.ClickPositive();
    // Six units ahead of the player's start, at z = -194. The checkpoint volumes reach only to z =
    // -3, so walking to the weapons enters no checkpoint.
    const Vector3 ahead = cptest::kOpenGround + Vector3{0.f, 0.f, 6.f};
    GameWeaponPickup* rifle = MakePickup("Rifle", ahead, "ak47");
    rifle->objective = true;
    rifle->NextIndex = 4;
    // Six units beside the rifle. The boxes are 2 units wide, so the two volumes do not overlap.
    GameWeaponPickup* sniper = MakePickup("Sniper", ahead + Vector3{6.f, 0.f, 0.f}, "sniper");
    sniper->sniperGun = true;
    auto* wall = s.blockSniperWall->GetComponent<engine::BoxCollider>();

    ASSERT_TRUE(s.WalkTo(rifle->transform().position()));
    s.player->PressPickUp();
    s.engine.Step();
    EXPECT_TRUE(rifle->pickedUp());
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{4});
    // Showing checkpoint 4 completes the objective three below it, 4 - 3 = 1.
    EXPECT_TRUE(s.ObjectiveDone(1));
    EXPECT_TRUE(s.inventory->weapons.at(2).owned); // the rifle is the player's
    EXPECT_EQ(s.engine.log().Count("weapon[ickup:"), 1u);
    EXPECT_FALSE(wall->enabled);

    ASSERT_TRUE(s.WalkTo(sniper->transform().position()));
    s.player->PressPickUp();
    s.engine.Step();
    EXPECT_TRUE(sniper->pickedUp());
    EXPECT_TRUE(wall->enabled);
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{4}); // not an objective weapon
    EXPECT_EQ(s.engine.log().Count("weapon[ickup:"), 2u);
    EXPECT_TRUE(s.NoErrors());
}

TEST(BlockWall, WalkingIntoTheWallWarnsAboutTheSniperEnemiesAndConfirmCloses) {
    cptest::ChainOptions options;
    options.practiceComplete = true;
    ChainScene s(options);
    s.Start();
    s.ClickPositive(); // the welcome
    GameObject* wall = GameObject::Create("BalconyWall", false);
    wall->transform().SetPosition(cptest::kOpenGround + Vector3{0.f, 0.f, 5.f});
    wall->AddComponent<engine::BoxCollider>()->size = {10.f, 4.f, 1.f};
    wall->AddComponent<BlockWall>();
    wall->SetActive(true);

    // The wall fills the space from 4.5 to 5.5 units ahead and the destination is its centre, so
    // the walk has to give up at its 3-second limit.
    EXPECT_FALSE(s.WalkTo(wall->transform().position(), 0.5f, 3.0)); // the wall holds him
    ASSERT_TRUE(s.PopupShown());
    EXPECT_EQ(s.PopupName(), "sn");
    EXPECT_EQ(s.Heading(), "Warning");
    EXPECT_EQ(s.Instruction(), "Some enemies are still left. Kill all of them with sniper first.");
    EXPECT_EQ(s.PositiveLabel(), "Confirm");
    EXPECT_EQ(s.NegativeLabel(), "");
    ASSERT_TRUE(s.ClickPositive());
    EXPECT_FALSE(s.PopupShown());
    // Confirm closes the dialog and nothing else: the wall stays active and solid.
    EXPECT_TRUE(wall->activeSelf());
    EXPECT_TRUE(wall->GetComponent<engine::BoxCollider>()->enabled);
    EXPECT_TRUE(s.NoErrors());
}

} // namespace
