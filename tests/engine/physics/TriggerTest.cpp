// Trigger and collision callbacks: who hears what, once, and when it stops.
#include <gtest/gtest.h>
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsTestKit.h"

using namespace engine;
using namespace physics_test;

namespace {

// Notes the height of its object when the trigger events arrive.
class HeightProbe : public Behaviour {
public:
    // Both start at 0, which lies outside the ranges the test accepts, so an event that never
    // arrives fails the check too.
    float enterY = 0.f, exitY = 0.f;

protected:
    void OnTriggerEnter(Collider&) override { enterY = transform().position().y; }
    void OnTriggerExit(Collider&) override { exitY = transform().position().y; }
};

// A missing line yields lines.size(), which sorts after every real index. An order check therefore
// also passes when the later line is absent, so callers need to check the counts as well.
size_t IndexOf(const std::vector<std::string>& lines, const std::string& line) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == line) return i;
    return lines.size();
}

} // namespace

TEST(Triggers, FallingBodyPassesATriggerOnceAndLandsOnTheFloor) {
    Engine engine;
    GameObject* floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* gate = Box("Gate", {0, 3, 0}, {4, 1, 4}, true); // y 2.5 .. 3.5
    GameObject* ball = Ball("Ball", {0, 6, 0}, 0.5f);
    auto* floorRec = floor->AddComponent<Recorder>();
    auto* gateRec = gate->AddComponent<Recorder>();
    auto* ballRec = ball->AddComponent<Recorder>();
    auto* probe = ball->AddComponent<HeightProbe>();
    // The ball needs a little over one second to fall the 5.5 units to the floor; the rest of the
    // time it lies there and collects the stay events counted below.
    engine.RunFor(3.0);

    EXPECT_EQ(gateRec->Count("TriggerEnter Ball"), 1);
    EXPECT_EQ(gateRec->Count("TriggerExit Ball"), 1);
    EXPECT_GE(gateRec->Count("TriggerStay Ball"), 1);
    EXPECT_LT(IndexOf(gateRec->lines, "TriggerEnter Ball"),
              IndexOf(gateRec->lines, "TriggerExit Ball"));
    EXPECT_EQ(ballRec->Count("TriggerEnter Gate"), 1);
    EXPECT_EQ(ballRec->Count("TriggerExit Gate"), 1);
    // Exact shapes: enter as the ball's bottom passes 3.5, exit once its top is below 2.5,
    // each within one step of fall (about 0.2 units here).
    EXPECT_LE(probe->enterY, 4.0f);
    // Passing y 4 the ball does about 6.3 units/s, or 0.13 per step of 0.02 s. Passing y 2 it does
    // about 8.9 units/s, or 0.18 per step. The margin of 0.3 under each threshold therefore allows
    // one late step, but not two at the exit.
    EXPECT_GT(probe->enterY, 3.7f);
    EXPECT_LT(probe->exitY, 2.0f);
    EXPECT_GT(probe->exitY, 1.7f);

    EXPECT_EQ(floorRec->Count("CollisionEnter Ball"), 1);
    EXPECT_EQ(ballRec->Count("CollisionEnter Floor"), 1);
    EXPECT_EQ(ballRec->Count("CollisionExit Floor"), 0);
    // Resting contact must keep reporting stays, without an exit and a second enter in between.
    EXPECT_GE(ballRec->Count("CollisionStay Floor"), 10);
    EXPECT_EQ(floorRec->Count("TriggerEnter Gate"), 0) << "two static colliders never report";
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);

    const Collision& hit = floorRec->lastCollision; // as the floor saw the landing
    EXPECT_EQ(hit.collider.get(), ball->GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody.get(), ball->GetComponent<Rigidbody>());
    // After a fall of 5.5 units the speed is sqrt(2 * 9.81 * 5.5), about 10.4. The value has to be
    // the one from before the impact, because the solver stops the ball in the contact.
    EXPECT_LT(hit.relativeVelocity.y, -8.f) << "the ball came down at about 10 units/s";
    ASSERT_GT(hit.contactCount(), 0);
    EXPECT_NEAR(hit.GetContact(0).normal.y, -1.f, 1e-3f) << "out of the ball, into the floor";
    // The same contact is turned round for each receiver: the normal points into the object that
    // hears the callback, so it is down for the floor and up for the ball.
    EXPECT_NEAR(ballRec->lastCollision.GetContact(0).normal.y, 1.f, 1e-3f);
    // By now the ball has left the gate and lies on the floor, which is the one solid contact
    // remaining.
    EXPECT_EQ(engine.GetService<PhysicsWorld>().stats().collisionPairs, 1);
}

// Ends an overlap in four ways without the two shapes ever moving apart. None of them may produce
// an exit event, and the pair must be dropped from the world's count. Each way gets its own
// engine, so nothing carries over.
TEST(Triggers, SwitchedOffMidContactReportsNothingMore) {
    enum Way { DisableTrigger, DeactivateTrigger, DestroyTrigger, DeactivateVisitor };
    for (Way way : {DisableTrigger, DeactivateTrigger, DestroyTrigger, DeactivateVisitor}) {
        SCOPED_TRACE(int(way));
        Engine engine;
        GameObject* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
        // Kinematic, so it stays at the zone's centre instead of falling out, which would cause a
        // genuine exit.
        GameObject* visitor = Ball("Visitor", {0, 0, 0}, 0.5f, true);
        auto* zoneRec = zone->AddComponent<Recorder>();
        auto* visitorRec = visitor->AddComponent<Recorder>();
        engine.RunFor(0.1);
        ASSERT_EQ(zoneRec->Count("TriggerEnter Visitor"), 1);
        ASSERT_EQ(visitorRec->Count("TriggerEnter Zone"), 1);
        auto* box = zone->GetComponent<BoxCollider>();
        switch (way) {
        case DisableTrigger:
            box->enabled = false;
            break;
        case DeactivateTrigger:
            zone->SetActive(false);
            break;
        case DestroyTrigger:
            Destroy(box);
            break;
        case DeactivateVisitor:
            visitor->SetActive(false);
            break;
        }
        engine.Step(); // a deferred Destroy lands at the end of this frame
        // The baseline is taken after the step, so the later comparison covers only what arrives
        // once the change has taken effect. The exit counts below cover the whole run, this step
        // included.
        const auto zoneLines = zoneRec->lines.size(), visitorLines = visitorRec->lines.size();
        engine.RunFor(0.2);
        EXPECT_EQ(zoneRec->lines.size(), zoneLines);
        EXPECT_EQ(visitorRec->lines.size(), visitorLines);
        EXPECT_EQ(zoneRec->Count("TriggerExit Visitor"), 0);
        EXPECT_EQ(visitorRec->Count("TriggerExit Zone"), 0);
        EXPECT_EQ(engine.GetService<PhysicsWorld>().stats().triggerPairs, 0);
        // Had the old pair been kept, the overlap would count as ongoing and no second enter would
        // come.
        if (way == DisableTrigger) {
            box->enabled = true; // back on: a fresh entry
            engine.RunFor(0.1);
            EXPECT_EQ(zoneRec->Count("TriggerEnter Visitor"), 2);
            EXPECT_EQ(visitorRec->Count("TriggerEnter Zone"), 2);
        }
    }
}

TEST(Triggers, ReactToObjectsMovedByCode) {
    Engine engine;
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* rec = zone->AddComponent<Recorder>();
    GameObject* cart = Ball("Cart", {-5, 0, 0}, 0.5f, true); // kinematic, moved by its transform
    GameObject* crate = Box("Crate", {0, 0, -5}, {0.2f, 0.2f, 0.2f}); // static, moved by code
    // Inactive until the height is set, so the controller starts with its final shape.
    GameObject* player = GameObject::Create("Player", false);
    player->transform().SetPosition({5, 0, 0});
    player->AddComponent<CharacterController>()->height = 1.f;
    player->SetActive(true);
    auto* controller = player->GetComponent<CharacterController>();
    engine.RunFor(0.1);
    // Everything starts outside the zone, so the later counts come from the moves alone.
    EXPECT_TRUE(rec->lines.empty());

    cart->transform().SetPosition({0, 0, 0});
    // The crate spans z 0.8 to 1.0 and so lies inside the zone, which reaches to z 1. It overlaps,
    // and still must not be reported, since neither side has a body.
    crate->transform().SetPosition({0, 0, 0.9f});
    // Move takes an offset, not a target: from x 5 by -5 puts the player at the origin.
    controller->Move({-5, 0, 0});
    engine.RunFor(0.1);
    EXPECT_EQ(rec->Count("TriggerEnter Cart"), 1);
    EXPECT_EQ(rec->Count("TriggerEnter Player"), 1);
    EXPECT_EQ(rec->Count("TriggerEnter Crate"), 0) << "a static collider does not count";

    // The cart came in through its transform and leaves through its body, so both ways of moving a
    // kinematic object are covered.
    cart->GetComponent<Rigidbody>()->MovePosition({-5, 0, 0});
    controller->Move({5, 0, 0});
    engine.RunFor(0.1);
    EXPECT_EQ(rec->Count("TriggerExit Cart"), 1);
    EXPECT_EQ(rec->Count("TriggerExit Player"), 1);
    EXPECT_EQ(rec->Count("TriggerEnter Cart"), 1);
}

namespace {
// Each hears one kind of callback; the others keep the base versions.
struct EnterCounter : Behaviour {
    int enters = 0;

protected:
    void OnTriggerEnter(Collider&) override { ++enters; }
};
// Declares nothing itself. It stands for a type whose override sits in its base class, which a
// check of the type's own members alone would miss.
struct InheritedEnterCounter : EnterCounter {};
struct StayCounter : Behaviour {
    int stays = 0;

protected:
    void OnTriggerStay(Collider&) override { ++stays; }
};
} // namespace

// A type that keeps the base version of one callback still hears the others, and so does a type
// that inherits an override.
TEST(Triggers, EachCallbackReachesTheTypesThatOverrideIt) {
    Engine engine;
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* stay = zone->AddComponent<StayCounter>();
    auto* enter = zone->AddComponent<EnterCounter>();
    auto* inherited = zone->AddComponent<InheritedEnterCounter>();
    auto* rec = zone->AddComponent<Recorder>();
    GameObject* cart = Ball("Cart", {-5, 0, 0}, 0.5f, true);
    // The second round shows that leaving resets the pair, so that coming back counts as a new
    // entry.
    for (int round = 1; round <= 2; ++round) {
        cart->transform().SetPosition({0, 0, 0});
        engine.RunFor(0.2);
        cart->transform().SetPosition({-5, 0, 0});
        engine.RunFor(0.2);
        EXPECT_EQ(enter->enters, round);
        EXPECT_EQ(inherited->enters, round);
        EXPECT_EQ(rec->Count("TriggerExit Cart"), round);
    }
    EXPECT_GE(stay->stays, 10);
    // The two components sit on the same object, so each stay event must reach both of them
    // equally often.
    EXPECT_EQ(rec->Count("TriggerStay Cart"), stay->stays);
}

namespace {
// Destroys what touches it, at once.
class Crusher : public Behaviour {
protected:
    // DestroyImmediate rather than Destroy: the other object is gone before this returns, while
    // the remaining callbacks for the same contact are still due. Whoever sends them has to check
    // that both sides still exist.
    void OnTriggerEnter(Collider& other) override { DestroyImmediate(&other.gameObject()); }
    void OnCollisionEnter(Collision& c) override { DestroyImmediate(c.gameObject.get()); }
};
} // namespace

// Three kinematic balls start inside the trigger and three others drop onto the solid floor, so
// both kinds of callback destroy objects in the middle of delivery. Several victims of each kind
// also show that the rest of the list is still handled.
TEST(Triggers, CollidersDestroyedInCallbacksAreSkipped) {
    Engine engine;
    GameObject* zone = Box("Zone", {0, 0, 0}, {10, 2, 10}, true);
    zone->AddComponent<Crusher>();
    auto* zoneRec = zone->AddComponent<Recorder>(); // after the crusher: hears nothing
    GameObject* floor = Box("Floor", {0, -20.5f, 0}, {10, 1, 10});
    floor->AddComponent<Crusher>();
    auto* floorRec = floor->AddComponent<Recorder>();
    for (int i = 0; i < 3; ++i)
        Ball("Ball" + std::to_string(i), {float(i) * 2.f - 2.f, 0, 0}, 0.5f, true);
    // The floor's top is at y -20 and these balls' bottoms at -19.9, so they land within about
    // 0.15 s. They are two units apart along x and do not touch each other.
    for (int i = 0; i < 3; ++i)
        Ball("Drop" + std::to_string(i), {float(i) * 2.f - 2.f, -19.4f, 3}, 0.5f);
    engine.RunFor(1.0);
    EXPECT_TRUE(zoneRec->lines.empty());
    EXPECT_TRUE(floorRec->lines.empty());
    EXPECT_EQ(GameObject::Find("Ball0"), nullptr);
    EXPECT_EQ(GameObject::Find("Drop2"), nullptr);
    // Only the zone's and the floor's colliders are left, so the destroyed ones were also removed
    // from the physics world.
    EXPECT_EQ(engine.GetService<PhysicsWorld>().stats().colliders, 2);
    EXPECT_TRUE(engine.log().Errors().empty());
}

// The carrier has a body but no collider of its own. It hears the trigger through its child's
// collider, while the zone is told the name of the child that holds the collider.
TEST(Triggers, ChildColliderAlsoReportsToItsRigidbody) {
    Engine engine;
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* zoneRec = zone->AddComponent<Recorder>();
    GameObject* carrier = GameObject::Create("Carrier");
    carrier->transform().SetPosition({10, 0, 0});
    carrier->AddComponent<Rigidbody>()->isKinematic = true;
    auto* carrierRec = carrier->AddComponent<Recorder>();
    GameObject* sensor = GameObject::Create("Sensor");
    sensor->transform().SetParent(&carrier->transform(), false);
    sensor->AddComponent<BoxCollider>();
    auto* sensorRec = sensor->AddComponent<Recorder>();
    engine.RunFor(0.1);
    // Moving the parent has to carry the child's collider along; it goes from x 10 to 0.5, inside
    // the zone's half width of 1.
    carrier->transform().SetPosition({0.5f, 0, 0});
    engine.RunFor(0.1);
    EXPECT_EQ(zoneRec->Count("TriggerEnter Sensor"), 1);
    EXPECT_EQ(sensorRec->Count("TriggerEnter Zone"), 1);
    EXPECT_EQ(carrierRec->Count("TriggerEnter Zone"), 1);
}
