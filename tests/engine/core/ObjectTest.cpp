/*
 * Exercises the engine's objects through their public calls: handles, transforms, component
 * lookup, random numbers, application events and the structure version. GameObject::Create names
 * no engine, so each test builds a local Engine before it makes objects. Pointers and references
 * to objects are good only until the object is destroyed or that Engine leaves scope; Ref handles
 * may outlive both. Destroy is followed by a Step, which carries it out, while DestroyImmediate
 * needs none. The case tables run in order on shared objects, so changes add up.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {
struct Marker : Behaviour {};
struct Weapon : Behaviour {};
struct Rifle : Weapon {};
// An interface that is not a component, behind another base: finding it moves the pointer.
struct Hittable {
    // Hittable must not derive from Behaviour, or Crate and Barrel would hold two Behaviour bases
    // and converting them to Behaviour* would be ambiguous.
    virtual ~Hittable() = default;
    int hits = 0;
};
struct Crate : Marker, Hittable {};
// The same interface at another distance from the component base (in front of it).
struct Barrel : Hittable, Weapon {
    double fill = 0.0;
};

// ApproxEqual allows for the rounding that turns and scales leave. The check is non-fatal, so
// later mismatches in the same test are reported too.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_TRUE(ApproxEqual(a, b)) << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                   << ", " << b.y << ", " << b.z << ")";
}
} // namespace

// The outer handles are declared before the inner block so that they outlive the engine in it.
// Once the block ends they must read as null, not point at objects that are gone.
TEST(Ref, NullOnceDestroyedAndAfterItsEngineIsGone) {
    Ref<GameObject> survivor;
    Ref<Marker> component;
    {
        Engine engine;
        auto* go = GameObject::Create("A");
        survivor = go;
        component = go->AddComponent<Marker>();
        Ref<Marker> copy = component;
        EXPECT_EQ(copy, component);
        EXPECT_EQ(component->gameObject().name, "A");
        Ref<Behaviour> base = component; // converts to a base type
        EXPECT_EQ(base.get(), component.get());
        EXPECT_EQ(survivor.As<GameObject>().get(), go);
        // A slot reused by a new object does not revive the old handle.
        auto* doomed = GameObject::Create("B");
        // Creating C right after the Step that removes B gives the engine the chance to reuse B's
        // slot.
        Ref<GameObject> old(doomed);
        Destroy(doomed);
        engine.Step();
        auto* reused = GameObject::Create("C");
        EXPECT_FALSE(old);
        EXPECT_NE(old.get(), reused);
    }
    EXPECT_FALSE(survivor);
    EXPECT_TRUE(component == nullptr);
    // Going through a null handle throws, so the write to enabled never reaches the destroyed
    // component.
    EXPECT_THROW(component->enabled = false, NullReferenceError);
    Engine next; // a new engine does not bring them back
    GameObject::Create("D");
    EXPECT_FALSE(survivor);
}

TEST(TransformTest, WorldPlacementThroughParentsAndReparenting) {
    Engine engine;
    auto* parent = GameObject::Create("P");
    auto* child = GameObject::Create("C");
    // Offset, turn and scale are all set, so leaving one out shows in the result. The child's
    // local (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved to (12, 0, 0).
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetRotation(Euler(0, 90, 0)); // +Z turns to +X
    parent->transform().SetLocalScale({2, 2, 2});

    child->transform().SetParent(&parent->transform(), false); // keeps local placement
    child->transform().SetLocalPosition({0, 0, 1});
    ExpectNear(child->transform().position(), {12, 0, 0});
    ExpectNear(child->transform().forward(), {1, 0, 0});
    ExpectNear(child->transform().lossyScale(), {2, 2, 2});
    // A direction is turned but neither moved nor scaled, hence length 1 under a scale of 2. The
    // inverse point undoes all three: 12 - 10 = 2 along X, turned back to Z, halved to 1.
    ExpectNear(parent->transform().TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(parent->transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});

    child->transform().SetParent(nullptr, true); // keeps world placement
    ExpectNear(child->transform().position(), {12, 0, 0});
    ExpectNear(child->transform().localScale(), {2, 2, 2});
    EXPECT_TRUE(ApproxEqual(child->transform().rotation(), Euler(0, 90, 0)));

    child->transform().SetParent(&parent->transform(), true);
    ExpectNear(child->transform().localPosition(), {0, 0, 1});
    EXPECT_EQ(child->transform().GetPath(), "P/C");
    EXPECT_EQ(parent->transform().Find("C"), &child->transform());
    // P is already above C, so this would close a loop in the hierarchy.
    EXPECT_THROW(parent->transform().SetParent(&child->transform()), std::invalid_argument);
}

// World placement is kept between reads; every change above a transform must show in it at
// once, however the change came and whichever transform is read first.
TEST(TransformTest, KeptWorldPlacementFollowsEveryChangeAbove) {
    Engine engine;
    // These references are usable only while their objects live. top is destroyed partway through
    // the table, so later cases must not touch it.
    Transform& top = GameObject::Create("Top")->transform();
    Transform& other = GameObject::Create("Other")->transform();
    Transform& mid = GameObject::Create("Mid")->transform();
    Transform& leaf = GameObject::Create("Leaf")->transform();
    top.SetPosition({10, 0, 0});
    other.SetPosition({0, 100, 0});
    mid.SetParent(&top, false);
    mid.SetLocalPosition({0, 0, 5});
    leaf.SetParent(&mid, false);
    leaf.SetLocalPosition({1, 0, 0});

    struct Case {
        const char* what;
        std::function<void()> change;
        Vector3 position, scale, forward;
    };
    const Case cases[] = {
        {"nothing changed", [] {}, {11, 0, 5}, {1, 1, 1}, {0, 0, 1}},
        {"top moved",
         [&] {
             top.SetPosition({20, 0, 0});
         },
         {21, 0, 5},
         {1, 1, 1},
         {0, 0, 1}},
        {"top turned",
         [&] { top.SetRotation(Euler(0, 90, 0)); },
         {25, 0, -1},
         {1, 1, 1},
         {1, 0, 0}},
        {"middle scaled",
         [&] {
             // The case before turned top by 90 degrees, which sends X to -Z: (1, 0, 5) below top
             // became (5, 0, -1), and with top at X 20 that is (25, 0, -1). Scaling mid doubles
             // the leaf's offset from 1 to 2 but not mid's own offset, so only Z changes, to -2.
             mid.SetLocalScale({2, 2, 2});
         },
         {25, 0, -2},
         {2, 2, 2},
         {1, 0, 0}},
        {"middle moved under another top, keeping its local placement",
         [&] { mid.SetParent(&other, false); },
         {2, 100, 5},
         {2, 2, 2},
         {0, 0, 1}},
        {"old top destroyed",
         [&] {
             Destroy(&top.gameObject());
             engine.Step();
         },
         {2, 100, 5},
         {2, 2, 2},
         {0, 0, 1}},
        {"new top moved",
         [&] {
             other.SetLocalPosition({0, 50, 0});
         },
         {2, 50, 5},
         {2, 2, 2},
         {0, 0, 1}},
        {"leaf lifted to the root, keeping its world placement",
         [&] { leaf.SetParent(nullptr, true); },
         {2, 50, 5},
         {2, 2, 2},
         {0, 0, 1}},
        {"former parents moved after the leaf left",
         [&] {
             // The leaf is a root by now, so nothing done here may reach it. With mid back at
             // scale 1, the leaf has to carry its scale of 2 itself when it returns.
             other.SetPosition({0, 0, 0});
             mid.SetLocalScale({1, 1, 1});
         },
         {2, 50, 5},
         {2, 2, 2},
         {0, 0, 1}},
        {"leaf put back under the middle, keeping its world placement",
         [&] { leaf.SetParent(&mid, true); },
         {2, 50, 5},
         {2, 2, 2},
         {0, 0, 1}},
        {"new top moved again",
         [&] {
             // The leaf came back at world (2, 50, 5) under mid at (0, 0, 5), so its local
             // position is (2, 50, 0). Raising other to Y 10 puts it at Y 60.
             other.SetPosition({0, 10, 0});
         },
         {2, 60, 5},
         {2, 2, 2},
         {0, 0, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Read everything first, so that what is kept is filled in before the change.
        (void)leaf.localToWorldMatrix();
        (void)leaf.worldToLocalMatrix();
        (void)leaf.rotation();
        (void)leaf.lossyScale();
        k.change();
        (void)mid.position(); // the parent read first must not leave the leaf behind
        ExpectNear(leaf.position(), k.position);
        ExpectNear(leaf.lossyScale(), k.scale);
        ExpectNear(leaf.forward(), k.forward);
        // The same placement is read again through the matrix, the inverse and a point one local
        // unit ahead, since one of these could be stale while position() is right.
        ExpectNear(MultiplyPoint(leaf.localToWorldMatrix(), {0, 0, 0}), k.position);
        ExpectNear(leaf.InverseTransformPoint(k.position), {0, 0, 0});
        ExpectNear(leaf.TransformPoint({0, 0, 1}), k.position + k.forward * k.scale.z);
    }
}

TEST(TransformTest, LookAtAndDirections) {
    Engine engine;
    auto& t = GameObject::Create()->transform();
    t.SetPosition({1, 0, 1});
    t.LookAt(Vector3{1, 0, 5});
    ExpectNear(t.forward(), {0, 0, 1});
    t.LookAt(Vector3{-3, 0, 1});
    ExpectNear(t.forward(), {-1, 0, 0});
    ExpectNear(t.right(), {0, 0, 1}); // left-handed: facing -X, right is +Z
    ExpectNear(t.up(), {0, 1, 0});
    // Translate follows the transform's own axes: facing -X, 2 units forward take X from 1 to -1.
    // Along world axes Z would have become 3.
    t.Translate({0, 0, 2});
    ExpectNear(t.position(), {-1, 0, 1});
}

// Lookups by type give what a dynamic_cast gives, also when the answer for a pair of types has
// been remembered from an earlier lookup: base types find derived ones, an interface beside the
// component base is found at its own address, destroyed components are skipped.
TEST(GameObjectTest, ComponentsAreFoundByTheirOwnAndTheirBaseTypes) {
    Engine engine;
    GameObject* plain = GameObject::Create("Plain");
    GameObject* armed = GameObject::Create("Armed");
    GameObject* crateObject = GameObject::Create("Crate");
    Marker* marker = plain->AddComponent<Marker>();
    Rifle* rifle = armed->AddComponent<Rifle>();
    Marker* armedMarker = armed->AddComponent<Marker>();
    Crate* crate = crateObject->AddComponent<Crate>();
    Barrel* barrel = GameObject::Create("Barrel")->AddComponent<Barrel>();

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first lookups" : "remembered lookups");
        EXPECT_EQ(plain->GetComponent<Weapon>(), nullptr);
        EXPECT_EQ(plain->GetComponent<Marker>(), marker);
        EXPECT_EQ(armed->GetComponent<Weapon>(), rifle);
        EXPECT_EQ(armed->GetComponent<Rifle>(), rifle);
        EXPECT_EQ(armed->GetComponent<Marker>(), armedMarker);
        EXPECT_EQ(armed->GetComponent<Behaviour>(), rifle); // the first in attach order
        EXPECT_EQ(armed->GetComponent<Transform>(), &armed->transform());
        EXPECT_EQ(armed->GetComponents<Behaviour>(), (std::vector<Behaviour*>{rifle, armedMarker}));
        EXPECT_EQ(crateObject->GetComponent<Marker>(), crate);
        EXPECT_EQ(crateObject->GetComponent<Weapon>(), nullptr);
        Hittable* hittable = crateObject->GetComponent<Hittable>();
        // The static_cast yields the address of the Hittable part inside Crate, so a lookup that
        // returned the component's address without adjusting it would fail here.
        EXPECT_EQ(hittable, static_cast<Hittable*>(crate));
        EXPECT_EQ(plain->GetComponent<Hittable>(), nullptr);
        EXPECT_EQ(barrel->GetComponent<Hittable>(), static_cast<Hittable*>(barrel));
        EXPECT_EQ(barrel->GetComponent<Weapon>(), barrel);
        EXPECT_EQ(FindObjectsOfType<Marker>(), (std::vector<Marker*>{marker, armedMarker, crate}));
        EXPECT_EQ(FindObjectsOfType<Weapon>(), (std::vector<Weapon*>{rifle, barrel}));
        EXPECT_EQ(FindObjectsOfType<Hittable>(), (std::vector<Hittable*>{crate, barrel}));
    }
    // No Step follows: lookups must stop finding the rifle at once, even where an answer was
    // remembered in the rounds above.
    DestroyImmediate(rifle);
    EXPECT_EQ(armed->GetComponent<Weapon>(), nullptr);
    EXPECT_EQ(armed->GetComponent<Behaviour>(), armedMarker);
}

TEST(EngineRandom, SeededRangesFollowTheUsualBounds) {
    EngineOptions options;
    options.seed = 7;
    Engine a(options);
    std::vector<int> first;
    for (int i = 0; i < 1000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3); // exclusive for ints
        first.push_back(v);
        float f = Random::Range(-1.f, 1.f);
        ASSERT_GE(f, -1.f);
        ASSERT_LE(f, 1.f);
        Vector3 s = Random::insideUnitSphere();
        ASSERT_LE(Dot(s, s), 1.f);
    }
    // The upper bound is exclusive, so this range is empty; it yields its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_NE(std::count(first.begin(), first.end(), 2), 0);
    Random::InitState(7);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Random::Range(0, 3), first[size_t(i)]);
        // The result is dropped, but both calls must stay and in this order. They draw from the
        // same generator as the ints, so skipping one would shift the values compared above.
        Random::Range(-1.f, 1.f);
        Random::insideUnitSphere();
    }
}

TEST(EngineQuit, QuitAndPauseReachBehaviours) {
    struct Listener : Behaviour {
        int quits = 0, pauses = 0;
        void OnApplicationQuit() override { ++quits; }
        void OnApplicationPause(bool p) override { pauses += p ? 1 : 0; }
    };
    Engine engine;
    auto* l = GameObject::Create()->AddComponent<Listener>();
    // The pause callback has run by the time SetPaused returns. The quit callback is checked only
    // after a Step.
    engine.SetPaused(true);
    EXPECT_EQ(l->pauses, 1);
    Application::Quit();
    engine.Step();
    EXPECT_EQ(l->quits, 1);
    EXPECT_TRUE(engine.hasQuit());
    EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
    EXPECT_FALSE(Application::OpenURL("javascript:alert(1)"));
    EXPECT_TRUE(Application::OpenURL("https://example.com/game"));
    EXPECT_EQ(engine.openedUrls(), std::vector<std::string>{"https://example.com/game"});
    EXPECT_EQ(Application::identifier(), engine.options().packageIdentifier);
}

TEST(EngineStructure, VersionMovesWithEveryChangeAWalkOfTheScenesWouldSee) {
    Engine engine;
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* c = GameObject::Create("C");
    c->transform().SetParent(&a->transform());
    // D comes after C under A, so C is not the last child. Otherwise the sibling order case below
    // would have nothing to change.
    GameObject::Create("D")->transform().SetParent(&a->transform());
    Marker* marker = b->AddComponent<Marker>();
    engine.Step();

    // A steady frame and settings that change nothing keep the version.
    uint64_t v = engine.structureVersion();
    engine.Step();
    b->SetActive(true);
    marker->enabled = true;
    // C already has this parent. Moving it behind D would be a visible change of order, so an
    // equal version also shows that its place is kept.
    c->transform().SetParent(&a->transform());
    EXPECT_EQ(engine.structureVersion(), v);

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The order matters: b is deactivated before it is activated, marker is disabled before it is
    // enabled, and marker and c are destroyed only after the cases that use them.
    const Case cases[] = {
        {"object made", [] { GameObject::Create("E"); }},
        {"deactivated", [&] { b->SetActive(false); }},
        {"activated", [&] { b->SetActive(true); }},
        {"component added", [&] { a->AddComponent<Marker>(); }},
        {"disabled", [&] { marker->enabled = false; }},
        {"enabled", [&] { marker->enabled = true; }},
        {"reparented", [&] { b->transform().SetParent(&a->transform()); }},
        {"sibling order", [&] { c->transform().SetAsLastSibling(); }},
        {"component destroyed", [&] { DestroyImmediate(marker); }},
        {"object destroyed at the end of the frame",
         [&] {
             Destroy(c);
             engine.Step();
         }},
        {"moved to the kept scene", [&] { DontDestroyOnLoad(a); }},
    };
    for (const Case& k : cases) {
        // Read again for each case, so that none can pass on a change made by an earlier one.
        v = engine.structureVersion();
        k.change();
        EXPECT_NE(engine.structureVersion(), v) << k.what;
    }
}
