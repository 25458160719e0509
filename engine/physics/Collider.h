#pragma once
// Collider: the shape of a game object for physics. BoxCollider, SphereCollider, CapsuleCollider
// and CharacterController derive from it.
//
// Placement follows the object's transform (moved by code, parented, rotated, scaled by its lossy
// scale); changes reach the physics world at the next physics step (or Physics::SyncTransforms).
// A solid collider on a Rigidbody's object, or on a child of it without a Rigidbody of its own,
// moves with that body; any other solid collider is static. A trigger (isTrigger) never blocks
// anything: it reports OnTriggerEnter/Stay/Exit (see Physics.h for the rules).
//
// Switching the collider off (enabled = false), deactivating or destroying its object removes it
// from the world at once, without OnTriggerExit / OnCollisionExit to anyone.
#include "engine/core/Behaviour.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct ColliderProxy;
}

class Collider : public Behaviour {
public:
    // Scene settings.
    Vector3 center{0.f, 0.f, 0.f}; // in the object's local space
    bool isTrigger = false;

    // Derived colliders list center and isTrigger through Collider::Reflect, then their own.
    void Reflect(Visitor& v) override;

    ~Collider() override;

    // The Rigidbody moving this collider: on its object or the nearest parent; null if static.
    Rigidbody* attachedRigidbody() const;
    // World-space axis-aligned box around the collider, from its transform as it is now.
    Bounds bounds() const;

    // The shape in local units, read by the physics world at every step.
    virtual ShapeSpec shapeSpec() const = 0;
    // Whether shapeSpec() would give `form` (asked for every collider at every step).
    virtual bool HasShape(const ShapeSpec& form) const { return shapeSpec() == form; }
    // The shape as placed in the world now (scaled, posed by the transform).
    virtual ColliderShape worldShape() const;

protected:
    Collider() = default;
    void OnEnable() override;
    void OnDisable() override;
    PhysicsWorld* physicsWorld() const { return world_; } // null while not registered

private:
    friend class PhysicsWorld;
    detail::ColliderProxy* proxy_ = nullptr; // set while registered with the world
    PhysicsWorld* world_ = nullptr;
};

} // namespace engine
