#pragma once
// WeaponHitProcessor: what a shot does to the object its ray hit. For every hit, in this order:
//   1. OnHitObject(hit object, ray hit): the hook games override (a camera shot down, a target
//      hit); returning false ends the processing of this hit here;
//   2. the impact effects (onImpact listeners: sparks, decals, sounds);
//   3. the Damageable on the hit object or its nearest parent gets a DamageInfo.
// The player uses the processor set in its `hitProcessor` field, else the one on its own object
// (a game subclass goes there), else it adds a plain one when it wakes.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "kits/shooter/Damage.h"

namespace shooter {

class WeaponHitProcessor : public engine::Behaviour {
public:
    // ---- Events ----
    engine::Event<const engine::RaycastHit&> onImpact; // after the hook, before the damage

    void Reflect(engine::Visitor& v) override;

    // ---- Processing (the player calls this once per shot that hit something) ----
    // `damage` is filled in except for the hit itself (point, distance, collider), which comes
    // from `hit`. Returns whether the damage was handed to a Damageable.
    bool ProcessHit(const engine::RaycastHit& hit, DamageInfo damage);

    // Hits processed so far (hook included), for statistics and tests.
    int processedHits() const { return processed_; }

protected:
    // The game's hook, once per hit object, before the impact effects. Return false to stop.
    virtual bool OnHitObject(engine::GameObject& hit, const engine::RaycastHit& rayHit) {
        return true;
    }

private:
    int processed_ = 0;
};

} // namespace shooter
