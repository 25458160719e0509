/*
 * Fires at the player on behalf of the NpcAI beside it. Update takes the attacking flag, sight and
 * range from the AI, casts a ray to the aim point and calls Fire only if the player is the first
 * thing met. Fire sets the next shot time, raises onFire, and then rolls accuracy before handing
 * over damage. A blocked shot leaves nextShot_ alone, so it is tried again on the next frame.
 */
#include "kits/shooter/NpcAttack.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Visitor.h"
#include "kits/shooter/Damage.h"
#include "kits/shooter/NpcAI.h"

namespace shooter {

using engine::Time;
using engine::Vector3;

void NpcAttack::Start() {
    ai_ = GetComponent<NpcAI>();
}

void NpcAttack::Update() {
    NpcAI* ai = ai_.get();
    const bool attacking = ai && ai->isActiveAndEnabled() && ai->attacking;
    const float now = Time::time();
    // Only the change from idle to attacking sets this delay: with fireInterval 0.5, a hunt
    // noticed at 10.0 s allows the first shot from 10.5 s.
    if (attacking && !wasAttacking_) nextShot_ = now + fireInterval; // time to take aim
    wasAttacking_ = attacking;
    if (!attacking || now < nextShot_) return;
    engine::Transform* player = ai->player();
    if (!player || !ai->CanSeePlayer() ||
        engine::Distance(transform().position(), player->position()) > ai->shootRange)
        return;

    const Vector3 muzzle = transform().position() + engine::Vec3::up * muzzleHeight;
    const Vector3 toTarget = ai->PlayerAimPoint() - muzzle;
    const float reach = engine::Magnitude(toTarget) + 1.f; // through the body's surface
    engine::RaycastHit hit;
    if (!NpcAI::RaycastPast(transform(), muzzle, toTarget, reach, shotMask, hit)) return;
    engine::Collider* c = hit.collider.get();
    if (c && c->transform().IsChildOf(*player)) Fire(hit, muzzle); // else something is in the way
}

void NpcAttack::Fire(const engine::RaycastHit& hit, const Vector3& muzzle) {
    // Counted from this shot, not from when it was due, so a long wait does not lead to a burst.
    nextShot_ = Time::time() + fireInterval;
    ++shotsFired;
    engine::Engine::Current().Guarded(this, "onFire", [&] { onFire.Invoke(); });
    // At 1 and above, or 0 and below, the outcome is fixed and no random number is drawn. A miss
    // has still raised onFire and counted in shotsFired.
    const bool hits = accuracy >= 1.f || (accuracy > 0.f && engine::Random::value() < accuracy);
    if (!hits) return;
    engine::Collider* c = hit.collider.get();
    Damageable* target = c ? FindDamageable(c->gameObject()) : nullptr;
    if (!target || target->IsDead()) return;
    ++shotsHit;
    DamageInfo info;
    info.amount = damagePerShot;
    info.point = hit.point;
    info.direction = engine::Normalize(hit.point - muzzle);
    info.distance = hit.distance;
    info.source = DamageSource::Bullet;
    info.byPlayer = false;
    info.attacker = &gameObject();
    info.collider = c;
    target->ApplyDamage(info);
}

void NpcAttack::Reflect(engine::Visitor& v) {
    v.Field("damagePerShot", damagePerShot);
    v.Field("fireInterval", fireInterval);
    v.Field("accuracy", accuracy);
    v.Field("muzzleHeight", muzzleHeight);
    v.Field("shotMask", shotMask);
    v.Field("onFire", onFire);
    v.Field("shotsFired", shotsFired);
    v.Field("shotsHit", shotsHit);
}

} // namespace shooter
