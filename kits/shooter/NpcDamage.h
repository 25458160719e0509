#pragma once
// NpcDamage: an enemy's hit points and death. Shots reach it through the BodyPart colliders
// below it (each with its own damage multiplier) or straight through FindDamageable on the NPC's
// object (multiplier 1). While the component is disabled the NPC takes no damage.
//
// Death, once, inside the damage handling of the hit that takes the hit points to 0 or below:
//   1. isDead := true; OnBeforeDeath(hit): the game's death hook
//   2. onDeath: the scene-wired death event
//   3. a killing hit by the player through a body part, not by an explosion, may set off the
//      slow-motion kill effect (the part's slowMotionChance); when it does and the part is the
//      head, hit from within BodyPart::kHeadShotRange, it is a head-shot kill: OnHeadShotKill(hit)
//      and onHeadShotKill
//   4. the kit's own death: the NpcAI and the NpcAttack stop, the body parts' colliders go off,
//      the Animator (on the object or below it) plays `deathState` if it has that state,
//      `livingModel` goes off and a copy of `deadReplacement` (the corpse) appears, and the
//      object is destroyed `corpseSeconds` later. Until then it stays in the scene, so calls
//      scheduled on it at the death still run.
//
// Hooks and events run under the engine's fault isolation: one that throws is logged and the
// death goes on.
//
// Sections: settings · run-time state · damage · hooks.
#include <string>
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "kits/shooter/Damage.h"

namespace shooter {

class BodyPart;

class NpcDamage : public engine::Behaviour, public Damageable {
public:
    // ---- Settings (scene data) -----------------------------------------------------------------
    float hitPoints = 100.f;
    engine::Ref<engine::GameObject> livingModel; // switched off when the corpse appears
    // Template of the corpse left behind (also what a loaded game puts where a saved NPC died),
    // usually kept inactive. At death a copy is made where the NPC stands, turned as it is, as
    // a root object of the scene (so it outlives the NPC's own object), and switched on.
    engine::Ref<engine::GameObject> deadReplacement;
    std::string deathState = "Death"; // Animator state played at death
    float corpseSeconds = 5.f;        // the NPC's object stays this long after the death
    float slowMotionScale = 0.25f;    // time scale of the slow-motion kill effect
    float slowMotionSeconds = 1.f;    // real seconds it lasts
    engine::Event<> onDeath;          // scene-wired listeners of the death
    engine::Event<> onHeadShotKill;   // scene-wired listeners of a head-shot kill

    // ---- Run-time state ------------------------------------------------------------------------
    bool isDead = false;
    engine::Ref<engine::GameObject> corpse; // the copy of `deadReplacement` made at the death

    // ---- Damage --------------------------------------------------------------------------------
    // A hit on the NPC as a whole (multiplier 1).
    void ApplyDamage(const DamageInfo& info) override;
    bool IsDead() const override { return isDead; }
    // A hit through one of its body parts (called by BodyPart).
    void ApplyDamage(const DamageInfo& info, const BodyPart& part);

    void Reflect(engine::Visitor& v) override;

protected:
    // ---- Hooks ---------------------------------------------------------------------------------
    // Once, when the NPC's damage component is first active (its Start).
    virtual void OnAppear() {}
    // Once, inside the killing hit's handling, before the kit's own death handling.
    virtual void OnBeforeDeath(const DamageInfo& info) {}
    // Once, for a kill that counts as a head shot (see above), before the corpse appears.
    virtual void OnHeadShotKill(const DamageInfo& info) {}
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void TakeHit(const DamageInfo& info, const BodyPart* part);
    void Die(const DamageInfo& info, const BodyPart* part);
    void SpawnCorpse();
    void StartSlowMotion();
    void EndSlowMotion();
    engine::Routine SlowMotion();

    bool slowMotion_ = false;
    float scaleBefore_ = 1.f;
};

} // namespace shooter
