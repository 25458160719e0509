/*
 * Passes moves to the physics world, which resolves them, and carries a fall speed from one
 * SimpleMove to the next.
 */
#include "engine/physics/CharacterController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Visitor.h"

namespace engine {

CollisionFlags CharacterController::Move(const Vector3& motion) {
    if (!physicsWorld()) {
        Debug::LogError("CharacterController.Move called on inactive controller on '" +
                        transform().GetPath() + "'");
        return CollisionFlags::None;
    }
    return physicsWorld()->MoveController(*this, motion);
}

bool CharacterController::SimpleMove(const Vector3& speed) {
    const float dt = Time::deltaTime();
    fallSpeed_ = grounded_ ? 0.f : fallSpeed_;
    // Gravity is added even when standing, so each move presses down onto the floor. With gravity
    // -10 and a 0.1 s frame, a standing start gives speed -1 and a motion of -0.1.
    fallSpeed_ += Physics::gravity().y * dt;
    Move(Vector3{speed.x * dt, fallSpeed_ * dt, speed.z * dt});
    if (grounded_) fallSpeed_ = 0.f;
    return grounded_;
}

ShapeSpec CharacterController::shapeSpec() const {
    ShapeSpec s;
    s.kind = ShapeSpec::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = 1;
    return s;
}

ColliderShape CharacterController::worldShape() const {
    // Unit scale and identity rotation keep the capsule upright and unscaled; center is added
    // along world axes.
    return ColliderShape::Make(shapeSpec(), Vec3::one, transform().position() + center, Identity());
}

void CharacterController::Reflect(Visitor& v) {
    Collider::Reflect(v);
    v.Field("radius", radius);
    v.Field("height", height);
    v.Field("slopeLimit", slopeLimit);
    v.Field("stepOffset", stepOffset);
}

} // namespace engine
