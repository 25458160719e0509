#pragma once
// Rigidbody: puts its object under the physics simulation. A dynamic body (isKinematic false)
// falls, is pushed and writes its pose back to the transform after every physics step; a
// kinematic body follows its transform (moved by code or by MovePosition) and pushes dynamic
// bodies. The body's shape is made of the solid colliders on its object and on children without a
// Rigidbody of their own; it turns about its object's origin.
//
// The fields can be changed at any time and take effect at the next physics step. Velocity,
// forces and sleeping act on the running body; on a body that is not in the world (object
// inactive) only SetVelocity / SetAngularVelocity are kept, for when it enters.
//
// Rigidbody is a Behaviour so that it follows its object's activation; `enabled = false` takes the
// body out of the world like deactivating the object does.
#include <cstdint>
#include "engine/core/Behaviour.h"

namespace engine {

class PhysicsWorld;
namespace detail {
struct BodyProxy;
}

enum class ForceMode {
    Force = 0,          // continuous, mass-dependent: newtons over the step
    Impulse = 1,        // instant, mass-dependent
    VelocityChange = 2, // instant, ignores mass
    Acceleration = 5,   // continuous, ignores mass
};

// Frozen axes are world axes.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 2 | 4 | 8,
    FreezeRotation = 16 | 32 | 64,
    FreezeAll = 2 | 4 | 8 | 16 | 32 | 64,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(int(a) | int(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(int(a) & int(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return RigidbodyConstraints(~int(a) & int(RigidbodyConstraints::FreezeAll));
}

class Rigidbody : public Behaviour {
public:
    // Scene settings.
    float mass = 1.f;
    float drag = 0.f; // linear: each step loses drag * dt of the velocity
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    // The settings, then velocity and angularVelocity (kept for a body not yet in the world).
    void Reflect(Visitor& v) override;

    ~Rigidbody() override;

    // ---- Motion of the running body ----
    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const; // radians per second, world axes
    void SetAngularVelocity(const Vector3& w);
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // Moves the body to a pose at the next physics step (kinematic bodies: the way to drive them).
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    // ---- Sleeping ----
    // A body at rest for a while sleeps (costs nothing, keeps its contacts) until something
    // touches it, a force reaches it or WakeUp.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    detail::BodyProxy* proxy_ = nullptr; // set while registered with the world
    PhysicsWorld* world_ = nullptr;
    Vector3 velocity_{0.f, 0.f, 0.f}, angularVelocity_{0.f, 0.f, 0.f}; // while not in the world
};

} // namespace engine
