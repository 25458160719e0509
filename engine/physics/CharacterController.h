#pragma once
// CharacterController: an upright capsule moved by code (the player). Move slides along solid
// colliders, climbs steps up to stepOffset and slopes up to slopeLimit, and reports what it
// touched. The capsule ignores the object's rotation and scale; `center` offsets it from the
// object's position.
//
// It counts as a moving collider: triggers report it, ray casts hit it, dynamic bodies bump into
// it. The static and kinematic colliders a Move touches get OnCollisionEnter / Stay / Exit (both
// sides), judged move by move: the first move touching a collider enters, each further move that
// touches it stays, the first move not touching it exits. Contacts with dynamic bodies come from
// the physics step instead.
#include <cstdint>
#include <vector>
#include "engine/physics/Collider.h"

namespace engine {

enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return CollisionFlags(int(a) | int(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return CollisionFlags(int(a) & int(b));
}
constexpr bool Any(CollisionFlags f) {
    return f != CollisionFlags::None;
}

class CharacterController : public Collider {
public:
    // Scene settings (`center` is the Collider's).
    float radius = 0.5f;
    float height = 2.f; // caps included
    float slopeLimit = 45.f;
    float stepOffset = 0.3f;

    void Reflect(Visitor& v) override;

    // ---- Moving ----
    // Moves by `motion` (world units, this frame), colliding on the way. Returns where it touched.
    // An inactive or disabled controller does not move (an error is logged).
    CollisionFlags Move(const Vector3& motion);
    // Moves at `speed` (units per second, y ignored) with gravity; returns isGrounded().
    bool SimpleMove(const Vector3& speed);

    // ---- State after the last move ----
    bool isGrounded() const { return grounded_; }
    CollisionFlags collisionFlags() const { return flags_; }
    Vector3 velocity() const { return velocity_; } // of the last move, per second

    ShapeSpec shapeSpec() const override;
    ColliderShape worldShape() const override;

private:
    friend class PhysicsWorld;
    struct Touch {
        Ref<Collider> collider;
        uint64_t serial = 0;
    };
    bool grounded_ = false;
    CollisionFlags flags_ = CollisionFlags::None;
    Vector3 velocity_{0.f, 0.f, 0.f};
    float fallSpeed_ = 0.f;       // SimpleMove's gravity
    std::vector<Touch> touching_; // colliders the last move touched
};

} // namespace engine
