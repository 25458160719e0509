/*
 * Drives coroutines and scheduled calls frame by frame and compares what they recorded with the
 * frames in which they should have run. The fixture owns an Engine with one Host object; routines
 * write notes stamped with the frame number into the Host's trace, and Step, RunFrames or RunFor
 * move time on. Timing figures rest on 60 frames a second, except where a test sets its own frame
 * time.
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
struct Host : Behaviour {
    std::vector<std::string> trace;
    int invoked = 0;
    void Mark() { ++invoked; }
    void Note(std::string s) {
        trace.push_back(std::move(s) + "@" + std::to_string(Time::frameCount()));
    }
};

struct RoutineTest : ::testing::Test {
    // Must stay the first member: the initialisers below create objects in this engine, and it
    // owns them, so go and host are plain pointers.
    Engine engine;
    GameObject* go = GameObject::Create("Host");
    Host* host = go->AddComponent<Host>();
};
} // namespace

TEST_F(RoutineTest, StartedInsideStartRunsItsFirstStepAtOnce) {
    struct Starter : Behaviour {
        std::vector<std::string> trace;
        void Start() override {
            // The routine runs up to its first co_await inside this call, which is why its first
            // note precedes the one made on the next line.
            StartCoroutine(Run());
            trace.push_back("after start call");
        }
        Routine Run() {
            trace.push_back("first step");
            co_await NextFrame{};
            trace.push_back("second step");
        }
    };
    auto* s = GameObject::Create()->AddComponent<Starter>();
    engine.Step();
    EXPECT_EQ(s->trace, (std::vector<std::string>{"first step", "after start call"}));
    engine.Step();
    EXPECT_EQ(s->trace.back(), "second step");
}

TEST_F(RoutineTest, EveryWaitKindResumesWhenDue) {
    // The Host is passed as a parameter because parameters are copied into the coroutine frame,
    // while a lambda's captures stay in the closure object.
    auto routine = [](Host* h) -> Routine {
        h->Note("start");
        co_await NextFrame{};
        h->Note("frame");
        co_await WaitForSeconds{0.5f};
        h->Note("seconds");
        co_await WaitForSecondsRealtime{0.25f};
        h->Note("realtime");
        co_await WaitForFixedUpdate{};
        h->Note("fixed");
        int polls = 0;
        // The third poll succeeds. Reaching this wait in frame 47 and leaving it in frame 49 fits
        // polls in 47, 48 and 49, the first made without waiting a frame.
        co_await WaitUntil{[&] { return ++polls == 3; }};
        h->Note("until");
    };
    host->StartCoroutine(routine(host));
    engine.RunFor(2.0);
    // Frame 0 is before the first Step; 0.5 s at 60 fps is 30 frames.
    EXPECT_EQ(host->trace, (std::vector<std::string>{"start@0", "frame@1", "seconds@31",
                                                     "realtime@46", "fixed@47", "until@49"}));
}

TEST_F(RoutineTest, NestedRoutinesRunInsideTheParentAndHandlesCanBeAwaited) {
    auto child = [](Host* h) -> Routine {
        h->Note("child");
        co_await WaitForSeconds{0.1f};
        h->Note("child done");
    };
    auto separate = [](Host* h) -> Routine {
        co_await WaitForSeconds{0.2f};
        h->Note("separate done");
    };
    // This one does capture, so the three lambdas must live until the routine ends; RunFor
    // finishes it within the test body. The waits are 6 and 12 frames, and the parent resumes in
    // the same frame as what it awaited: 6, then 6 + 12 = 18.
    auto parent = [&](Host* h) -> Routine {
        co_await child(h);
        h->Note("after child");
        Coroutine other = h->StartCoroutine(separate(h));
        co_await other;
        h->Note("after separate");
    };
    host->StartCoroutine(parent(host));
    engine.RunFor(1.0);
    ASSERT_EQ(host->trace.size(), 5u);
    EXPECT_EQ(host->trace[0], "child@0");
    EXPECT_EQ(host->trace[1], "child done@6");
    EXPECT_EQ(host->trace[2], "after child@6");
    EXPECT_EQ(host->trace[3], "separate done@18");
    EXPECT_EQ(host->trace[4], "after separate@18");
}

TEST_F(RoutineTest, StopsOnDeactivationButNotOnDisable) {
    auto ticker = [](Host* h) -> Routine {
        for (;;) {
            h->Note("tick");
            co_await NextFrame{};
        }
    };
    host->StartCoroutine(ticker(host));
    engine.Step();
    host->enabled = false;
    engine.Step();
    EXPECT_EQ(host->trace.size(), 3u); // disabling does not stop it
    go->SetActive(false);
    engine.RunFrames(3);
    EXPECT_EQ(host->trace.size(), 3u);
    EXPECT_EQ(engine.routines().liveCount(), 0u);
    go->SetActive(true);
    engine.RunFrames(3);
    EXPECT_EQ(host->trace.size(), 3u); // a stopped routine stays stopped
}

TEST_F(RoutineTest, StopByNameStopsOnlyThatNameAndLocalsAreReleased) {
    auto flag = std::make_shared<int>(0);
    auto looping = [](Host* h, std::string tag, std::shared_ptr<int> keep) -> Routine {
        for (;;) {
            h->Note(tag);
            co_await WaitForSeconds{0.1f};
        }
    };
    host->StartCoroutine("CameraSpeed", looping(host, "cam", flag));
    host->StartCoroutine("Other", looping(host, "other", flag));
    // One owner is the test, the others are the two routines' parameters.
    EXPECT_EQ(flag.use_count(), 3);
    host->StopCoroutine("CameraSpeed");
    EXPECT_EQ(flag.use_count(), 2); // the stopped routine's frame is gone
    engine.RunFor(0.5);
    for (auto& t : host->trace)
        EXPECT_TRUE(t.rfind("cam@0", 0) == 0 || t.rfind("other", 0) == 0) << t;
    host->StopAllCoroutines();
    EXPECT_EQ(flag.use_count(), 1);
}

TEST_F(RoutineTest, OneSecondWaitAtTimeScaleOneTenThousandthLastsTenThousandSeconds) {
    auto wait = [](Host* h) -> Routine {
        co_await WaitForSeconds{1.f};
        h->Note("done");
    };
    // Each 0.25 s frame adds only 0.000025 s of scaled time. The checks at 9990 s and 10010 s
    // leave a margin of 0.1 percent, so rounding errors that pile up beyond that would fail the
    // test.
    Time::SetTimeScale(0.0001f);
    host->StartCoroutine(wait(host));
    engine.SetFrameTime(0.25); // keeps the test short: 40,000 frames
    engine.RunFor(9990.0);
    EXPECT_TRUE(host->trace.empty());
    engine.RunFor(20.0);
    ASSERT_EQ(host->trace.size(), 1u);
    EXPECT_NEAR(Time::unscaledTime(), 10010.0, 1.0);
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineWithALogLineNamingIt) {
    auto bad = []() -> Routine {
        co_await NextFrame{};
        throw std::out_of_range("index 7");
    };
    // The first step ends at the co_await, so the throw comes while the engine runs a frame, and
    // RunFrames must not let it out.
    host->StartCoroutine("Faulty", bad());
    engine.RunFrames(3);
    auto errors = engine.log().Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("routine 'Faulty'"), std::string::npos);
    EXPECT_NE(errors[0].find("'Host'"), std::string::npos);
    EXPECT_NE(errors[0].find("index 7"), std::string::npos);
    EXPECT_EQ(engine.routines().liveCount(), 0u);
}

TEST_F(RoutineTest, StartOnInactiveObjectIsRefusedWithALogLine) {
    go->SetActive(false);
    auto r = []() -> Routine { co_return; };
    EXPECT_FALSE(host->StartCoroutine(r()));
    EXPECT_TRUE(engine.log().Contains("inactive"));
}

TEST_F(RoutineTest, ScheduledCallsSurviveDeactivationAndDieWithTheBehaviour) {
    host->Invoke(&Host::Mark, 0.5f);
    EXPECT_TRUE(host->IsInvoking(&Host::Mark));
    go->SetActive(false);
    engine.RunFor(0.6);
    EXPECT_EQ(host->invoked, 1);
    EXPECT_FALSE(host->IsInvoking());

    go->SetActive(true);
    // Due at 0.1, 0.2 and 0.3 s within the 0.35 s run: three calls on top of the earlier one make
    // 4.
    host->InvokeRepeating(&Host::Mark, 0.1f, 0.1f);
    engine.RunFor(0.35);
    EXPECT_EQ(host->invoked, 4);
    host->CancelInvoke(&Host::Mark);
    engine.RunFor(0.5);
    EXPECT_EQ(host->invoked, 4);

    host->Invoke(&Host::Mark, 0.2f);
    Destroy(go);
    // The Step carries out the Destroy, so host must not be read from here on.
    engine.Step();
    EXPECT_EQ(engine.routines().liveCount(), 0u);
    engine.RunFor(0.5); // the call went with the behaviour: nothing runs on freed memory
}

TEST_F(RoutineTest, NamedScheduledCallsAndCallsThatScheduleThemselves) {
    int n = 0;
    // Captures itself and n by reference, so a pending call is valid only while the test body
    // runs; it is cancelled before the end.
    std::function<void()> again = [&] {
        ++n;
        host->Invoke("again", again, 0.f);
    };
    host->Invoke("again", again, 0.f);
    engine.RunFrames(3);
    EXPECT_EQ(n, 3); // once a frame, never a loop within one frame
    EXPECT_TRUE(host->IsInvoking("again"));
    host->CancelInvoke("again");
    EXPECT_FALSE(host->IsInvoking("again"));
}
