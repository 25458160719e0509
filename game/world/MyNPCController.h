#pragma once
// MyNPCController: makes an NPC halt and walk on at random intervals drawn from
// [minOffset, maxOffset]: the first expiry switches its navigation agent off, the next one on
// again, and so on for as long as the object lives. An NPC parked by its area (object switched
// off) picks the cycle up again when it is woken, so it never stays halted for good.
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace engine {
class NavMeshAgent;
}
namespace shooter {
class NpcAI;
class NpcAttack;
} // namespace shooter

class MyNPCController : public engine::Behaviour {
public:
    // ---- Looked up on the same object at creation ----
    engine::Ref<shooter::NpcAI> myAIComponent;
    engine::Ref<engine::NavMeshAgent> myAgent;
    engine::Ref<shooter::NpcAttack> myAttackComponent;

    // ---- State and settings ----
    bool isStopped = false; // phase of the stop-and-go cycle
    float minOffset = 0.f;  // shortest phase, seconds
    float maxOffset = 0.f;  // longest phase, seconds

    void Reflect(engine::Visitor& v) override;

    // Waits t seconds, sets the agent's enabled flag to isStopped, flips isStopped and starts
    // the next phase.
    engine::Routine WaitBeforeStop(float t);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Coroutine cycle_;
};
