#pragma once
// Walker: moves the player through the CharacterController on its object: walking and sprinting
// relative to where the player faces, gravity, jumping, and the sprint stamina the HUD shows.
// Stamina drains while sprinting and recovers otherwise; once spent, sprinting waits until it has
// recovered to `minStaminaToSprint`.
//
// The player component steps it once per frame (Step); it has no frame work of its own.
#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {
class CharacterController;
}

namespace shooter {

class Walker : public engine::Behaviour {
public:
    // ---- Scene settings ----
    float walkSpeed = 4.f; // units per second
    float sprintSpeed = 7.f;
    float jumpSpeed = 5.f;    // upward speed at take-off
    float gravityScale = 1.f; // times Physics::gravity()
    float maxSprintStamina = 5.f;
    float staminaDrainRate = 1.f;     // per second of sprinting
    float staminaRecoveryRate = 0.5f; // per second otherwise
    float minStaminaToSprint = 1.f;   // needed to sprint again once spent

    // ---- Run-time state ----
    float sprintStamina = 5.f; // remaining; the HUD shows sprintStamina / maxSprintStamina

    void Reflect(engine::Visitor& v) override;

    // ---- Moving (once per frame, from the player) ----
    // `move`: x strafe, y forward, -1..1 (longer inputs are shortened to 1).
    void Step(engine::Vector2 move, bool sprint, bool jump, float dt);
    // Drops the vertical speed (after the player is placed somewhere new).
    void ResetMotion() { verticalSpeed_ = 0.f; }

    bool isSprinting() const { return sprinting_; }
    bool isGrounded() const;
    float verticalSpeed() const { return verticalSpeed_; }
    engine::CharacterController* controller() const;

private:
    void UpdateStamina(bool wantsSprint, float dt);

    float verticalSpeed_ = 0.f;
    bool sprinting_ = false;
    bool exhausted_ = false;
};

} // namespace shooter
