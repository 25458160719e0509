/*
 * Runs a detonation from the last hit to the removal of the object. ApplyDamage and Detonate lead
 * to Explode, directly or through the Fuse routine; Explode then applies the blast, calls the hook
 * and removes the object, in that order. triggered_ is set as soon as the detonation starts,
 * isDetonated only when the blast goes off. Blast gathers its targets before it damages the first
 * one, because damage can set off other explosives or destroy objects.
 */
#include "kits/shooter/Explosive.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Visitor.h"
#include "kits/shooter/BodyPart.h"
#include "kits/shooter/NpcDamage.h"

namespace shooter {

using engine::Vector3;

namespace {
Vector3 ClosestPoint(const engine::Bounds& bounds, const Vector3& p) {
    // Works on the collider's bounding box, not its exact shape. A point inside the box comes back
    // unchanged, which gives distance 0.
    return glm::clamp(p, bounds.min(), bounds.max());
}

// A body part takes a blast on behalf of its NPC, once for the whole body.
Damageable* BlastTarget(Damageable* d) {
    // A part without an owner stays its own target and is dropped later, since it reports itself
    // dead.
    if (auto* part = dynamic_cast<BodyPart*>(d))
        if (NpcDamage* npc = part->owner()) return npc;
    return d;
}
} // namespace

void Explosive::ApplyDamage(const DamageInfo& info) {
    if (triggered_ || !enabled) return;
    health -= info.amount;
    if (health <= 0.f) Detonate(info);
}

void Explosive::Detonate(const DamageInfo& cause) {
    if (triggered_) return;
    // Set before the blast, so a neighbour going off in turn cannot start this detonation again.
    triggered_ = true;
    // A direct call may come with health left; emptying it makes IsDead() true while the fuse
    // still burns.
    health = std::min(health, 0.f);
    // The fuse routine is started only on an active object; an inactive one explodes at once,
    // whatever its fuse.
    if (fuseSeconds > 0.f && gameObject().activeInHierarchy())
        StartCoroutine("Fuse", Fuse(cause));
    else
        Explode(cause);
}

// Takes the cause by value, because the routine outlives the caller's reference while it waits.
engine::Routine Explosive::Fuse(DamageInfo cause) {
    co_await engine::WaitForSeconds{fuseSeconds};
    Explode(cause);
}

void Explosive::Explode(const DamageInfo& cause) {
    isDetonated = true;
    Blast(cause);
    engine::Engine::Current().Guarded(this, "OnDetonated", [&] { OnDetonated(); });
    switch (afterDetonation) {
    case AfterDetonation::Destroy:
        engine::Destroy(&gameObject(), std::max(removeDelay, 0.f));
        break;
    case AfterDetonation::Deactivate:
        if (removeDelay > 0.f)
            Invoke(&Explosive::Remove, removeDelay);
        else
            Remove();
        break;
    case AfterDetonation::Keep:
        break;
    }
}

void Explosive::Remove() {
    gameObject().SetActive(false);
}

void Explosive::Blast(const DamageInfo& cause) {
    struct Target {
        engine::Ref<engine::Component> component; // the Damageable, while it lives
        engine::Ref<engine::Collider> collider;   // its collider nearest to the centre
        Vector3 point;
        float distance;
    };
    if (radius <= 0.f) return;
    const Vector3 center = transform().position();
    std::vector<Target> targets;
    for (engine::Collider* c : engine::Physics::OverlapSphere(
             center, radius, blastMask, engine::QueryTriggerInteraction::Ignore)) {
        if (c->transform().IsChildOf(transform())) continue;
        Damageable* d = FindDamageable(c->gameObject());
        if (!d) continue;
        d = BlastTarget(d);
        auto* component = dynamic_cast<engine::Component*>(d);
        if (!component || d == static_cast<Damageable*>(this)) continue;
        const Vector3 point = ClosestPoint(c->bounds(), center);
        const float distance = engine::Distance(center, point);
        // Colliders that lead to the same component share one entry, which keeps the nearest
        // point, so a body is hit once at its strongest.
        auto same = std::find_if(targets.begin(), targets.end(),
                                 [&](const Target& t) { return t.component == component; });
        if (same == targets.end())
            targets.push_back({component, c, point, distance});
        else if (distance < same->distance)
            *same = {component, c, point, distance};
    }
    for (const Target& t : targets) {
        // An earlier target's damage may have destroyed or killed this one, so both are checked
        // again just before the hit.
        auto* d = dynamic_cast<Damageable*>(t.component.get());
        if (!d || d->IsDead()) continue;
        // With damage 150 and radius 6, a target at distance 2 takes 150 * (1 - 2/6) = 100, and
        // one at distance 6 takes nothing and is skipped.
        const float amount = blastDamage * (1.f - std::clamp(t.distance / radius, 0.f, 1.f));
        if (amount <= 0.f) continue;
        DamageInfo info;
        info.amount = amount;
        info.point = t.point;
        const Vector3 away = engine::Normalize(t.point - center);
        // When the centre lies inside the target's bounds there is no direction away from it, so
        // the blast pushes up.
        info.direction = engine::SqrMagnitude(away) > 0.f ? away : engine::Vec3::up;
        info.distance = t.distance;
        info.source = DamageSource::Explosion;
        info.byPlayer = cause.byPlayer;
        info.attacker = cause.attacker;
        info.collider = t.collider.get();
        d->ApplyDamage(info);
    }
}

void Explosive::Reflect(engine::Visitor& v) {
    v.Field("health", health);
    v.Field("radius", radius);
    v.Field("blastDamage", blastDamage);
    v.Field("fuseSeconds", fuseSeconds);
    v.Field("blastMask", blastMask);
    v.Field("afterDetonation", afterDetonation);
    v.Field("removeDelay", removeDelay);
    v.Field("isDetonated", isDetonated);
}

} // namespace shooter
