#pragma once
// NpcAttack: an enemy's gun. While the NpcAI on the same object is attacking, sees the player
// (alive) and has him within its shootRange, it fires every `fireInterval` seconds (the first
// shot one interval after the hunt begins): a ray from the muzzle to the middle of the player's
// body. A shot is only fired when the first thing the ray meets, leaving out the NPC's own
// colliders and triggers, belongs to the player; it then hits with the chance `accuracy` (drawn
// from engine::Random) and hands `damagePerShot` to the player's Damageable (FindDamageable).
//
// Sections: settings · run-time state.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/physics/Physics.h"

namespace shooter {

class NpcAI;

class NpcAttack : public engine::Behaviour {
public:
    // ---- Settings (scene data) -----------------------------------------------------------------
    float damagePerShot = 10.f;
    float fireInterval = 0.5f;                                // seconds between shots, scaled time
    float accuracy = 1.f;                                     // 0..1: chance that a clear shot hits
    float muzzleHeight = 1.4f;                                // muzzle above the object's origin
    int32_t shotMask = engine::Physics::DefaultRaycastLayers; // what the bullets meet
    engine::Event<> onFire;                                   // each shot (flash and sound)

    // ---- Run-time state ------------------------------------------------------------------------
    int32_t shotsFired = 0;
    int32_t shotsHit = 0;

    void Reflect(engine::Visitor& v) override;

protected:
    void Start() override;
    void Update() override;

private:
    void Fire(const engine::RaycastHit& hit, const engine::Vector3& muzzle);

    engine::Ref<NpcAI> ai_;
    bool wasAttacking_ = false;
    float nextShot_ = 0.f;
};

} // namespace shooter
