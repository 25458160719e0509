#pragma once
// Player: the first-person player character. Hit points and the other stats the HUD and the
// save state read, death, and the per-frame driving of the kit's parts on the player object:
// input (PlayerInput), looking (PlayerCamera on the camera child), moving (Walker), weapons
// (Inventory) with firing and reloading, and weapon pickups in reach with the pick-up button.
//
// Each frame, in this order: the input is read from the device (when PlayerInput::readDevice),
// OnBeforeUpdate() runs (the game's hook), then, while alive: look, move, weapon switching,
// reloading, firing, picking up; then the pick-up button is shown or hidden and the input's
// presses are consumed.
//
// A shot: one ray from the main camera (or the player's camera when there is no main camera)
// along its forward direction, the weapon's range long (1000 by default), against `rayMask`,
// ignoring triggers; the hit goes through the WeaponHitProcessor.
//
// Games derive from Player to add to it through the two hooks below.
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/physics/Physics.h"
#include "kits/shooter/Damage.h"

namespace engine {
class Button;
}

namespace shooter {

class Inventory;
class PlayerCamera;
class PlayerInput;
class Walker;
struct Weapon;
class WeaponHitProcessor;
class WeaponPickup;

class Player : public engine::Behaviour, public Damageable {
public:
    static constexpr float kAimRange = 1000.f;

    // ---- Scene settings ----
    float hitPoints = 100.f;
    float maxHitPoints = 100.f;
    float hungerPoints = 100.f;
    float thirstPoints = 100.f;
    bool invulnerable = false;                           // damage is ignored
    int rayMask = engine::Physics::DefaultRaycastLayers; // layers shots and the aim ray meet
    bool autoReload = true;                              // firing an empty magazine reloads
    engine::Ref<engine::GameObject> pickUpButton; // shown while a pickup is in reach; its Button
                                                  // (if it has one) presses pick-up when clicked
    // The parts it drives; found on the player object (the camera among its children) when not
    // set. A missing PlayerInput, Inventory or WeaponHitProcessor is added.
    engine::Ref<PlayerInput> input;
    engine::Ref<Inventory> inventory;
    engine::Ref<Walker> walker;
    engine::Ref<PlayerCamera> playerCamera;
    engine::Ref<WeaponHitProcessor> hitProcessor;

    // ---- Events ----
    engine::Event<> onDeath; // once, when the hit points reach 0
    engine::Event<> onShot;  // every shot fired

    void Reflect(engine::Visitor& v) override;

    // ---- Damage ----
    void ApplyDamage(const DamageInfo& info) override;
    bool IsDead() const override { return dead_; }
    // Back to life with `hp` hit points (a loaded game, a restart).
    void Revive(float hp);

    // ---- Aiming ----
    engine::Vector3 AimOrigin() const;
    engine::Vector3 AimDirection() const; // unit length
    // The aim ray against `rayMask`, triggers and the player's own colliders ignored.
    bool RaycastAim(engine::RaycastHit& hit, float range = kAimRange) const;

    // ---- Weapons ----
    bool isReloading() const { return reloading_; }
    void StartReload(); // the current weapon, if it can reload and nothing is under way
    int shotsFired() const { return shotsFired_; }

    // ---- Pickups (WeaponPickup calls these from its trigger) ----
    void EnterPickupReach(WeaponPickup& pickup);
    void LeavePickupReach(WeaponPickup& pickup);
    // The nearest pickup in reach that waits for the pick-up press, or null.
    WeaponPickup* pickupInReach();
    void PressPickUp(); // the pick-up button's click; same as PlayerInput::pickUpPressed

protected:
    // ---- Hooks for games ----
    // Once, when the player is first active, after the kit's own set-up.
    virtual void OnFirstActive() {}
    // Every frame, before the kit's per-frame work (after the device input was read).
    virtual void OnBeforeUpdate() {}

    void Awake() final;
    void Update() final;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Die();
    void HandleWeapons(PlayerInput& in);
    void Shoot();
    void CancelReload();
    engine::Routine Reload(float seconds);
    void BindPickUpButton();
    void UpdatePickUpButton();
    WeaponHitProcessor& processor();

    std::vector<engine::Ref<WeaponPickup>> pickupsInReach_;
    engine::Ref<engine::GameObject> boundButtonObject_;
    engine::Ref<engine::Button> boundButton_;
    float shotCooldown_ = 0.f;
    int shotsFired_ = 0;
    int reloadSlot_ = -1;
    bool reloading_ = false;
    bool dead_ = false;
};

} // namespace shooter
