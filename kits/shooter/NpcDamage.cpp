/*
 * Takes hits for an NPC and carries out its death. Both ApplyDamage forms lead to TakeHit, which
 * lowers hitPoints and calls Die at zero or below. Die runs the hooks and events, may start slow
 * motion, then shuts down the AI, gun, agent and body colliders before leaving a corpse. Slow
 * motion changes the global time scale, so its end is reached from the coroutine as well as from
 * OnDisable and OnDestroy.
 */
#include "kits/shooter/NpcDamage.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Visitor.h"
#include "kits/shooter/BodyPart.h"
#include "kits/shooter/NpcAI.h"
#include "kits/shooter/NpcAttack.h"

namespace shooter {

using engine::Time;

void NpcDamage::ApplyDamage(const DamageInfo& info) {
    TakeHit(info, nullptr);
}

void NpcDamage::ApplyDamage(const DamageInfo& info, const BodyPart& part) {
    TakeHit(info, &part);
}

void NpcDamage::TakeHit(const DamageInfo& info, const BodyPart* part) {
    if (isDead || !enabled) return;
    // With 50 hit points, a hit of 20 on a part with multiplier 3 takes 60 and kills; without a
    // part it leaves 30.
    hitPoints -= part ? info.amount * part->multiplier : info.amount;
    if (hitPoints <= 0.f) Die(info, part);
}

void NpcDamage::Die(const DamageInfo& info, const BodyPart* part) {
    // Set before the hooks run, so damage dealt from inside them is turned away in TakeHit and Die
    // is not entered twice.
    isDead = true;
    engine::Engine& engine = engine::Engine::Current();
    engine.Guarded(this, "OnBeforeDeath", [&] { OnBeforeDeath(info); });
    engine.Guarded(this, "onDeath", [&] { onDeath.Invoke(); });
    if (part && part->RollSlowMotion(info)) {
        StartSlowMotion();
        // The head shot hooks are reached only for a kill that RollSlowMotion has accepted.
        if (part->IsHeadShot(info, true)) {
            engine.Guarded(this, "OnHeadShotKill", [&] { OnHeadShotKill(info); });
            engine.Guarded(this, "onHeadShotKill", [&] { onHeadShotKill.Invoke(); });
        }
    }

    // The body stops where it stands and no longer takes hits.
    if (NpcAI* ai = GetComponent<NpcAI>()) ai->OnNpcDied();
    if (NpcAttack* attack = GetComponent<NpcAttack>()) attack->enabled = false;
    if (engine::NavMeshAgent* agent = GetComponent<engine::NavMeshAgent>()) agent->enabled = false;
    for (BodyPart* bodyPart : GetComponentsInChildren<BodyPart>(true))
        for (engine::Collider* c : bodyPart->GetComponents<engine::Collider>())
            c->enabled = false;
    engine::Animator* animator = GetComponentInChildren<engine::Animator>(true);
    if (animator && !deathState.empty() && animator->HasState(0, deathState))
        animator->Play(deathState, 0, 0.f);
    engine.Guarded(this, "SpawnCorpse", [&] { SpawnCorpse(); });
    // A negative corpseSeconds is treated as zero.
    engine::Destroy(&gameObject(), std::max(corpseSeconds, 0.f));
}

void NpcDamage::SpawnCorpse() {
    if (engine::GameObject* model = livingModel.get()) model->SetActive(false);
    engine::GameObject* original = deadReplacement.get();
    if (!original) return;
    engine::GameObject* copy =
        engine::Instantiate(original, transform().position(), transform().rotation());
    // Switched on explicitly, so an inactive object can serve as the original.
    copy->SetActive(true);
    corpse = copy;
}

// ---- Slow-motion kill effect -------------------------------------------------------------------

void NpcDamage::StartSlowMotion() {
    // A second start would store the slowed scale in scaleBefore_ and lose the real one.
    if (slowMotionSeconds <= 0.f || slowMotion_ || !gameObject().activeInHierarchy()) return;
    slowMotion_ = true;
    scaleBefore_ = Time::timeScale();
    Time::SetTimeScale(slowMotionScale);
    StartCoroutine("SlowMotion", SlowMotion());
}

engine::Routine NpcDamage::SlowMotion() {
    // Waits in real time: at a scale of 0.2, one second of scaled time would last five.
    co_await engine::WaitForSecondsRealtime{slowMotionSeconds};
    EndSlowMotion();
}

void NpcDamage::EndSlowMotion() {
    // Makes repeated calls harmless, so the scale is restored at most once per effect.
    if (!slowMotion_) return;
    slowMotion_ = false;
    // Someone else changed the time scale meanwhile (a menu opened): theirs stands.
    if (Time::timeScale() == std::max(slowMotionScale, 0.f)) Time::SetTimeScale(scaleBefore_);
}

// ---- Life cycle --------------------------------------------------------------------------------

void NpcDamage::Start() {
    OnAppear();
}

void NpcDamage::OnDisable() {
    EndSlowMotion();
}

void NpcDamage::OnDestroy() {
    EndSlowMotion();
}

void NpcDamage::Reflect(engine::Visitor& v) {
    v.Field("hitPoints", hitPoints);
    v.Field("livingModel", livingModel);
    v.Field("deadReplacement", deadReplacement);
    v.Field("deathState", deathState);
    v.Field("corpseSeconds", corpseSeconds);
    v.Field("slowMotionScale", slowMotionScale);
    v.Field("slowMotionSeconds", slowMotionSeconds);
    v.Field("onDeath", onDeath);
    v.Field("onHeadShotKill", onHeadShotKill);
    v.Field("isDead", isDead);
    v.Field("corpse", corpse);
}

} // namespace shooter
