/*
 * Checks who an Event calls, in what order, and what happens when its listeners change. Listeners
 * are member functions of a behaviour or lambdas, and each test reads the result from a shared log
 * or from counters. Only the first test needs an engine, because it destroys a listening object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

using namespace engine;

namespace {
struct Trigger : Behaviour {
    // Has to be set before the event is invoked, as both operations write through it unchecked.
    std::vector<std::string>* log = nullptr;
    void Action() { log->push_back(gameObject().name + ".Action"); }
    void Other() { log->push_back(gameObject().name + ".Other"); }
};
} // namespace

TEST(EventTest, ListenersCompareByObjectAndMember) {
    Engine engine;
    std::vector<std::string> log;
    auto* a = GameObject::Create("a")->AddComponent<Trigger>();
    auto* b = GameObject::Create("b")->AddComponent<Trigger>();
    a->log = b->log = &log;
    Event<> e;
    e.AddListener(a, &Trigger::Action);
    e.AddListener(a, &Trigger::Other);
    e.AddListener(b, &Trigger::Action);
    e.RemoveListener(a, &Trigger::Action); // only this operation of this object
    e.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Other", "b.Action"}));

    log.clear();
    Destroy(b);
    // The destruction is carried out at the end of the frame; until then the target would still be
    // there.
    engine.Step();
    e.Invoke(); // a destroyed target is skipped
    EXPECT_EQ(log, (std::vector<std::string>{"a.Other"}));
}

TEST(EventTest, PersistentListenersSurviveRemoveAllAndRunFirst) {
    Event<int> e;
    std::vector<std::string> log;
    e.AddListener([&](int v) { log.push_back("runtime " + std::to_string(v)); });
    // Added after the runtime listener, yet expected to run before it.
    e.AddPersistentListener([&](int v) { log.push_back("persistent " + std::to_string(v)); },
                            {"HUD/Button", "Open", "3"});
    e.Invoke(1);
    e.RemoveAllListeners();
    e.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"persistent 1", "runtime 1", "persistent 2"}));
    EXPECT_EQ(e.GetPersistentEventCount(), 1u);
}

TEST(EventTest, ListenersMayChangeTheEventWhileItRuns) {
    Event<> e;
    int first = 0, second = 0, added = 0;
    // Declared ahead of the first listener, which captures it by reference and so sees the id
    // assigned further down.
    Event<>::ListenerId secondId = 0;
    e.AddListener([&] {
        ++first;
        e.RemoveListener(secondId);      // removal takes effect at once
        e.AddListener([&] { ++added; }); // addition from the next Invoke on
    });
    secondId = e.AddListener([&] { ++second; });
    e.Invoke();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(added, 0);
    // The first listener runs again and adds another counter, but only the one from the previous
    // Invoke is called, so the count is 1. Removing the same id a second time has no effect.
    e.Invoke();
    EXPECT_EQ(added, 1);
}
