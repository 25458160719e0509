#pragma once
// FollowCameraRig: a camera rig that glides after a target. Put it on the rig's root object (the
// camera is usually a child). Every frame, after the game's Update (in LateUpdate, so it sees
// where the target ended up), the rig moves a fraction of the remaining way to the target's
// position and turns a fraction of the remaining way to the target's rotation:
//
//   position = Lerp(position, target point, moveSpeed x deltaTime)   (factor clamped to 1)
//   rotation = Slerp(rotation, target rotation, turnSpeed x deltaTime)
//
// that is, exponential smoothing: the speeds are the share of the gap closed per second at
// small steps, so a speed of 1 halves the gap in about 0.7 s, 15 closes nearly all of it within
// a few frames. A move speed of 0 keeps the rig where it is, a turn speed of 0 keeps its
// rotation; a disabled rig, or one without a target, does not move by itself (its transform
// may still be placed, turned and re-parented directly). Time is scaled game time.
//
// The target point is the target's position plus `offset` turned by the target's rotation
// (an offset in the target's own frame, so (0, 2, -5) stays behind and above as it turns).
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace camerarig {

class FollowCameraRig : public engine::Behaviour {
public:
    // ---- Settings ----
    engine::Ref<engine::Transform> target; // followed; none: the rig stays
    float moveSpeed = 3.f;                 // share of the remaining distance per second
    float turnSpeed = 1.f;                 // share of the remaining turn per second
    engine::Vector3 offset{0.f};           // in the target's frame

    // ---- Following ----
    void SetTarget(engine::Transform* newTarget) { target = newTarget; }
    // Where the rig is heading this frame (the target point), or its own position without one.
    engine::Vector3 TargetPoint() const;
    // One step of `deltaTime` seconds; LateUpdate does this every frame while enabled.
    void FollowTarget(float deltaTime);

    void Reflect(engine::Visitor& v) override;

protected:
    void LateUpdate() override;
};

} // namespace camerarig
