/*
 * Turns one frame's input into a single CharacterController move. Step settles stamina first,
 * since that decides the speed, then builds the horizontal velocity, updates the vertical speed
 * and moves. The collision flags of that move correct the vertical speed kept for the next step.
 */
#include "kits/shooter/Walker.h"

#include <algorithm>
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Visitor.h"

namespace shooter {

using engine::Vector3;

namespace {
constexpr float kGroundStick = 1.f; // downward speed kept on the ground so slopes hold the feet
}

void Walker::Reflect(engine::Visitor& v) {
    v.Field("walkSpeed", walkSpeed);
    v.Field("sprintSpeed", sprintSpeed);
    v.Field("jumpSpeed", jumpSpeed);
    v.Field("gravityScale", gravityScale);
    v.Field("maxSprintStamina", maxSprintStamina);
    v.Field("staminaDrainRate", staminaDrainRate);
    v.Field("staminaRecoveryRate", staminaRecoveryRate);
    v.Field("minStaminaToSprint", minStaminaToSprint);
    v.Field("sprintStamina", sprintStamina);
}

engine::CharacterController* Walker::controller() const {
    return GetComponent<engine::CharacterController>();
}

bool Walker::isGrounded() const {
    const auto* cc = controller();
    return cc && cc->isGrounded();
}

void Walker::Step(engine::Vector2 move, bool sprint, bool jump, float dt) {
    engine::CharacterController* cc = controller();
    // Stamina stands still too while there is no active controller.
    if (!cc || !cc->isActiveAndEnabled()) return;
    // Input (1, 1) has length 1.41 and becomes about (0.71, 0.71), so diagonals are no faster;
    // shorter input still walks slower.
    if (const float len = engine::Magnitude(Vector3{move.x, move.y, 0.f}); len > 1.f) move /= len;

    UpdateStamina(sprint && move.y > 0.1f, dt);
    const float speed = sprinting_ ? sprintSpeed : walkSpeed;

    // Along the ground, relative to where the player faces.
    const engine::Transform& t = transform();
    const engine::Quaternion turn = t.rotation();
    const Vector3 facing = turn * engine::Vec3::forward, side = turn * engine::Vec3::right;
    // Flattened and normalized again so that a tilted facing does not shorten the step.
    const Vector3 forward = engine::Normalize(Vector3{facing.x, 0.f, facing.z});
    const Vector3 right = engine::Normalize(Vector3{side.x, 0.f, side.z});
    const Vector3 horizontal = (right * move.x + forward * move.y) * speed;

    if (cc->isGrounded()) {
        if (verticalSpeed_ < 0.f) verticalSpeed_ = -kGroundStick;
        if (jump) verticalSpeed_ = jumpSpeed;
    }
    verticalSpeed_ += engine::Physics::gravity().y * gravityScale * dt;

    const engine::CollisionFlags hit =
        cc->Move((horizontal + Vector3{0.f, verticalSpeed_, 0.f}) * dt);
    if (engine::Any(hit & engine::CollisionFlags::Below) && verticalSpeed_ < 0.f)
        verticalSpeed_ = -kGroundStick;
    // Without this the player would stay pressed to the ceiling until gravity had used up the jump
    // speed.
    if (engine::Any(hit & engine::CollisionFlags::Above) && verticalSpeed_ > 0.f)
        verticalSpeed_ = 0.f;
}

void Walker::UpdateStamina(bool wantsSprint, float dt) {
    // Keeps sprinting from flickering at zero: with the defaults, spent stamina needs 1 / 0.5 = 2
    // seconds to allow it again.
    if (exhausted_ && sprintStamina >= minStaminaToSprint) exhausted_ = false;
    sprinting_ = wantsSprint && !exhausted_ && sprintStamina > 0.f;
    if (sprinting_) {
        sprintStamina = std::max(sprintStamina - staminaDrainRate * dt, 0.f);
        if (sprintStamina <= 0.f) exhausted_ = true;
    } else {
        sprintStamina = std::min(sprintStamina + staminaRecoveryRate * dt, maxSprintStamina);
    }
}

} // namespace shooter
