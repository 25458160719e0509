/*
 * Ties a collider's registration with the physics world to its enabled state and lifetime, and
 * places its local shape in the world on demand.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Visitor.h"

namespace engine {

Collider::~Collider() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider::OnEnable() {
    Engine::Current().GetService<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (world_) return world_->AttachedRigidbody(*this);
    // An unregistered collider has no world to ask, so the hierarchy is searched instead.
    return GetComponentInParent<Rigidbody>();
}

Bounds Collider::bounds() const {
    return worldShape().bounds();
}

ColliderShape Collider::worldShape() const {
    const Transform& t = transform();
    const ShapeSpec shape = shapeSpec();
    // The centre goes through the whole transform, while the sizes take only the lossy scale.
    return ColliderShape::Make(shape, t.lossyScale(), t.TransformPoint(shape.center), t.rotation());
}

void Collider::Reflect(Visitor& v) {
    v.Field("center", center);
    v.Field("isTrigger", isTrigger);
}

} // namespace engine
