#pragma once
// Explosive: a barrel, a vehicle or anything else that blows up when shot enough. Hits lower its
// `health`; when it reaches 0 the detonation starts (after `fuseSeconds`, at once by default):
//   1. the blast: every Damageable with a collider within `radius` of the object (its own
//      colliders left out) takes `blastDamage`, falling off linearly with the distance from the
//      centre to the nearest point of its collider, as an explosion (source Explosion, byPlayer
//      and attacker from the hit that set it off). An NPC hit on several body parts takes the
//      blast once, on its NpcDamage; other explosives in reach go off in turn.
//   2. OnDetonated(): the game's hook, once, after the blast has been applied
//   3. the object is destroyed, deactivated or kept, as `afterDetonation` says, `removeDelay`
//      seconds later.
// The hook runs under the engine's fault isolation. While the component is disabled it takes no
// damage.
//
// Sections: settings · run-time state · damage · hooks.
#include "engine/core/Behaviour.h"
#include "engine/physics/Physics.h"
#include "kits/shooter/Damage.h"

namespace shooter {

enum class AfterDetonation : int32_t { Destroy, Deactivate, Keep };

class Explosive : public engine::Behaviour, public Damageable {
public:
    // ---- Settings (scene data) -----------------------------------------------------------------
    float health = 30.f;
    float radius = 6.f;        // reach of the blast, metres
    float blastDamage = 150.f; // at the centre; 0 at `radius`
    float fuseSeconds = 0.f;   // from the hit that empties `health` to the blast, scaled time
    int32_t blastMask = engine::Physics::AllLayers;
    AfterDetonation afterDetonation = AfterDetonation::Destroy;
    float removeDelay = 0.f; // seconds after the blast, scaled time

    // ---- Run-time state ------------------------------------------------------------------------
    bool isDetonated = false; // the blast has gone off

    // ---- Damage --------------------------------------------------------------------------------
    void ApplyDamage(const DamageInfo& info) override;
    bool IsDead() const override { return health <= 0.f || isDetonated; }
    // Sets it off now, whatever its health, as if `cause` had emptied it.
    void Detonate(const DamageInfo& cause = {});

    void Reflect(engine::Visitor& v) override;

protected:
    // ---- Hooks ---------------------------------------------------------------------------------
    // Once, right after the blast has been applied.
    virtual void OnDetonated() {}

private:
    engine::Routine Fuse(DamageInfo cause);
    void Explode(const DamageInfo& cause);
    void Blast(const DamageInfo& cause);
    void Remove();

    bool triggered_ = false; // the detonation has started
};

} // namespace shooter
