/*
 * Works out a point relative to the target and takes the rig part of the way there each
 * LateUpdate. FollowTarget receives the time step as a parameter, so a caller can also advance the
 * rig by a step of its own.
 */
#include "kits/camera/FollowCameraRig.h"

#include "engine/core/Time.h"
#include "engine/reflect/Visitor.h"

namespace camerarig {

void FollowCameraRig::Reflect(engine::Visitor& v) {
    v.Field("target", target);
    v.Field("moveSpeed", moveSpeed);
    v.Field("turnSpeed", turnSpeed);
    v.Field("offset", offset);
}

engine::Vector3 FollowCameraRig::TargetPoint() const {
    engine::Transform* t = target.get();
    if (!t) return transform().position();
    // For an unrotated target at (10, 0, 0) and offset (0, 2, -5) this gives (10, 2, -5).
    return t->position() + engine::Rotate(t->rotation(), offset);
}

void FollowCameraRig::FollowTarget(float deltaTime) {
    engine::Transform* t = target.get();
    if (!t || deltaTime <= 0.f) return;
    engine::Transform& self = transform();
    if (moveSpeed > 0.f)
        self.SetPosition(engine::Lerp(self.position(), TargetPoint(), moveSpeed * deltaTime));
    // The rig takes on the target's own rotation and does not aim at the target, so offset has no
    // effect on the turn.
    if (turnSpeed > 0.f)
        self.SetRotation(engine::Slerp(self.rotation(), t->rotation(), turnSpeed * deltaTime));
}

void FollowCameraRig::LateUpdate() {
    FollowTarget(engine::Time::deltaTime());
}

} // namespace camerarig
