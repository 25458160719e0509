// Stop-and-go: the NPC's navigation agent goes off and on again at the drawn intervals.
#include "game/world/MyNPCController.h"

#include <gtest/gtest.h>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "kits/shooter/NpcAI.h"
#include "kits/shooter/NpcAttack.h"

using engine::GameObject;

namespace {
// Builds one NPC with a navigation agent and the controller, and checks when the agent's enabled
// flag flips. Walker creates the NPC inactive, adds the parts and sets both offsets before waking
// it, so the first phase is already drawn from the test's range. Equal offsets make every phase
// the same length, which lets the tests sample between flips at fixed times.
struct Walker {
    engine::Engine engine;
    GameObject* npc = GameObject::Create("Npc", false);
    engine::NavMeshAgent* agent = npc->AddComponent<engine::NavMeshAgent>();
    MyNPCController* controller = nullptr;

    Walker(float minOffset, float maxOffset, bool withMind) {
        if (withMind) {
            // Both components are there to be found by the controller, but start disabled so their
            // own behaviour cannot disturb the agent.
            npc->AddComponent<shooter::NpcAI>()->enabled = false;
            npc->AddComponent<shooter::NpcAttack>()->enabled = false;
        }
        controller = npc->AddComponent<MyNPCController>();
        controller->minOffset = minOffset;
        controller->maxOffset = maxOffset;
        npc->SetActive(true);
    }
};
} // namespace

TEST(MyNPCController, EqualOffsetsAlternateHaltAndWalkAtThatPeriod) {
    Walker w(0.5f, 0.5f, true);
    EXPECT_EQ(w.controller->myAgent, w.agent);
    EXPECT_EQ(w.controller->myAIComponent, w.npc->GetComponent<shooter::NpcAI>());
    EXPECT_EQ(w.controller->myAttackComponent, w.npc->GetComponent<shooter::NpcAttack>());

    w.engine.Step(); // the first phase was drawn when the NPC became active
    w.engine.RunFor(0.4);
    EXPECT_TRUE(w.agent->enabled);
    EXPECT_FALSE(w.controller->isStopped);
    for (bool halted : {true, false, true, false}) {
        SCOPED_TRACE(halted);
        // The first sample falls 0.4 s into a 0.5 s phase, and each further 0.5 s lands equally
        // deep in the next one, clear of the flips.
        w.engine.RunFor(0.5);
        EXPECT_EQ(bool(w.agent->enabled), !halted);
        EXPECT_EQ(w.controller->isStopped, halted);
    }
}

TEST(MyNPCController, PhasesAreDrawnFromTheRange) {
    Walker w(0.2f, 0.6f, false);
    EXPECT_EQ(w.controller->myAIComponent, nullptr);
    w.engine.Step();
    const float start = engine::Time::time();
    ASSERT_TRUE(w.engine.RunUntil([&] { return !w.agent->enabled; }, 2.0));
    const float first = engine::Time::time() - start;
    // The 0.02 s slack on both bounds covers one frame of 1/60 s, since a flip is only seen at a
    // frame's end.
    EXPECT_GE(first, 0.2f - 0.02f);
    EXPECT_LE(first, 0.6f + 0.02f);
}

TEST(MyNPCController, AParkedNpcPicksTheCycleUpAgainWhenWoken) {
    Walker w(0.5f, 0.5f, false);
    w.engine.RunFor(0.6);
    ASSERT_FALSE(w.agent->enabled) << "halted when its area parks it";
    w.npc->SetActive(false);
    w.engine.RunFor(2.0);
    w.npc->SetActive(true);
    // Waking starts a full phase again: at 0.4 s the agent is still halted, at 0.6 s the 0.5 s
    // have passed.
    w.engine.RunFor(0.4);
    EXPECT_FALSE(w.agent->enabled);
    w.engine.RunFor(0.2);
    EXPECT_TRUE(w.agent->enabled) << "it walks on instead of standing for good";

    // Switching only the component off and on keeps the one cycle: one flip per period.
    w.controller->enabled = false;
    // The last flip came 0.5 s after waking and 0.6 s have run, so the next two seconds hold flips
    // at 1.0, 1.5, 2.0 and 2.5 s. A second cycle started here would add to those four.
    w.controller->enabled = true;
    int flips = 0;
    bool last = w.agent->enabled;
    for (int frame = 0; frame < 120; ++frame) { // two seconds
        w.engine.Step();
        flips += bool(w.agent->enabled) != last ? 1 : 0;
        last = w.agent->enabled;
    }
    EXPECT_EQ(flips, 4);
}
