// The walker: moving through the character controller where the player faces, walls, jumping,
// and sprint stamina.
#include "kits/shooter/Walker.h"

#include <gtest/gtest.h>
#include "engine/core/Engine.h"
#include "tests/kits/shooter/PlayerTestRig.h"

using namespace engine;
using namespace player_test;

TEST(Walker, WalksWhereThePlayerFacesAndStopsAtAWall) {
    Engine engine;
    Floor();
    Box("Wall", {0, 2, 6}, {10, 4, 1}); // face at z = 5.5
    PlayerRig rig = MakePlayer();
    engine.Step();

    rig.input->move = {0, 1};
    engine.RunFor(0.5);
    EXPECT_NEAR(rig.position().z, 0.5f * rig.walker->walkSpeed, 0.1f);
    engine.RunFor(2.0);
    EXPECT_NEAR(rig.position().z, 5.5f - 0.5f, 0.02f) << "stopped at the wall";
    EXPECT_NEAR(rig.position().y, 1.f, 0.02f) << "on the floor";
    EXPECT_TRUE(rig.walker->isGrounded());

    // Turned right, forward is +X; the wall no longer holds it.
    rig.camera->SetLookAngles(0.f, 90.f);
    const Vector3 before = rig.position();
    engine.RunFor(0.5);
    EXPECT_NEAR(rig.position().x - before.x, 0.5f * rig.walker->walkSpeed, 0.1f);
    EXPECT_NEAR(rig.position().z, before.z, 0.02f);

    // A jump leaves the floor and comes back down on it.
    rig.input->move = {0, 0};
    rig.input->jumpPressed = true;
    engine.RunFor(0.2);
    EXPECT_GT(rig.position().y, 1.5f);
    EXPECT_FALSE(rig.walker->isGrounded());
    engine.RunFor(1.5);
    EXPECT_NEAR(rig.position().y, 1.f, 0.02f);
    EXPECT_TRUE(rig.walker->isGrounded());
}

TEST(Walker, SprintDrainsStaminaWhichRecoversOtherwise) {
    Engine engine;
    Floor();
    PlayerRig rig = MakePlayer();
    shooter::Walker& w = *rig.walker; // 5 stamina, drains 1/s, recovers 0.5/s, 1 to sprint again
    engine.Step();

    rig.input->move = {0, 1};
    rig.input->sprintHeld = true;
    float z = rig.position().z;
    engine.RunFor(1.0);
    EXPECT_TRUE(w.isSprinting());
    EXPECT_NEAR(w.sprintStamina, 4.f, 0.05f);
    EXPECT_NEAR(rig.position().z - z, w.sprintSpeed, 0.15f);

    // Spent: back to walking, though the sprint key stays held.
    engine.RunFor(4.5);
    EXPECT_FALSE(w.isSprinting());
    EXPECT_LT(w.sprintStamina, 0.5f);
    z = rig.position().z;
    engine.RunFor(1.0);
    EXPECT_NEAR(rig.position().z - z, w.walkSpeed, 0.15f);
    EXPECT_FALSE(w.isSprinting()) << "not before 1 stamina has come back";

    // Let go of the key: stamina comes back at its rate, up to the maximum.
    rig.input->sprintHeld = false;
    const float low = w.sprintStamina;
    engine.RunFor(2.0);
    EXPECT_NEAR(w.sprintStamina, low + 1.f, 0.05f);
    rig.input->sprintHeld = true;
    engine.Step();
    EXPECT_TRUE(w.isSprinting()) << "enough to sprint again";
    rig.input->sprintHeld = false;
    engine.RunFor(20.0);
    EXPECT_FLOAT_EQ(w.sprintStamina, w.maxSprintStamina);
}
