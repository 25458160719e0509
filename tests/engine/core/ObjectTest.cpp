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

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_TRUE(ApproxEqual(a, b)) << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                   << ", " << b.y << ", " << b.z << ")";
}
} // namespace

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
        Ref<GameObject> old(doomed);
        Destroy(doomed);
        engine.Step();
        auto* reused = GameObject::Create("C");
        EXPECT_FALSE(old);
        EXPECT_NE(old.get(), reused);
    }
    EXPECT_FALSE(survivor);
    EXPECT_TRUE(component == nullptr);
    EXPECT_THROW(component->enabled = false, NullReferenceError);
    Engine next; // a new engine does not bring them back
    GameObject::Create("D");
    EXPECT_FALSE(survivor);
}

TEST(TransformTest, WorldPlacementThroughParentsAndReparenting) {
    Engine engine;
    auto* parent = GameObject::Create("P");
    auto* child = GameObject::Create("C");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetRotation(Euler(0, 90, 0)); // +Z turns to +X
    parent->transform().SetLocalScale({2, 2, 2});

    child->transform().SetParent(&parent->transform(), false); // keeps local placement
    child->transform().SetLocalPosition({0, 0, 1});
    ExpectNear(child->transform().position(), {12, 0, 0});
    ExpectNear(child->transform().forward(), {1, 0, 0});
    ExpectNear(child->transform().lossyScale(), {2, 2, 2});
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
    EXPECT_THROW(parent->transform().SetParent(&child->transform()), std::invalid_argument);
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
    t.Translate({0, 0, 2});
    ExpectNear(t.position(), {-1, 0, 1});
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
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_NE(std::count(first.begin(), first.end(), 2), 0);
    Random::InitState(7);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Random::Range(0, 3), first[size_t(i)]);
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
    GameObject::Create("D")->transform().SetParent(&a->transform());
    Marker* marker = b->AddComponent<Marker>();
    engine.Step();

    // A steady frame and settings that change nothing keep the version.
    uint64_t v = engine.structureVersion();
    engine.Step();
    b->SetActive(true);
    marker->enabled = true;
    c->transform().SetParent(&a->transform());
    EXPECT_EQ(engine.structureVersion(), v);

    struct Case {
        const char* what;
        std::function<void()> change;
    };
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
        v = engine.structureVersion();
        k.change();
        EXPECT_NE(engine.structureVersion(), v) << k.what;
    }
}
