/*
 * Checks how scenes are requested, built, switched and torn down. Builders registered by name
 * create the objects, a request takes effect in a later Step, and only then do the new objects
 * wake. Tracer components write their callbacks to a shared trace, while Finder and Waiter keep
 * what they saw for the test to check afterwards. The fixture registers four plain scenes and one
 * whose builder throws; tests that need other content register a builder again under the same
 * name.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {
std::vector<std::string>* g_trace = nullptr;

// Notes its lifecycle as "<object>.<callback>" and runs the hooks a test gives it.
class Tracer : public Behaviour {
public:
    // This flag and onAwake count only if set before Awake. Tests set them inside a scene builder,
    // where waking waits until the builder has returned.
    bool keep = false; // DontDestroyOnLoad in Awake, as the game's long-lived services do
    int updates = 0;
    std::function<void()> onAwake, onUpdate, onLateUpdate;

protected:
    void Awake() override {
        Note("Awake");
        if (keep) DontDestroyOnLoad(this);
        if (onAwake) onAwake();
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Update() override {
        ++updates;
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override {
        if (onLateUpdate) onLateUpdate();
    }

private:
    // Update and LateUpdate are not noted, so a trace stays short enough to be compared whole. A
    // typical entry is "MainMenuRoot.OnDisable".
    void Note(const char* what) {
        if (g_trace) g_trace->push_back(gameObject().name + "." + what);
    }
};

// Looks another object up by name in Awake.
class Finder : public Behaviour {
public:
    std::string target;
    // Points at a local of the test, so that Awake can read the value at that moment; null counts
    // as not finished.
    const bool* builderFinished = nullptr;
    Ref<GameObject> found;
    bool builderFinishedAtAwake = false;
    SceneInfo sceneAtAwake;

protected:
    void Awake() override {
        found = GameObject::Find(target);
        builderFinishedAtAwake = builderFinished && *builderFinished;
        sceneAtAwake = SceneManager::GetActiveScene();
    }
};

class Waiter : public Behaviour {
public:
    std::string resumedIn;
    // Takes the operation by value: the copy in the coroutine frame keeps it alive while the
    // routine is suspended.
    Routine WaitFor(std::shared_ptr<AsyncOperation> op) {
        co_await op->Wait();
        resumedIn = SceneManager::GetActiveScene().name;
    }
};

using V = std::vector<std::string>;

struct SceneManagerTest : ::testing::Test {
    Engine engine;
    std::vector<std::string> trace;
    std::map<std::string, int> builds;
    // Handles instead of pointers, because the tests need to see them turn null when a failed
    // build is undone.
    Ref<GameObject> halfBuilt, halfBuiltChild, halfBuiltKept;

    void SetUp() override {
        g_trace = &trace;
        // Position in this list is the build index: Boot is 0, MainMenu 1, LoadingScreen 2,
        // Mission 3 and Broken 4. Tests rely on these numbers.
        SceneManager::SetBuildList({"Boot", "MainMenu", "LoadingScreen", "Mission", "Broken"});
        for (std::string name : {"Boot", "MainMenu", "LoadingScreen", "Mission"}) {
            // The name is captured by value since the loop variable is gone when the builder runs.
            SceneManager::RegisterBuilder(name, [this, name] {
                ++builds[name];
                GameObject::Create(name + "Root")->AddComponent<Tracer>();
            });
        }
        SceneManager::RegisterBuilder("Broken", [this] {
            // Leaves a root, a child and an object already moved to the kept scene, so undoing the
            // build has to reach beyond the scene itself.
            halfBuilt = GameObject::Create("Half");
            halfBuilt->AddComponent<Tracer>();
            halfBuiltChild = GameObject::Create("HalfChild");
            halfBuiltChild->transform().SetParent(&halfBuilt->transform());
            halfBuiltKept = GameObject::Create("HalfKeptX");
            halfBuiltKept->AddComponent<Tracer>();
            DontDestroyOnLoad(halfBuiltKept.get()); // moved out of the scene before the fault
            throw std::runtime_error("missing prefab 'Crate'");
        });
    }
    // The engine is declared first and so destroyed last, after trace. Clearing the pointer here
    // keeps callbacks during that teardown from writing to a vector that no longer exists.
    void TearDown() override { g_trace = nullptr; }

    void Load(std::string_view name) {
        SceneManager::LoadScene(name);
        engine.Step();
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_EQ(SceneManager::GetActiveScene().name, name);
    }
};
} // namespace

TEST_F(SceneManagerTest, LoadSwitchesAtTheEndOfTheFrameAndTheLastRequestWins) {
    struct Case {
        const char* label;
        std::function<void()> request;
    };
    const Case cases[] = {
        {"by index", [] { SceneManager::LoadScene(3); }},
        {"by name", [] { SceneManager::LoadScene("Mission"); }},
    };
    std::vector<SceneInfo> loaded;
    SceneManager::sceneLoaded().AddListener([&](const SceneInfo& s) { loaded.push_back(s); });

    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Load("MainMenu");
        Ref<GameObject> old = GameObject::Find("MainMenuRoot");
        Ref<Tracer> oldTracer = old->GetComponent<Tracer>();
        SceneInfo activeInLateUpdate;
        // Starts with the value the test rejects, so a hook that never ran is noticed. The empty
        // activeInLateUpdate works the same way.
        bool newSceneVisibleInLateUpdate = true;
        // The hooks capture locals of this loop turn by reference. That holds because the tracer
        // is destroyed with its scene in the one Step below.
        oldTracer->onUpdate = [&] {
            SceneManager::LoadScene("Boot"); // replaced by the request that follows
            c.request();
        };
        oldTracer->onLateUpdate = [&] {
            activeInLateUpdate = SceneManager::GetActiveScene();
            newSceneVisibleInLateUpdate = GameObject::Find("MissionRoot") != nullptr;
        };
        trace.clear();
        builds.clear();
        loaded.clear();

        engine.Step();

        EXPECT_EQ(activeInLateUpdate, (SceneInfo{"MainMenu", 1}));
        EXPECT_FALSE(newSceneVisibleInLateUpdate);
        EXPECT_EQ(SceneManager::GetActiveScene(), (SceneInfo{"Mission", 3}));
        EXPECT_EQ(old, nullptr);
        EXPECT_EQ(oldTracer, nullptr);
        EXPECT_NE(GameObject::Find("MissionRoot"), nullptr);
        // The order is part of the check: the old scene is fully gone before the new one wakes.
        // Boot appears nowhere, as its request was replaced before anything was built.
        EXPECT_EQ(trace,
                  (V{"MainMenuRoot.OnDisable", "MainMenuRoot.OnDestroy", "MissionRoot.Awake"}));
        EXPECT_EQ(builds, (std::map<std::string, int>{{"Mission", 1}}));
        EXPECT_EQ(loaded, (std::vector<SceneInfo>{{"Mission", 3}}));
    }
}

TEST_F(SceneManagerTest, AwakeOfALoadedSceneSeesEveryObjectOfThatScene) {
    bool builderFinished = false;
    Ref<Finder> finder;
    SceneManager::RegisterBuilder("Mission", [&] {
        finder = GameObject::Create("Spawner")->AddComponent<Finder>();
        finder->target = "ExitDoor"; // set after AddComponent: nothing wakes during the build
        finder->builderFinished = &builderFinished;
        // Made after the Finder on purpose. If Awake ran within AddComponent, this object would
        // not exist yet and the lookup would find nothing.
        GameObject::Create("ExitDoor");
        builderFinished = true;
    });
    Load("Mission");
    ASSERT_NE(finder, nullptr);
    EXPECT_EQ(finder->found, GameObject::Find("ExitDoor"));
    EXPECT_NE(finder->found, nullptr);
    EXPECT_TRUE(finder->builderFinishedAtAwake);
    EXPECT_EQ(finder->sceneAtAwake, (SceneInfo{"Mission", 3}));
}

TEST_F(SceneManagerTest, LoadRequestedWhileSwitchingRunsAtTheEndOfTheNextFrame) {
    SceneManager::RegisterBuilder("Boot", [] {
        GameObject::Create("Facade")->AddComponent<Tracer>()->onAwake = [] {
            SceneManager::LoadScene(1);
        };
    });
    Load("Boot");
    // Load has already checked that Boot is active, so the request made in Awake did not cut this
    // switch short; the next Step carries it out.
    EXPECT_NE(GameObject::Find("Facade"), nullptr);
    engine.Step();
    EXPECT_EQ(SceneManager::GetActiveScene(), (SceneInfo{"MainMenu", 1}));
}

TEST_F(SceneManagerTest, DontDestroyOnLoadObjectSurvivesTwoLoads) {
    Ref<GameObject> services, child;
    Ref<Tracer> tracer;
    SceneManager::RegisterBuilder("Boot", [&] {
        services = GameObject::Create("Services");
        tracer = services->AddComponent<Tracer>();
        tracer->keep = true;
        // The child is not marked itself; it has to be kept because its root is.
        child = GameObject::Create("Analytics");
        child->transform().SetParent(&services->transform());
        GameObject::Create("Splash");
    });
    Load("Boot");
    Ref<GameObject> splash = GameObject::Find("Splash");
    ASSERT_NE(splash, nullptr);
    Load("MainMenu");
    Ref<GameObject> firstMenu = GameObject::Find("MainMenuRoot");
    SceneManager::ReloadCurrent();
    engine.Step();

    EXPECT_EQ(splash, nullptr);
    EXPECT_EQ(firstMenu, nullptr);
    EXPECT_NE(GameObject::Find("MainMenuRoot"), nullptr);
    EXPECT_EQ(builds["MainMenu"], 2);
    ASSERT_NE(services, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(services->scene(), &engine.dontDestroyScene());
    EXPECT_EQ(child->transform().parent(), &services->transform());
    // Moving to the kept scene and passing through two loads must not look like a deactivation to
    // the component.
    EXPECT_THAT(trace, ::testing::Not(::testing::Contains(HasSubstr("Services.OnDisable"))));
    const int updates = tracer->updates;
    engine.Step();
    // Exactly one more update: the move neither dropped the component from the frame loop nor
    // entered it twice.
    EXPECT_EQ(tracer->updates, updates + 1);
}

TEST_F(SceneManagerTest, AsyncLoadHoldsAtPointNineUntilActivationIsAllowed) {
    Load("LoadingScreen");
    auto* waiterObject = GameObject::Create("Waiter");
    // The waiting routine must outlive LoadingScreen, which goes away in the very switch it waits
    // for.
    DontDestroyOnLoad(waiterObject);
    auto* waiter = waiterObject->AddComponent<Waiter>();

    auto op = SceneManager::LoadSceneAsync("Mission");
    op->allowSceneActivation = false;
    int completions = 0;
    std::string activeAtCompletion;
    op->completed.AddListener([&](AsyncOperation& o) {
        ++completions;
        activeAtCompletion = SceneManager::GetActiveScene().name;
    });
    waiter->StartCoroutine(waiter->WaitFor(op));

    std::vector<float> rising;
    for (int i = 0; i < 3; ++i) {
        engine.Step();
        rising.push_back(op->progress());
    }
    // Progress climbs over three frames and then stays at 0.9 while activation is held back. The
    // builder has not run by then, as the zero count below shows.
    EXPECT_GT(rising[0], 0.f);
    EXPECT_LT(rising[0], rising[1]);
    EXPECT_LT(rising[1], rising[2]);
    EXPECT_FLOAT_EQ(rising[2], 0.9f);

    engine.RunFrames(30);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name, "LoadingScreen");
    EXPECT_EQ(builds["Mission"], 0);
    EXPECT_EQ(waiter->resumedIn, "");

    op->allowSceneActivation = true;
    engine.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_FLOAT_EQ(op->progress(), 1.f);
    EXPECT_EQ(SceneManager::GetActiveScene(), (SceneInfo{"Mission", 3}));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(activeAtCompletion, "Mission");
    // The switch comes at the end of a frame, so the waiter is given one more Step to resume. The
    // completion count must still be 1 after it.
    engine.Step();
    EXPECT_EQ(waiter->resumedIn, "Mission");
    EXPECT_EQ(completions, 1);
}

TEST_F(SceneManagerTest, LaterRequestEndsAPendingAsyncLoadAsFailed) {
    Load("MainMenu");
    auto op = SceneManager::LoadSceneAsync("Mission");
    op->allowSceneActivation = false;
    engine.RunFrames(5);
    SceneManager::LoadScene("Boot");
    // Checked before any Step: the newer request ends the operation at once, and allowing
    // activation afterwards must not bring it back.
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_THAT(op->error(), HasSubstr("'Boot'"));
    op->allowSceneActivation = true;
    engine.RunFrames(5);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Boot");
    EXPECT_EQ(builds["Mission"], 0);
}

TEST_F(SceneManagerTest, BuilderThatThrowsLeavesTheOldSceneActiveAndNothingHalfBuilt) {
    for (bool async : {false, true}) {
        SCOPED_TRACE(async ? "async" : "plain");
        Load("MainMenu");
        Ref<GameObject> old = GameObject::Find("MainMenuRoot");
        trace.clear();
        engine.log().Clear();

        std::shared_ptr<AsyncOperation> op;
        if (async) {
            op = SceneManager::LoadSceneAsync("Broken");
            // Three frames are enough to reach 0.9, and activation is allowed by default, so the
            // builder runs and throws within them.
            engine.RunFrames(3);
        } else {
            SceneManager::LoadScene("Broken");
            engine.Step();
        }

        EXPECT_EQ(SceneManager::GetActiveScene(), (SceneInfo{"MainMenu", 1}));
        EXPECT_NE(old, nullptr);
        EXPECT_EQ(halfBuilt, nullptr);
        EXPECT_EQ(halfBuiltChild, nullptr);
        EXPECT_EQ(halfBuiltKept, nullptr);
        // Empty on both sides: the old scene was never disabled, so the build was tried before any
        // teardown, and the half-built tracers went without callbacks because they had never
        // woken.
        EXPECT_TRUE(trace.empty()) << ::testing::PrintToString(trace);
        EXPECT_THAT(engine.log().Errors(),
                    ElementsAre("Scene 'Broken' couldn't be loaded: missing prefab 'Crate'"));
        if (op) {
            EXPECT_TRUE(op->isDone());
            EXPECT_TRUE(op->failed());
            EXPECT_EQ(op->error(), "missing prefab 'Crate'");
            EXPECT_FLOAT_EQ(op->progress(), 0.9f);
        }
        // Creation goes to the active scene again, and the next load works.
        EXPECT_EQ(GameObject::Create("After")->scene(), &engine.activeScene());
        Load("Mission");
    }
}

TEST_F(SceneManagerTest, UnknownSceneLogsAnErrorAndChangesNothing) {
    // Credits is listed but has no builder, which is a separate error. Six entries make 5 the last
    // valid index, so 6 is the first one past the end.
    SceneManager::SetBuildList(
        {"Boot", "MainMenu", "LoadingScreen", "Mission", "Broken", "Credits"});
    const std::string notListed = "it has not been added to the build settings";
    struct Case {
        const char* label;
        std::function<void()> request;
        std::string error;
    };
    const Case cases[] = {
        {"unknown name", [] { SceneManager::LoadScene("Nope"); },
         "Scene 'Nope' couldn't be loaded because it has not been added to the build settings"},
        {"index past the end", [] { SceneManager::LoadScene(6); },
         "Scene with build index 6 couldn't be loaded because " + notListed},
        {"negative index", [] { SceneManager::LoadScene(-1); },
         "Scene with build index -1 couldn't be loaded because " + notListed},
        {"listed without a builder", [] { SceneManager::LoadScene("Credits"); },
         "Scene 'Credits' couldn't be loaded because no builder is registered for it"},
        {"async unknown name",
         [&] {
             auto op = SceneManager::LoadSceneAsync("Nope");
             // A refused async load still returns an operation, already done and failed, so
             // callers can read the error from it.
             ASSERT_NE(op, nullptr);
             EXPECT_TRUE(op->isDone());
             EXPECT_TRUE(op->failed());
             EXPECT_THAT(op->error(), HasSubstr(notListed));
         },
         "Scene 'Nope' couldn't be loaded because " + notListed},
        {"async bad index", [] { EXPECT_TRUE(SceneManager::LoadSceneAsync(42)->failed()); },
         "Scene with build index 42 couldn't be loaded because " + notListed},
    };
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 6);
    Load("MainMenu");
    Ref<GameObject> menu = GameObject::Find("MainMenuRoot");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine.log().Clear();
        c.request();
        // The error is logged during the request itself, once. Only its beginning is compared, so
        // more text may follow.
        ASSERT_EQ(engine.log().Errors().size(), 1u);
        EXPECT_THAT(engine.log().Errors()[0], ::testing::StartsWith(c.error));
        // Runs longer than the three frames an async load needs, so a switch started by mistake
        // would show up.
        engine.RunFrames(4);
        EXPECT_EQ(SceneManager::GetActiveScene(), (SceneInfo{"MainMenu", 1}));
        EXPECT_NE(menu, nullptr);
    }
    // A bad request does not cancel a good one made before it.
    SceneManager::LoadScene("Boot");
    SceneManager::LoadScene("Nope");
    engine.Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Boot");
}
