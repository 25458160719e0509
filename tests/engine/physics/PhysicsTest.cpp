// Queries (ray casts, overlaps), placement of colliders and the layer collision matrix.
#include "engine/physics/Physics.h"

#include <algorithm>
#include <gtest/gtest.h>
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsTestKit.h"

using namespace engine;
using namespace physics_test;

namespace {
// Compares by owning object, so it does not matter which collider of that object was found.
bool Has(const std::vector<Collider*>& found, const GameObject* go) {
    return std::any_of(found.begin(), found.end(),
                       [&](Collider* c) { return &c->gameObject() == go; });
}
} // namespace

// No frame is run in this test: colliders answer queries as soon as their object is active, and
// layer changes count at once.
TEST(Raycast, RespectsLengthLayersAndTriggers) {
    Engine engine;
    GameObject* near = Box("Near", {0, 0, 999.5f}, {1, 1, 1}); // face at 999
    GameObject* far = Box("Far", {10, 0, 1001.5f}, {1, 1, 1}); // face at 1001
    const Vector3 o{0, 0, 0}, fwd = Vec3::forward;

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(o, fwd, hit, 1000.f));
    EXPECT_EQ(hit.collider.get(), near->GetComponent<Collider>());
    EXPECT_NEAR(hit.distance, 999.f, 1e-3f);
    EXPECT_NEAR(Distance(hit.point, {0, 0, 999}), 0.f, 1e-3f);
    EXPECT_NEAR(Distance(hit.normal, Vec3::back), 0.f, 1e-5f);
    EXPECT_EQ(hit.transform.get(), &near->transform());
    EXPECT_EQ(hit.rigidbody, nullptr);
    // The same origin and direction are tried with a limit on either side of the face at 1001,
    // then with none.
    EXPECT_FALSE(Physics::Raycast({10, 0, 0}, fwd, 1000.f)) << "1001 is beyond 1000";
    EXPECT_TRUE(Physics::Raycast({10, 0, 0}, fwd, 1002.f));
    EXPECT_TRUE(Physics::Raycast({10, 0, 0}, fwd)) << "no limit";
    EXPECT_FALSE(Physics::Raycast(o, Vec3::back)) << "nothing behind";
    EXPECT_FALSE(Physics::Raycast(o, Vec3::zero)) << "no direction";
    ASSERT_TRUE(Physics::Raycast(o, Vector3{0, 0, 7}, 1000.f, Physics::AllLayers, hit));
    // The distance is in world units, not in multiples of the direction: with a direction of
    // length 7 it is still 999 and not 999 / 7.
    EXPECT_NEAR(hit.distance, 999.f, 1e-3f) << "direction need not be unit length";

    // Layers: read as they are now, masks decide.
    near->SetLayer(13);
    // The mask has every bit except 13, so the box is skipped; the next line has only bit 13 and
    // finds it.
    EXPECT_FALSE(Physics::Raycast(o, fwd, 1000.f, ~(1 << 13)));
    EXPECT_TRUE(Physics::Raycast(o, fwd, 1000.f, 1 << 13));
    near->SetLayer(2); // "Ignore Raycast": skipped by the default mask only
    EXPECT_FALSE(Physics::Raycast(o, fwd, 1000.f));
    EXPECT_TRUE(Physics::Raycast(o, fwd, 1000.f, Physics::AllLayers));
    near->SetLayer(0);

    // Triggers: hit unless the query or the global setting says otherwise.
    GameObject* gate = Box("Gate", {0, 0, 500}, {4, 4, 1}, true);
    // The gate's front face is at z = 499.5, nearer than the box at 999, so it decides which
    // object is reported.
    ASSERT_TRUE(Physics::Raycast(o, fwd, hit, 1000.f));
    EXPECT_EQ(&hit.collider->gameObject(), gate);
    // Ignore in the query passes over the gate even while the global setting still lets triggers
    // be hit.
    ASSERT_TRUE(
        Physics::Raycast(o, fwd, hit, 1000.f, Physics::AllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(&hit.collider->gameObject(), near);
    Physics::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast(o, fwd, hit, 1000.f));
    EXPECT_EQ(&hit.collider->gameObject(), near);
    // An explicit Collide in the query wins over the global setting, which is off at this point.
    ASSERT_TRUE(Physics::Raycast(o, fwd, hit, 1000.f, Physics::AllLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(&hit.collider->gameObject(), gate);
    // Has to be back on before RaycastAll below, which names no trigger mode and expects the gate
    // among its hits.
    Physics::SetQueriesHitTriggers(true);

    // Results are expected nearest first. The far box stands at x = 10, off this line, so only two
    // remain; with a limit of 400 even the gate at 499.5 is out of reach.
    const auto all = Physics::RaycastAll(o, fwd, 2000.f);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(&all[0].collider->gameObject(), gate);
    EXPECT_NEAR(all[0].distance, 499.5f, 1e-3f);
    EXPECT_EQ(&all[1].collider->gameObject(), near);
    EXPECT_TRUE(Physics::RaycastAll(o, fwd, 400.f).empty());
    (void)far;
}

TEST(Raycast, StartingInsideMissesThatCollider) {
    Engine engine;
    Box("Room", {0, 0, 0}, {10, 10, 10});
    GameObject* wall = Box("Wall", {0, 0, 20}, {10, 10, 1});
    RaycastHit hit;
    // The ray starts at the centre of the room, whose inner side is not reported, so the first hit
    // is the wall beyond it.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::forward, hit));
    EXPECT_EQ(&hit.collider->gameObject(), wall);
}

// A collider's own settings changed in place, with its transform left alone, are felt from the
// next step, for every kind of shape.
TEST(Colliders, SettingsChangedInPlaceAreFeltFromTheNextStep) {
    Engine engine;
    auto* box = Box("Box", {0, 0, 0}, {1, 1, 1})->GetComponent<BoxCollider>();
    GameObject* ball = GameObject::Create("Ball");
    ball->transform().SetPosition({0, 0, 10});
    auto* sphere = ball->AddComponent<SphereCollider>();
    GameObject* pill = GameObject::Create("Pill");
    pill->transform().SetPosition({0, 0, 20});
    auto* capsule = pill->AddComponent<CapsuleCollider>();
    // Shoots along +x from x = -10 at height 0, so the result is 10 minus how far the shape
    // reaches towards -x. A miss gives -1, which matches none of the expected values.
    auto distanceAt = [](float z) {
        RaycastHit hit;
        return Physics::Raycast({-10, 0, z}, Vec3::right, hit) ? hit.distance : -1.f;
    };
    engine.RunFor(0.05);
    // With default settings each shape reaches 0.5 from its centre, hence 10 - 0.5.
    for (float z : {0.f, 10.f, 20.f})
        EXPECT_NEAR(distanceAt(z), 9.5f, 1e-3f) << z;

    box->size = {3, 1, 1};
    sphere->radius = 1.5f;
    capsule->direction = 0; // lying along X: reaches 1 from its centre
    engine.RunFor(0.05);
    // Box and sphere now both reach 1.5, giving 8.5. The capsule reaches half its height along x,
    // giving 9.
    EXPECT_NEAR(distanceAt(0.f), 8.5f, 1e-3f);
    EXPECT_NEAR(distanceAt(10.f), 8.5f, 1e-3f);
    EXPECT_NEAR(distanceAt(20.f), 9.f, 1e-3f);
    box->center = {-1, 0, 0};
    capsule->height = 4.f;
    engine.RunFor(0.05);
    // The box centre moved to x = -1, so its face is at -1 - 1.5 = -2.5 and the distance 7.5. A
    // capsule 4 long reaches 2, which gives 8.
    EXPECT_NEAR(distanceAt(0.f), 7.5f, 1e-3f);
    EXPECT_NEAR(distanceAt(20.f), 8.f, 1e-3f);
}

TEST(Colliders, ParentedScaledColliderIsWhereItsTransformSays) {
    Engine engine;
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetRotation(Euler(0, 90, 0)); // local +z points along world +x
    parent->transform().SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("Child", false);
    child->transform().SetParent(&parent->transform(), false);
    // The parent's scale and turn apply to this offset: local z = 1 becomes 2 along world +x, so x
    // = 10 + 2 = 12. The collider's centre of 0.5 in y doubles to 1, and its unit size to 2.
    child->transform().SetLocalPosition({0, 0, 1});
    auto* box = child->AddComponent<BoxCollider>();
    box->center = {0, 0.5f, 0};
    child->SetActive(true);

    // Centre (12, 1, 0), half extents 1.
    const Bounds b = box->bounds();
    EXPECT_NEAR(Distance(b.center, {12, 1, 0}), 0.f, 1e-5f);
    EXPECT_NEAR(Distance(b.extents, {1, 1, 1}), 0.f, 1e-5f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({12, 10, 0}, Vec3::down, hit));
    // The top is at y = 1 + 1 = 2, and 10 - 2 = 8.
    EXPECT_NEAR(hit.distance, 8.f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, Vec3::right, hit));
    EXPECT_NEAR(hit.distance, 11.f, 1e-4f);

    // Moved and rescaled by code: queries see it from the next step (or an explicit sync).
    parent->transform().SetPosition({20, 0, 0});
    child->transform().SetLocalScale({1, 0.5f, 1}); // half as tall
    // Unlike layers, transforms are not read live by queries: the ray still meets the old face at
    // x = 12 - 1 = 11.
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, Vec3::right, hit));
    EXPECT_NEAR(hit.distance, 11.f, 1e-4f) << "not synced yet";
    engine.RunFor(0.05);
    // The ray is lowered because the box is now only 1 high: its centre is at 0.5 * 0.5 * 2 = 0.5,
    // so it spans y = 0 to 1. Along x it spans 21 to 23.
    ASSERT_TRUE(Physics::Raycast({0, 0.2f, 0}, Vec3::right, hit));
    EXPECT_NEAR(hit.distance, 21.f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast({22, 10, 0}, Vec3::down, hit));
    EXPECT_NEAR(hit.distance, 9.f, 1e-4f) << "top now at y = 1";

    parent->transform().SetPosition({30, 0, 0});
    // Stands in for a step: the child is now at x = 32 and its face at 31, with no frame run in
    // between.
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 0.2f, 0}, Vec3::right, hit));
    EXPECT_NEAR(hit.distance, 31.f, 1e-4f);
}

TEST(OverlapSphere, FindsWhatIsInside) {
    Engine engine;
    GameObject* a = Box("A", {0, 0, 0}, {1, 1, 1});
    GameObject* b = Box("B", {3, 0, 0}, {1, 1, 1}); // nearest face at x = 2.5
    GameObject* c = Box("C", {10, 0, 0}, {1, 1, 1});
    GameObject* t = Box("T", {0, 0, 2}, {1, 1, 1}, true);

    // Touching the sphere is enough; the centre need not be inside. T starts at z = 1.5 and is
    // found, trigger or not, while B starts at 2.5, beyond the radius of 2.
    auto found = Physics::OverlapSphere({0, 0, 0}, 2.f);
    EXPECT_TRUE(Has(found, a));
    EXPECT_FALSE(Has(found, b));
    EXPECT_TRUE(Has(found, t));
    found = Physics::OverlapSphere({0, 0, 0}, 2.6f);
    EXPECT_TRUE(Has(found, b));
    EXPECT_FALSE(Has(found, c));
    EXPECT_EQ(found.size(), 3u);

    b->SetLayer(9);
    // The layer mask drops B and Ignore drops the trigger T, so only A is left.
    found = Physics::OverlapSphere({0, 0, 0}, 2.6f, ~(1 << 9), QueryTriggerInteraction::Ignore);
    EXPECT_EQ(found.size(), 1u);
    EXPECT_TRUE(Has(found, a));

    // A collider on a child of a rigidbody is found as itself.
    GameObject* body = Ball("Body", {0, 20, 0}, 0.5f, true);
    GameObject* arm = GameObject::Create("Arm");
    arm->transform().SetParent(&body->transform(), false);
    arm->transform().SetLocalPosition({3, 0, 0});
    arm->AddComponent<SphereCollider>()->radius = 0.5f;
    // The arm is at world x = 3. This sphere begins at x = 2.4 and the body's own ball ends at
    // 0.5, so only the arm can be found.
    found = Physics::OverlapSphere({3, 20, 0}, 0.6f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(&found[0]->gameObject(), arm);
    EXPECT_EQ(found[0]->attachedRigidbody(), body->GetComponent<Rigidbody>());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 30, 0}, Vec3::down, hit));
    EXPECT_EQ(&hit.collider->gameObject(), arm);
    EXPECT_EQ(hit.rigidbody.get(), body->GetComponent<Rigidbody>());
    // With a rigidbody attached, the hit's transform is the body's and not the collider's own; to
    // learn which part was struck, use hit.collider.
    EXPECT_EQ(hit.transform.get(), &body->transform());
}

TEST(Layers, CollisionMatrixAndLayerChangesTakeEffect) {
    Engine engine;
    Box("Floor", {0, -0.5f, 0}, {40, 1, 40})->SetLayer(9);
    GameObject* a = Ball("A", {0, 1, 0}, 0.5f);
    GameObject* b = Ball("B", {5, 1, 0}, 0.5f);
    a->SetLayer(8);
    engine.RunFor(1.0);
    // The floor's top is at y = 0, so a ball of radius 0.5 rests with its centre at 0.5.
    EXPECT_NEAR(a->transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.05f);

    // The pair has no order: set as (8, 9) and read back as (9, 8). Other pairs with layer 9 keep
    // colliding, so B on layer 0 stays up.
    Physics::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 9));
    engine.RunFor(0.5);
    // The ball was already at rest, so the change must also end a contact that exists, not just
    // prevent new ones.
    EXPECT_LT(a->transform().position().y, -0.5f) << "layer 8 passes through layer 9 now";
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.05f);

    b->SetLayer(8); // moved onto the ignored layer while resting
    engine.RunFor(0.5);
    EXPECT_LT(b->transform().position().y, -0.5f);
    // Layers run from 0 to 31, so 32 is the first one refused.
    EXPECT_THROW(Physics::IgnoreLayerCollision(32, 0), std::out_of_range);
}
