#pragma once
// What collision callbacks receive (OnCollisionEnter/Stay/Exit(Collision&)). The references are
// weak: keep them beyond the callback only as the Refs they are.
#include <vector>
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point{0.f, 0.f, 0.f};
    Vector3 normal{0.f, 0.f, 0.f}; // out of the other collider, towards this one
    float separation = 0.f;        // negative when the shapes overlap
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

struct Collision {
    Ref<Collider> collider;     // the other collider
    Ref<GameObject> gameObject; // the other collider's object
    Ref<Rigidbody> rigidbody;   // its attached rigidbody; null for a static collider
    Ref<Transform> transform;   // the rigidbody's transform, else the collider's
    // The other side's velocity minus this side's, taken before the step resolved the contact.
    Vector3 relativeVelocity{0.f, 0.f, 0.f};
    std::vector<ContactPoint> contacts; // empty in OnCollisionExit

    int contactCount() const { return int(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(size_t(index)); }
};

} // namespace engine
