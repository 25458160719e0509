#pragma once
// What a hit does, and who can take it. The player, NPCs (through their body parts) and
// explosive objects are Damageable; weapons, NPC attacks and blasts build a DamageInfo and hand
// it to the Damageable found on the hit object or one of its parents.
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace engine {
class Collider;
}

namespace shooter {

enum class DamageSource { Bullet, Explosion, Melee, Fall };

struct DamageInfo {
    float amount = 0.f;
    engine::Vector3 point{0.f, 0.f, 0.f};     // where it hit, world space
    engine::Vector3 direction{0.f, 0.f, 1.f}; // travel direction of the shot or blast
    float distance = 0.f;                     // from the attacker to the hit point
    DamageSource source = DamageSource::Bullet;
    bool byPlayer = false; // fired or thrown by the player
    engine::Ref<engine::GameObject> attacker;
    engine::Collider* collider = nullptr; // the collider that was hit (this frame only)
};

class Damageable {
public:
    virtual ~Damageable() = default;
    virtual void ApplyDamage(const DamageInfo& info) = 0;
    virtual bool IsDead() const = 0;
};

// The Damageable on `object` or its nearest parent that has one; nullptr when there is none.
inline Damageable* FindDamageable(engine::GameObject& object) {
    return object.GetComponentInParent<Damageable>();
}

} // namespace shooter
