/*
 * Passes hits on a collider up to the NPC that owns it and decides how a killing hit is shown. The
 * slow-motion roll comes first, because its outcome is an input to the head-shot test.
 */
#include "kits/shooter/BodyPart.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/reflect/Visitor.h"
#include "kits/shooter/NpcDamage.h"

namespace shooter {

void BodyPart::ApplyDamage(const DamageInfo& info) {
    if (NpcDamage* npc = owner()) npc->ApplyDamage(info, *this);
}

bool BodyPart::IsDead() const {
    const NpcDamage* npc = owner();
    // A part with no NPC above it counts as dead, so an explosive's blast skips it.
    return !npc || npc->IsDead();
}

NpcDamage* BodyPart::owner() const {
    return GetComponentInParent<NpcDamage>();
}

bool BodyPart::RollSlowMotion(const DamageInfo& info) const {
    if (!info.byPlayer || info.source == DamageSource::Explosion) return false;
    if (slowMotionChance <= 0.f) return false;
    // At 0 or below and at 1 or above the outcome is fixed and no random number is used up.
    if (slowMotionChance >= 1.f) return true;
    return engine::Random::value() < slowMotionChance;
}

bool BodyPart::IsHeadShot(const DamageInfo& info, bool slowMotion) const {
    return slowMotion && isHead && info.byPlayer && info.source != DamageSource::Explosion &&
           info.distance <= kHeadShotRange;
}

void BodyPart::Reflect(engine::Visitor& v) {
    v.Field("multiplier", multiplier);
    v.Field("isHead", isHead);
    v.Field("slowMotionChance", slowMotionChance);
}

} // namespace shooter
