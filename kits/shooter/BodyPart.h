#pragma once
// BodyPart: a collider of an NPC's body (head, torso, limbs) on a child object of the NPC. Shots
// find it through FindDamageable on the collider's object; it scales the damage by `multiplier`
// and hands the hit to the NpcDamage above it.
//
// A killing hit through a part, by the player and not by an explosion, sets off the slow-motion
// kill effect with the part's `slowMotionChance` (drawn from engine::Random). Such a kill counts
// as a head shot when the part `isHead` and the shot came from within kHeadShotRange units.
#include "engine/core/Component.h"
#include "kits/shooter/Damage.h"

namespace shooter {

class NpcDamage;

class BodyPart : public engine::Component, public Damageable {
public:
    static constexpr float kHeadShotRange = 15.f;

    // ---- Settings (scene data) -----------------------------------------------------------------
    float multiplier = 1.f;
    bool isHead = false;
    float slowMotionChance = 0.f; // 0..1: chance of the slow-motion kill effect

    // ---- Damage --------------------------------------------------------------------------------
    void ApplyDamage(const DamageInfo& info) override;
    bool IsDead() const override;
    // The NpcDamage this part belongs to (on its object or the nearest parent), or null.
    NpcDamage* owner() const;

    // ---- The kill rules (used by NpcDamage for a killing hit through this part) ----------------
    // Draws the slow-motion roll for a killing hit; false without drawing when the hit is not
    // the player's or is an explosion.
    bool RollSlowMotion(const DamageInfo& info) const;
    // Whether a kill through this part with that outcome of the roll is a head shot.
    bool IsHeadShot(const DamageInfo& info, bool slowMotion) const;

    void Reflect(engine::Visitor& v) override;
};

} // namespace shooter
