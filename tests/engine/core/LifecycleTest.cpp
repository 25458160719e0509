/*
 * Pins down when the engine calls a behaviour's callbacks: waking, starting, updating, disabling
 * and destroying. Recorder writes its callbacks to the fixture's list through a global pointer; a
 * test acts, calls Take and compares the exact order, which also empties the list for the next
 * step. Other tests cover exceptions inside callbacks, fixed steps, object lookup and the services
 * an engine creates on demand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
// Points to the running fixture's list, and is null between tests so that late callbacks are
// dropped.
std::vector<std::string>* g_calls = nullptr;

// Records every callback as "<label>.<callback>".
class Recorder : public Behaviour {
public:
    // On an active object Awake and OnEnable have run by the time AddComponent returns, so a label
    // assigned afterwards shows only in later entries.
    std::string label = "r";
    int updates = 0;

protected:
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override {
        ++updates;
        Log("Update");
    }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

private:
    void Log(const char* what) {
        if (g_calls) g_calls->push_back(label + "." + what);
    }
};

class Thrower : public Behaviour {
protected:
    void Update() override { throw std::runtime_error("boom"); }
};

class Silent : public Behaviour {};

struct LifecycleTest : ::testing::Test {
    Engine engine;
    std::vector<std::string> calls;
    void SetUp() override { g_calls = &calls; }
    // The list is declared after the engine and so is destroyed before it. Clearing the pointer
    // here keeps callbacks made while the engine is torn down from writing to a dead list.
    void TearDown() override { g_calls = nullptr; }
    // Hands over the calls since the last Take and leaves the list empty, so each check covers
    // only its own step.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};
} // namespace

using V = std::vector<std::string>;

TEST_F(LifecycleTest, ActiveObjectWakesAtOnceAndStartsBeforeFirstUpdate) {
    auto* go = GameObject::Create("A");
    go->AddComponent<Recorder>();
    EXPECT_EQ(Take(), (V{"r.Awake", "r.OnEnable"}));
    engine.Step();
    EXPECT_EQ(Take(), (V{"r.Start", "r.Update"}));
    engine.Step();
    EXPECT_EQ(Take(), (V{"r.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationAndChildrenFollowParent) {
    auto* parent = GameObject::Create("P", false);
    auto* child = GameObject::Create("C");
    // Parented before the recorder is added. The inactive parent keeps the child asleep, so the
    // labels are set before Awake is logged.
    child->transform().SetParent(&parent->transform());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    parent->AddComponent<Recorder>()->label = "p";
    child->AddComponent<Recorder>()->label = "c";
    engine.Step();
    EXPECT_TRUE(Take().empty());

    parent->SetActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
    // Awake runs now, after the fields were set on the inactive object.
    EXPECT_EQ(Take(), (V{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
    engine.Step();
    // All pending Start calls come before the first Update of the frame, rather than one object
    // finishing both before the next.
    EXPECT_EQ(Take(), (V{"p.Start", "c.Start", "p.Update", "c.Update"}));

    parent->SetActive(false);
    EXPECT_EQ(Take(), (V{"p.OnDisable", "c.OnDisable"}));
    parent->SetActive(true);
    EXPECT_EQ(Take(), (V{"p.OnEnable", "c.OnEnable"})); // no second Awake
}

TEST_F(LifecycleTest, StartOnlyWhenEnabledAndAwakeRegardless) {
    auto* go = GameObject::Create("A", false);
    auto* r = go->AddComponent<Recorder>();
    // Disabled before the object first activates: Awake still runs, while OnEnable and Start wait
    // until the component is enabled.
    r->enabled = false;
    go->SetActive(true);
    EXPECT_EQ(Take(), (V{"r.Awake"}));
    engine.RunFrames(3);
    EXPECT_TRUE(Take().empty());
    r->enabled = true;
    EXPECT_EQ(Take(), (V{"r.OnEnable"}));
    engine.Step();
    EXPECT_EQ(Take(), (V{"r.Start", "r.Update"}));
    r->enabled = false;
    EXPECT_EQ(Take(), (V{"r.OnDisable"}));
    engine.Step();
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(r->isActiveAndEnabled());
}

TEST_F(LifecycleTest, DestroyIsDeferredToFrameEndAndCallsDisableThenDestroy) {
    auto* go = GameObject::Create("A");
    auto* child = GameObject::Create("B");
    child->transform().SetParent(&go->transform());
    go->AddComponent<Recorder>()->label = "a";
    child->AddComponent<Recorder>()->label = "b";
    Ref<GameObject> ref(go), childRef(child);
    engine.Step();
    // Throws away the waking and first-frame calls, so the list below begins with the destruction.
    Take();

    Destroy(go);
    EXPECT_TRUE(ref); // still there until the frame ends
    EXPECT_TRUE(Take().empty());
    engine.Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(ref == nullptr);
    // The doomed objects still update in their last frame. The whole tree is then disabled, parent
    // first, before OnDestroy runs on either object.
    EXPECT_EQ(Take(), (V{"a.Update", "b.Update", "a.OnDisable", "b.OnDisable", "a.OnDestroy",
                         "b.OnDestroy"}));
}

TEST_F(LifecycleTest, OnDestroyOnlyForAwakenedBehavioursAndDelayedDestroy) {
    auto* sleeping = GameObject::Create("S", false);
    sleeping->AddComponent<Recorder>()->label = "s";
    auto* timed = GameObject::Create("T");
    timed->AddComponent<Recorder>()->label = "t";
    Ref<GameObject> s(sleeping), t(timed);
    Take();
    Destroy(sleeping);
    Destroy(timed, 0.5f);
    engine.Step();
    EXPECT_FALSE(s);
    EXPECT_TRUE(t);
    EXPECT_EQ(Take(), (V{"t.Start", "t.Update"})); // the sleeping one never woke
    // With the step above this makes about 0.517 s, past the 0.5 s delay.
    engine.RunFor(0.5);
    EXPECT_FALSE(t);
    auto rest = Take();
    // Only the last two calls are checked, which leaves the number of updates before them open.
    ASSERT_GE(rest.size(), 2u);
    EXPECT_EQ(rest[rest.size() - 2], "t.OnDisable");
    EXPECT_EQ(rest.back(), "t.OnDestroy");
}

TEST_F(LifecycleTest, ThrowingUpdateIsLoggedAndTheNextBehaviourStillUpdates) {
    auto* bad = GameObject::Create("Broken");
    bad->AddComponent<Thrower>();
    auto* good = GameObject::Create("Fine");
    auto* r = good->AddComponent<Recorder>();
    engine.RunFrames(2);
    EXPECT_EQ(r->updates, 2);
    auto errors = engine.log().Errors();
    // Two frames give two errors: a behaviour that throws stays enabled and is called again in the
    // next frame.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Update"), std::string::npos);
    EXPECT_NE(errors[0].find("Thrower"), std::string::npos);
    EXPECT_NE(errors[0].find("'Broken'"), std::string::npos);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

TEST_F(LifecycleTest, NullRefDereferenceInsideCallbackIsIsolated) {
    // The reference is left empty, so using it in Start throws. The flag after it shows that the
    // rest of the callback was abandoned.
    struct UsesMissing : Behaviour {
        Ref<GameObject> target;
        bool after = false;
        void Start() override {
            target->SetActive(false);
            after = true;
        }
    };
    auto* u = GameObject::Create("U")->AddComponent<UsesMissing>();
    engine.Step();
    EXPECT_FALSE(u->after);
    EXPECT_TRUE(engine.log().Contains("NullReferenceException"));
    EXPECT_TRUE(engine.log().Contains("Start of"));
}

TEST_F(LifecycleTest, TypesWithoutUpdateAreSkippedAfterFirstCall) {
    // Behaviours without callbacks go first, so skipping them must not cost the recorder behind
    // them any of its five updates.
    for (int i = 0; i < 3; ++i)
        GameObject::Create()->AddComponent<Silent>();
    auto* r = GameObject::Create()->AddComponent<Recorder>();
    engine.RunFrames(5);
    EXPECT_EQ(r->updates, 5);
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    struct Fixed : Behaviour {
        int steps = 0;
        float dt = 0;
        void FixedUpdate() override {
            ++steps;
            // Inside FixedUpdate, deltaTime gives the fixed step of 0.02 s and not the frame's
            // 1/60 s.
            dt = Time::deltaTime();
        }
    };
    auto* f = GameObject::Create()->AddComponent<Fixed>();
    engine.RunFor(1.0);
    EXPECT_EQ(f->steps, 50);
    EXPECT_FLOAT_EQ(f->dt, 0.02f);
    Time::SetTimeScale(0.5f);
    engine.RunFor(1.0);
    // At half speed one real second is 0.5 s of game time, which adds 25 steps to the first 50.
    // Frames follow real time, hence 120 of them.
    EXPECT_EQ(f->steps, 75);
    EXPECT_NEAR(Time::time(), 1.5f, 1e-4);
    EXPECT_NEAR(Time::unscaledTime(), 2.0f, 1e-4);
    EXPECT_EQ(Time::frameCount(), 120);
}

TEST_F(LifecycleTest, FindSeesActiveObjectsOnlyButChildrenByPositionSeeAll) {
    auto* hud = GameObject::Create("HUD");
    auto* panel = GameObject::Create("ObjectivePanel");
    panel->transform().SetParent(&hud->transform());
    panel->tag = "Panel";
    panel->AddComponent<Silent>();
    // Found by its bare name or by a path from its parent.
    EXPECT_EQ(GameObject::Find("ObjectivePanel"), panel);
    EXPECT_EQ(GameObject::Find("HUD/ObjectivePanel"), panel);
    EXPECT_EQ(GameObject::FindWithTag("Panel"), panel);
    EXPECT_EQ(FindObjectOfType<Silent>(), panel->GetComponent<Silent>());
    panel->SetActive(false);
    EXPECT_EQ(GameObject::Find("ObjectivePanel"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Panel"), nullptr);
    EXPECT_EQ(FindObjectOfType<Silent>(), nullptr);
    // Lookup by position and through a pointer already held still works on the inactive panel.
    EXPECT_EQ(&hud->transform().GetChild(0).gameObject(), panel);
    EXPECT_NE(panel->GetComponent<Silent>(), nullptr);
    EXPECT_THROW(hud->transform().GetChild(1), std::out_of_range);
}

namespace {
// Counts its frame starts; notes the order in which services start a frame.
struct Counter : EngineService {
    // Services are built by the engine's GetService, which passes the engine itself to the
    // constructor.
    explicit Counter(Engine&) {}
    void BeginFrame() override {
        ++frames;
        if (order) order->push_back("counter");
    }
    int frames = 0;
    // Optional: left null, the service only counts frames and logs no order.
    std::vector<std::string>* order = nullptr;
};
struct Other : EngineService {
    explicit Other(Engine&) {}
    void BeginFrame() override {
        if (order) order->push_back("other");
    }
    std::vector<std::string>* order = nullptr;
};
} // namespace

TEST(EngineServices, EachEngineHasItsOwnOfEachTypeMadeOnFirstUseAndRunInCreationOrder) {
    Engine first;
    // FindService only looks and creates nothing; GetService makes the service on first use.
    EXPECT_EQ(first.FindService<Counter>(), nullptr);
    std::vector<std::string> order;
    // Made before the counter, so it also begins each frame before it.
    Other& other = first.GetService<Other>();
    Counter& counter = first.GetService<Counter>();
    other.order = counter.order = &order;
    EXPECT_EQ(&first.GetService<Counter>(), &counter) << "made once";
    EXPECT_EQ(first.FindService<Counter>(), &counter);
    first.RunFrames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"other", "counter", "other", "counter"}));
    {
        // Lives alongside the first engine and is destroyed before the first one steps again.
        Engine second;
        EXPECT_EQ(second.FindService<Counter>(), nullptr) << "not the other engine's";
        Counter& own = second.GetService<Counter>();
        EXPECT_NE(&own, &counter);
        second.Step();
        EXPECT_EQ(own.frames, 1);
    }
    first.Step();
    // Two frames from before plus this one; the second engine's step did not reach this counter.
    EXPECT_EQ(counter.frames, 3);
    EXPECT_EQ(first.FindService<Counter>(), &counter);
}
