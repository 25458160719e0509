// Rigid bodies: gravity and pose write-back, forces, constraints, kinematic bodies, sleeping,
// and bodies made of several colliders.
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestKit.h"

using namespace engine;
using namespace physics_test;

// One second at a fixed step of 0.02 s is 50 steps, so the sum below is 1275 and the ball drops
// 9.81 * 0.0004 * 1275, about 5.003 units, to y 4.997. The floater shares the world but opts out
// of gravity, so its position is compared exactly.
TEST(Rigidbody, FallsUnderGravityAndWritesItsPoseBack) {
    Engine engine;
    GameObject* ball = Ball("Ball", {0, 10, 0}, 0.5f);
    GameObject* floater = Ball("Floater", {5, 10, 0}, 0.5f);
    floater->GetComponent<Rigidbody>()->useGravity = false;
    engine.RunFor(1.0);
    // 50 steps of semi-implicit Euler: v = 50 g dt, y = 10 - g dt^2 (1 + ... + 50).
    EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity().y, -9.81f, 1e-3f);
    EXPECT_NEAR(ball->transform().position().y, 10.f - 9.81f * 0.0004f * 1275.f, 1e-3f);
    EXPECT_EQ(floater->transform().position(), (Vector3{5, 10, 0}));

    // Without gravity the velocity must carry over unchanged, so this also shows that no damping
    // acts on the body.
    Physics::SetGravity({0, 0, 0});
    const Vector3 v = ball->GetComponent<Rigidbody>()->velocity();
    engine.RunFor(0.2);
    EXPECT_NEAR(Distance(ball->GetComponent<Rigidbody>()->velocity(), v), 0.f, 1e-4f);
}

TEST(Rigidbody, ForceModes) {
    // For a push of 2 on mass 2, Force gives 2 / 2 * 0.02 = 0.02, Acceleration ignores the mass
    // and gives 2 * 0.02 = 0.04, Impulse ignores the time and gives 2 / 2 = 1, and VelocityChange
    // ignores both and gives 2.
    struct Case {
        ForceMode mode;
        float expected; // x velocity after one step: push 2 on mass 2, step 0.02
    };
    for (const Case c : {Case{ForceMode::Force, 0.02f}, Case{ForceMode::Acceleration, 0.04f},
                         Case{ForceMode::Impulse, 1.f}, Case{ForceMode::VelocityChange, 2.f}}) {
        SCOPED_TRACE(int(c.mode));
        Engine engine;
        engine.SetFrameTime(0.02); // one physics step per frame
        GameObject* ball = Ball("Ball", {0, 0, 0}, 0.5f);
        auto* rb = ball->GetComponent<Rigidbody>();
        rb->mass = 2.f;
        rb->useGravity = false;
        engine.Step();
        rb->AddForce({2, 0, 0}, c.mode);
        engine.Step();
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-5f);
        engine.Step(); // continuous forces last one step only
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-5f);
    }
}

TEST(Rigidbody, ConstraintsFreezeRotationAndPosition) {
    Engine engine;
    Physics::SetGravity({0, 0, 0});
    GameObject* free = Ball("Free", {0, 0, 0}, 0.5f);
    GameObject* frozen = Ball("Frozen", {5, 0, 0}, 0.5f);
    auto* rb = frozen->GetComponent<Rigidbody>();
    rb->constraints = RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionX;
    engine.RunFor(0.05);
    // Both bodies get the same spin, torque and velocity, so a difference afterwards can only come
    // from the constraints.
    for (GameObject* go : {free, frozen}) {
        auto* body = go->GetComponent<Rigidbody>();
        body->SetAngularVelocity({0, 0, 5});
        body->AddTorque({3, 0, 0}, ForceMode::Impulse);
        body->SetVelocity({1, 1, 0});
    }
    engine.RunFor(0.5);
    // A quaternion and its negative are the same rotation, hence the absolute value. Below 0.99
    // means a turn of more than about 16 degrees.
    EXPECT_LT(std::abs(Dot(free->transform().rotation(), Identity())), 0.99f) << "it spins";
    EXPECT_TRUE(ApproxEqual(frozen->transform().rotation(), Identity()));
    EXPECT_EQ(rb->angularVelocity(), Vec3::zero);
    EXPECT_FLOAT_EQ(frozen->transform().position().x, 5.f);
    // Half a second at 1 unit/s brings y to about 0.5, while the equal push along x is held back.
    EXPECT_GT(frozen->transform().position().y, 0.4f) << "y stays free";

    rb->constraints = RigidbodyConstraints::None; // lifted: turns again
    rb->AddTorque({0, 5, 0}, ForceMode::VelocityChange);
    engine.RunFor(0.2);
    EXPECT_FALSE(ApproxEqual(frozen->transform().rotation(), Identity()));
}

TEST(Rigidbody, KinematicBodyFollowsItsTransformAndPushes) {
    Engine engine;
    // The floor's top is at y 0, so balls of radius 0.5 start out just touching it at y 0.5.
    Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    GameObject* ball = Ball("Ball", {0, 0.5f, 0}, 0.5f);
    GameObject* pusher = Ball("Pusher", {-3, 0.5f, 0}, 0.5f, true);
    auto* kin = pusher->GetComponent<Rigidbody>();
    engine.RunFor(0.5);
    EXPECT_FLOAT_EQ(pusher->transform().position().y, 0.5f) << "no gravity for kinematic";
    for (int i = 1; i <= 60; ++i) {
        // Sixty moves of 0.05 take the pusher from x -3 to 0. It meets the ball at x -1, when the
        // centres are one unit apart, and from there on has to shove it along.
        kin->MovePosition({-3.f + 0.05f * float(i), 0.5f, 0});
        engine.Step();
    }
    EXPECT_NEAR(pusher->transform().position().x, 0.f, 1e-4f);
    EXPECT_GT(ball->transform().position().x, 0.5f) << "pushed out of the way";

    kin->isKinematic = false; // dropped: it falls onto the floor like any body
    // z 5 keeps the fall clear of the pushed ball. Dropping 4.5 units takes just under a second,
    // which leaves about half a second to settle.
    pusher->transform().SetPosition({0, 5, 5});
    engine.RunFor(1.5);
    EXPECT_NEAR(pusher->transform().position().y, 0.5f, 0.02f);
}

TEST(Rigidbody, SleepsAtRestAndWakes) {
    Engine engine;
    Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    GameObject* ball = Ball("Ball", {0, 0.6f, 0}, 0.5f);
    auto* rb = ball->GetComponent<Rigidbody>();
    engine.RunFor(4.0);
    EXPECT_TRUE(rb->IsSleeping());
    rb->AddForce({0, 5, 0}, ForceMode::VelocityChange);
    EXPECT_FALSE(rb->IsSleeping());
    engine.RunFor(0.1);
    // Thrown up at 5 units/s from y 0.5, the ball is near 0.95 after 0.1 s, so it really moved and
    // was not merely flagged awake.
    EXPECT_GT(ball->transform().position().y, 0.7f);
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());

    // A body asleep on a collider that is switched off falls.
    engine.RunFor(4.0);
    ASSERT_TRUE(rb->IsSleeping());
    // The sleeper has to be woken by the loss of its support. In half a second it falls about 1.2
    // units, well past the limit below.
    GameObject::Find("Floor")->GetComponent<BoxCollider>()->enabled = false;
    engine.RunFor(0.5);
    EXPECT_LT(ball->transform().position().y, -0.2f);
}

TEST(Rigidbody, ChildCollidersMoveWithTheBody) {
    Engine engine;
    Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    // Created inactive so that the box size and the constraints are in place before the body first
    // becomes active.
    GameObject* cart = GameObject::Create("Cart", false);
    cart->transform().SetPosition({0, 3, 0});
    cart->AddComponent<BoxCollider>()->size = {2, 1, 1};
    auto* rb = cart->AddComponent<Rigidbody>();
    rb->constraints = RigidbodyConstraints::FreezeRotation; // it stands on one wheel
    cart->SetActive(true);
    GameObject* wheel = GameObject::Create("Wheel");
    wheel->transform().SetParent(&cart->transform(), false);
    wheel->transform().SetLocalPosition({0, -1, 0});
    // Added on a child after the body is already active, the collider must still find the body on
    // its parent.
    auto* wheelCollider = wheel->AddComponent<SphereCollider>();
    EXPECT_EQ(wheelCollider->attachedRigidbody(), rb);
    engine.RunFor(2.0);
    // Resting on the wheel: its bottom at 0, so the cart's centre at 1.5.
    EXPECT_NEAR(wheel->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(cart->transform().position().y, 1.5f, 0.03f);

    // Without the body, the wheel is a static collider where it stands.
    Destroy(rb);
    engine.RunFor(0.1);
    EXPECT_EQ(wheelCollider->attachedRigidbody(), nullptr);
    RaycastHit hit;
    // The ray runs at y 0.5, through the wheel's centre and under the cart's box, whose bottom is
    // at y 1, so only the wheel can be hit.
    ASSERT_TRUE(Physics::Raycast({0, 0.5f, -5}, Vec3::forward, hit));
    EXPECT_EQ(hit.collider.get(), wheelCollider);
    EXPECT_EQ(hit.rigidbody, nullptr);
}
