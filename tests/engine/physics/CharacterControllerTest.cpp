// The character controller: sliding, stopping, standing, steps, slopes, and what it touches.
#include "engine/physics/CharacterController.h"

#include <gtest/gtest.h>
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestKit.h"

using namespace engine;
using namespace physics_test;

namespace {

// Walks at a steady speed every frame, the way a player script does.
class Walker : public Behaviour {
public:
    Vector3 speed{0, 0, 0};
    bool grounded = false;

protected:
    void Update() override { grounded = GetComponent<CharacterController>()->SimpleMove(speed); }
};

GameObject* Player(Vector3 feet) {
    GameObject* go = GameObject::Create("Player", false);
    go->tag = "Player";
    go->transform().SetPosition(feet + Vector3{0, 1, 0}); // height 2: the centre is 1 up
    go->AddComponent<CharacterController>();
    go->AddComponent<Walker>();
    go->SetActive(true);
    return go;
}

} // namespace

TEST(CharacterController, WalksUpToAWallAndStopsGrounded) {
    Engine engine;
    GameObject* floor = Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    GameObject* wall = Box("Wall", {5, 2, 0}, {1, 4, 10}); // face at x = 4.5
    auto* floorRec = floor->AddComponent<Recorder>();
    auto* wallRec = wall->AddComponent<Recorder>();
    GameObject* player = Player({0, 0, 0});
    auto* walker = player->GetComponent<Walker>();
    auto* cc = player->GetComponent<CharacterController>();
    auto* playerRec = player->AddComponent<Recorder>();
    walker->speed = {3, 0, 0};
    engine.RunFor(3.0);

    const Vector3 p = player->transform().position();
    EXPECT_NEAR(p.x, 4.5f - 0.5f, 0.02f) << "stopped at the wall";
    EXPECT_NEAR(p.y, 1.f, 0.02f) << "standing on the floor";
    EXPECT_NEAR(p.z, 0.f, 1e-4f);
    EXPECT_TRUE(walker->grounded);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_TRUE(Any(cc->collisionFlags() & CollisionFlags::Sides));
    EXPECT_TRUE(Any(cc->collisionFlags() & CollisionFlags::Below));
    EXPECT_NEAR(cc->velocity().x, 0.f, 1e-3f);

    // Pushing on keeps one contact; each side hears it once.
    EXPECT_EQ(wallRec->Count("CollisionEnter Player"), 1);
    EXPECT_EQ(playerRec->Count("CollisionEnter Wall"), 1);
    EXPECT_EQ(floorRec->Count("CollisionEnter Player"), 1);
    EXPECT_EQ(wallRec->Count("CollisionExit Player"), 0);
    walker->speed = {-3, 0, 0}; // walks away
    engine.RunFor(0.2);
    EXPECT_EQ(wallRec->Count("CollisionExit Player"), 1);
    EXPECT_EQ(floorRec->Count("CollisionExit Player"), 0);

    // Sliding along a wall met at an angle.
    walker->speed = {3, 0, 3};
    engine.RunFor(1.0);
    EXPECT_NEAR(player->transform().position().x, 4.f, 0.02f);
    EXPECT_GT(player->transform().position().z, 2.5f);

    // The wall turned into a trigger lets the player through, and reports him.
    walker->speed = {3, 0, 0};
    wall->GetComponent<BoxCollider>()->isTrigger = true;
    engine.RunFor(1.0);
    EXPECT_GT(player->transform().position().x, 6.f);
    EXPECT_EQ(wallRec->Count("TriggerEnter Player"), 1);
    EXPECT_EQ(wallRec->Count("TriggerExit Player"), 1);
}

TEST(CharacterController, SwitchedOffWallNoLongerBlocks) {
    Engine engine;
    Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    GameObject* wall = Box("Wall", {5, 2, 0}, {1, 4, 10});
    auto* wallBox = wall->GetComponent<BoxCollider>();
    wallBox->enabled = false; // armed later, like a wall that keeps the player on a balcony
    GameObject* player = Player({0, 0, 0});
    player->GetComponent<Walker>()->speed = {3, 0, 0};
    engine.RunFor(1.0);
    wallBox->enabled = true;
    engine.RunFor(1.0);
    EXPECT_NEAR(player->transform().position().x, 4.f, 0.02f);
    wallBox->enabled = false;
    engine.RunFor(1.0);
    EXPECT_GT(player->transform().position().x, 6.f);
}

TEST(CharacterController, FallsAndLands) {
    Engine engine;
    Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    GameObject* player = Player({0, 5, 0});
    auto* cc = player->GetComponent<CharacterController>();
    engine.RunFor(0.2);
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_LT(cc->velocity().y, -1.f);
    engine.RunFor(1.5);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(player->transform().position().y, 1.f, 0.02f);
}

TEST(CharacterController, StandingStillNoticesEveryChangeAroundIt) {
    // A player at rest is not moved again while nothing around changes; whatever does change
    // under, beside or over him is felt on the next move.
    Engine engine;
    GameObject* floor = Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    auto* floorRec = floor->AddComponent<Recorder>();
    GameObject* player = Player({0, 0, 0});
    auto* cc = player->GetComponent<CharacterController>();
    engine.RunFor(0.5);
    ASSERT_TRUE(cc->isGrounded());
    const Vector3 rest = player->transform().position();
    engine.RunFor(1.0);
    EXPECT_EQ(player->transform().position(), rest);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_TRUE(Any(cc->collisionFlags() & CollisionFlags::Below));
    EXPECT_EQ(floorRec->Count("CollisionEnter Player"), 1);
    EXPECT_EQ(floorRec->Count("CollisionExit Player"), 0) << "still standing on it";

    // Put somewhere else by code, his very next move starts there: in the air, he falls. Made
    // taller where he stands, the next move stands him on longer legs.
    player->transform().SetPosition({5, 3, 0});
    cc->SimpleMove(Vector3{0.f});
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_NEAR(player->transform().position().x, 5.f, 1e-4f);
    EXPECT_LT(player->transform().position().y, 3.f);
    engine.RunFor(1.0);
    EXPECT_NEAR(player->transform().position().y, 1.f, 0.02f);
    ASSERT_TRUE(cc->isGrounded());
    cc->height = 4.f;
    cc->SimpleMove(Vector3{0.f});
    EXPECT_GT(player->transform().position().y, 1.5f);
    cc->height = 2.f;
    engine.RunFor(1.0);
    EXPECT_NEAR(player->transform().position().y, 1.f, 0.02f);
    EXPECT_TRUE(cc->isGrounded());

    // The floor moved down by code: he falls after it.
    floor->transform().SetPosition({0, -1.5f, 0});
    engine.RunFor(1.0);
    EXPECT_NEAR(player->transform().position().y, 0.f, 0.02f);
    EXPECT_TRUE(cc->isGrounded());

    // A box appearing where he stands pushes him out.
    Box("Crate", {0.6f, 0.f, 0.f}, {1, 1, 1});
    engine.RunFor(0.2);
    EXPECT_GT(Distance(player->transform().position(), Vector3{0.6f, 0.f, 0.f}), 0.9f);

    // The floor switched off: nothing holds him any more.
    const float before = player->transform().position().y;
    floor->GetComponent<BoxCollider>()->enabled = false;
    Destroy(GameObject::Find("Crate"));
    engine.RunFor(0.5);
    EXPECT_LT(player->transform().position().y, before - 0.5f);
    EXPECT_FALSE(cc->isGrounded());
}

TEST(CharacterController, ClimbsStepsAndSlopesWithinItsLimits) {
    struct Case {
        const char* what;
        float stepHeight; // a box step; 0 for a ramp
        float rampDegrees;
        bool passes;
    };
    const Case cases[] = {
        {"low step", 0.25f, 0, true},
        {"high step", 0.6f, 0, false},
        {"gentle ramp", 0, 30, true},
        {"steep ramp", 0, 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        Box("Floor", {0, -0.5f, 0}, {80, 1, 80});
        if (c.stepHeight > 0) {
            Box("Step", {13, c.stepHeight / 2, 0}, {20, c.stepHeight, 10}); // from x = 3
        } else {
            // A long thin plank turned about z, its lower end buried in the floor at x = 3.
            GameObject* ramp = Box("Ramp", {0, 0, 0}, {20, 0.2f, 10});
            const float a = c.rampDegrees * kDeg2Rad;
            ramp->transform().SetRotation(Euler(0, 0, c.rampDegrees));
            ramp->transform().SetPosition({3 + 10 * std::cos(a), 10 * std::sin(a), 0});
        }
        GameObject* player = Player({0, 0, 0});
        player->GetComponent<Walker>()->speed = {3, 0, 0};
        engine.RunFor(3.0);
        const Vector3 p = player->transform().position();
        if (c.passes) {
            EXPECT_GT(p.x, 6.f);
            EXPECT_GT(p.y, 1.f + (c.stepHeight > 0 ? c.stepHeight - 0.02f : 1.f));
        } else {
            EXPECT_LT(p.x, 3.5f);
            EXPECT_NEAR(p.y, 1.f, 0.05f);
        }
    }
}

TEST(CharacterController, InactiveControllerDoesNotMove) {
    Engine engine;
    GameObject* player = Player({0, 0, 0});
    auto* cc = player->GetComponent<CharacterController>();
    cc->enabled = false;
    EXPECT_EQ(cc->Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(player->transform().position(), (Vector3{0, 1, 0}));
    EXPECT_TRUE(engine.log().Contains("inactive controller"));
}
