#include "game/world/MyNPCController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/reflect/Visitor.h"
#include "kits/shooter/NpcAI.h"
#include "kits/shooter/NpcAttack.h"

void MyNPCController::Reflect(engine::Visitor& v) {
    v.Field("myAIComponent", myAIComponent);
    v.Field("myAgent", myAgent);
    v.Field("myAttackComponent", myAttackComponent);
    v.Field("isStopped", isStopped);
    v.Field("minOffset", minOffset);
    v.Field("maxOffset", maxOffset);
}

void MyNPCController::Awake() {
    myAIComponent = GetComponent<shooter::NpcAI>();
    myAgent = GetComponent<engine::NavMeshAgent>();
    myAttackComponent = GetComponent<shooter::NpcAttack>();
}

void MyNPCController::OnEnable() {
    // Switching the object off ends the routine; switching only this component off does not.
    if (cycle_.IsRunning()) return;
    cycle_ = StartCoroutine(WaitBeforeStop(engine::Random::Range(minOffset, maxOffset)));
}

engine::Routine MyNPCController::WaitBeforeStop(float t) {
    // One routine for the whole cycle: each round waits a fresh random time.
    for (;;) {
        co_await engine::WaitForSeconds{t};
        // false at first: the first expiry halts the NPC, the next one lets it walk on.
        myAgent->enabled = isStopped;
        isStopped = !isStopped;
        t = engine::Random::Range(minOffset, maxOffset);
    }
}
