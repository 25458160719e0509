#include "kits/shooter/WeaponHitProcessor.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/Visitor.h"

namespace shooter {

void WeaponHitProcessor::Reflect(engine::Visitor& v) {
    v.Field("onImpact", onImpact);
}

bool WeaponHitProcessor::ProcessHit(const engine::RaycastHit& hit, DamageInfo damage) {
    engine::Collider* collider = hit.collider.get();
    if (!collider) return false;
    ++processed_;
    // The object hit, and what is known about it, may go away inside the hook: keep Refs.
    const engine::Ref<engine::GameObject> object(&collider->gameObject());
    if (!OnHitObject(*object, hit)) return false;
    onImpact.Invoke(hit);
    if (!object || !hit.collider) return false;

    Damageable* target = FindDamageable(*object);
    if (!target) return false;
    damage.point = hit.point;
    damage.distance = hit.distance;
    damage.collider = hit.collider.get();
    target->ApplyDamage(damage);
    return true;
}

} // namespace shooter
