/*
 * Runs the player as one frame step: Update gathers input, lets the game's hook act, checks for
 * death, then feeds the input to looking, walking, weapons and pickups before clearing the
 * presses. HandleWeapons decides when to fire, Shoot spends a bullet and hands what the aim ray
 * met to the hit processor, and the Reload coroutine fills the magazine after a wait. Pickups
 * report themselves in and out of a list, whose nearest entry drives both the pick-up press and
 * the button. Death stops the driving but not the input reading or the button upkeep.
 */
#include "kits/shooter/Player.h"

#include <algorithm>
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Visitor.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "kits/shooter/Inventory.h"
#include "kits/shooter/PlayerCamera.h"
#include "kits/shooter/PlayerInput.h"
#include "kits/shooter/Walker.h"
#include "kits/shooter/WeaponHitProcessor.h"
#include "kits/shooter/WeaponPickup.h"

namespace shooter {

using engine::Vector3;

namespace {
constexpr int kMaxShotsPerFrame = 8; // a very short fire interval still fires a bounded burst
}

// Death, reload, cooldown and shot-count state is left out, so it is not part of the reflected
// data.
void Player::Reflect(engine::Visitor& v) {
    v.Field("hitPoints", hitPoints);
    v.Field("maxHitPoints", maxHitPoints);
    v.Field("hungerPoints", hungerPoints);
    v.Field("thirstPoints", thirstPoints);
    v.Field("invulnerable", invulnerable);
    v.Field("rayMask", rayMask);
    v.Field("autoReload", autoReload);
    v.Field("pickUpButton", pickUpButton);
    v.Field("input", input);
    v.Field("inventory", inventory);
    v.Field("walker", walker);
    v.Field("playerCamera", playerCamera);
    v.Field("hitProcessor", hitProcessor);
    v.Field("onDeath", onDeath);
    v.Field("onShot", onShot);
}

// ---- Life cycle ----------------------------------------------------------------------------

void Player::Awake() {
    if (!input) input = GetComponent<PlayerInput>();
    if (!input) input = gameObject().AddComponent<PlayerInput>();
    if (!inventory) inventory = GetComponentInChildren<Inventory>(true);
    if (!inventory) inventory = gameObject().AddComponent<Inventory>();
    // Walker and camera are looked up but not added, so both may stay null and Update tests them
    // before use.
    if (!walker) walker = GetComponent<Walker>();
    if (!playerCamera) playerCamera = GetComponentInChildren<PlayerCamera>(true);
    if (!hitProcessor) hitProcessor = GetComponent<WeaponHitProcessor>();
    if (!hitProcessor) hitProcessor = gameObject().AddComponent<WeaponHitProcessor>();
    dead_ = false;
    OnFirstActive();
}

void Player::Update() {
    PlayerInput* in = input.get();
    if (in && in->readDevice) in->ReadDevice();
    BindPickUpButton();
    OnBeforeUpdate();
    if (!dead_ && hitPoints <= 0.f) Die(); // hit points set to 0 by other code count too

    if (!dead_ && in) {
        const float dt = engine::Time::deltaTime();
        if (PlayerCamera* cam = playerCamera.get()) cam->Look(in->look);
        if (Walker* w = walker.get()) w->Step(in->move, in->sprintHeld, in->jumpPressed, dt);
        HandleWeapons(*in);
        if (in->pickUpPressed)
            if (WeaponPickup* pickup = pickupInReach()) pickup->PickUp(*this);
    }
    UpdatePickUpButton();
    // Runs for a dead player too, so a jump or reload pressed while dead does not go off after a
    // Revive.
    if (in) in->ConsumePresses();
}

void Player::OnDisable() {
    CancelReload();
    // Trigger exits do not come for a player switched off: it enters afresh when back.
    pickupsInReach_.clear();
    if (pickUpButton && pickUpButton->activeSelf()) pickUpButton->SetActive(false);
}

void Player::OnDestroy() {
    // The button may outlive the player, and its listener is bound to `this`.
    if (engine::Button* b = boundButton_.get())
        b->onClick.RemoveListener(this, &Player::PressPickUp);
}

// ---- Damage --------------------------------------------------------------------------------

void Player::ApplyDamage(const DamageInfo& info) {
    // Written as !(amount > 0) so that NaN is rejected along with zero and negative amounts; a
    // negative amount therefore cannot heal.
    if (dead_ || invulnerable || !(info.amount > 0.f)) return;
    hitPoints = std::max(hitPoints - info.amount, 0.f);
    if (hitPoints <= 0.f) Die();
}

// `hp` is taken as given, without a cap at maxHitPoints.
void Player::Revive(float hp) {
    hitPoints = hp;
    dead_ = false; // at 0 or less the next frame dies again, with onDeath
}

// `dead_` is set before onDeath runs, so a listener that deals more damage cannot cause a second
// death. The held trigger is cleared here because ConsumePresses resets presses, not held
// controls.
void Player::Die() {
    if (dead_) return;
    dead_ = true;
    hitPoints = std::min(hitPoints, 0.f);
    if (PlayerInput* in = input.get()) in->fireHeld = false;
    CancelReload();
    onDeath.Invoke();
}

// ---- Aiming --------------------------------------------------------------------------------

Vector3 Player::AimOrigin() const {
    if (const engine::Camera* cam = engine::Camera::main()) return cam->transform().position();
    if (const PlayerCamera* pc = playerCamera.get()) return pc->transform().position();
    return transform().position();
}

// Tries the same sources in the same order as AimOrigin, so that the ray's start and direction
// belong to one object.
Vector3 Player::AimDirection() const {
    if (const engine::Camera* cam = engine::Camera::main()) return cam->transform().forward();
    if (const PlayerCamera* pc = playerCamera.get()) return pc->transform().forward();
    return transform().forward();
}

// Tries the single nearest-hit ray first and gathers the full list of hits only when that one met
// the player's own body. On a false return `hit` may still hold the player's own collider, so
// callers must go by the result.
bool Player::RaycastAim(engine::RaycastHit& hit, float range) const {
    const Vector3 origin = AimOrigin(), direction = AimDirection();
    constexpr auto kTriggers = engine::QueryTriggerInteraction::Ignore;
    if (!engine::Physics::Raycast(origin, direction, range, rayMask, hit, kTriggers)) return false;
    const auto isOwn = [this](const engine::RaycastHit& h) {
        return h.collider && h.collider->transform().IsChildOf(transform());
    };
    if (!isOwn(hit)) return true;
    // Seen from behind (third person) the ray crosses the player's own body: look past it.
    for (const engine::RaycastHit& h :
         engine::Physics::RaycastAll(origin, direction, range, rayMask, kTriggers))
        if (!isOwn(h)) {
            hit = h;
            return true;
        }
    return false;
}

// ---- Weapons -------------------------------------------------------------------------------

void Player::HandleWeapons(PlayerInput& in) {
    Inventory* inv = inventory.get();
    if (!inv) return;
    // -1 means that no slot was pressed; asking for the slot already in hand is dropped.
    if (in.slotPressed >= 0 && in.slotPressed != inv->currentSlot) inv->RequestSlot(in.slotPressed);
    if (in.grenadePressed) inv->RequestSlot(inv->currentSlot, true, true);
    // Switching weapons ends a reload under way.
    if (reloading_ && (inv->isSwitching() || inv->currentSlot != reloadSlot_)) CancelReload();

    // While firing, the cooldown may go below zero, and that debt is paid in shots, which keeps
    // the rate independent of the frame rate. With an interval of 0.1 and a frame of 0.25 s, 0
    // becomes -0.25, then three shots raise it to -0.15, -0.05 and 0.05, where the loop stops.
    shotCooldown_ -= engine::Time::deltaTime();
    const Weapon* weapon = inv->currentWeapon();
    const bool firing = in.fireHeld && weapon && inv->isReady() && !reloading_;
    // Without this floor, time spent idle or reloading would pile up as debt and come out as a
    // burst at the next trigger pull.
    if (!firing) shotCooldown_ = std::max(shotCooldown_, 0.f);
    if (!weapon || !inv->isReady()) return;

    if (in.reloadPressed) StartReload();
    if (!firing || reloading_) return;
    // An interval of 0 adds nothing to the cooldown, so the shot limit is then what ends the loop.
    for (int n = 0; n < kMaxShotsPerFrame && shotCooldown_ <= 0.f; ++n) {
        weapon = inv->currentWeapon(); // the hit processing may have changed the inventory
        if (!weapon || !inv->isReady() || dead_) return;
        if (weapon->bulletsInMagazine <= 0) {
            if (autoReload) StartReload();
            return;
        }
        Shoot();
        // Emptying the magazine reloads at once.
        if (const Weapon* w = inv->currentWeapon(); autoReload && w && w->bulletsInMagazine <= 0) {
            StartReload();
            return;
        }
    }
}

// The caller must have checked that there is a current weapon with a bullet in it; nothing is
// tested here. The interval is added to the cooldown, not assigned, to keep the remainder of the
// frame. `range` is copied before onShot because a listener may change the inventory, after which
// `weapon` is no longer used.
void Player::Shoot() {
    Weapon& weapon = *inventory->currentWeapon();
    --weapon.bulletsInMagazine;
    shotCooldown_ += std::max(weapon.fireInterval, 0.f);
    ++shotsFired_;
    DamageInfo damage;
    damage.amount = weapon.damage;
    damage.direction = AimDirection();
    damage.source = DamageSource::Bullet;
    damage.byPlayer = true;
    damage.attacker = &gameObject();
    const float range = weapon.range;
    onShot.Invoke();

    engine::RaycastHit hit;
    if (RaycastAim(hit, range)) processor().ProcessHit(hit, damage);
}

// Can also be called from outside the frame step, so it repeats the checks for death, readiness
// and a reload under way. The slot is remembered so that a later weapon change can be told apart.
void Player::StartReload() {
    Inventory* inv = inventory.get();
    const Weapon* weapon = inv ? inv->currentWeapon() : nullptr;
    if (reloading_ || dead_ || !weapon || !inv->isReady() || !weapon->CanReload()) return;
    reloading_ = true;
    reloadSlot_ = inv->currentSlot;
    StartCoroutine("Reload", Reload(weapon->reloadTime));
}

engine::Routine Player::Reload(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    // Cleared before the slot check, so that an early exit does not leave the player stuck in
    // reloading. The bullets move only after the wait, so a cancelled reload changes no
    // ammunition.
    reloading_ = false;
    Inventory* inv = inventory.get();
    if (!inv || inv->currentSlot != reloadSlot_) co_return;
    if (Weapon* weapon = inv->currentWeapon()) weapon->Reload();
}

void Player::CancelReload() {
    if (!reloading_) return;
    reloading_ = false;
    // The name must match the one given to StartCoroutine. A stopped coroutine does not reach its
    // own reset of `reloading_`, hence the reset above.
    StopCoroutine("Reload");
}

WeaponHitProcessor& Player::processor() {
    if (!hitProcessor) hitProcessor = gameObject().AddComponent<WeaponHitProcessor>();
    return *hitProcessor;
}

// ---- Pickups -------------------------------------------------------------------------------

void Player::EnterPickupReach(WeaponPickup& pickup) {
    // One entry per pickup, however often its entry is reported.
    for (const auto& p : pickupsInReach_)
        if (p.get() == &pickup) return;
    pickupsInReach_.emplace_back(&pickup);
}

void Player::LeavePickupReach(WeaponPickup& pickup) {
    std::erase_if(pickupsInReach_, [&](const auto& p) { return p.get() == &pickup || !p; });
}

// Drops destroyed, inactive and taken pickups first, so the loop below can dereference the
// entries. Pickups with `autoPickUp` stay listed but are passed over; at equal distance the one
// listed earlier wins.
WeaponPickup* Player::pickupInReach() {
    std::erase_if(pickupsInReach_,
                  [](const auto& p) { return !p || !p->isActiveAndEnabled() || p->pickedUp(); });
    WeaponPickup* nearest = nullptr;
    float best = engine::kInfinity;
    const Vector3 here = transform().position();
    for (const auto& p : pickupsInReach_) {
        if (p->autoPickUp) continue;
        const float d = engine::Distance(here, p->transform().position());
        if (d < best) best = d, nearest = p.get();
    }
    return nearest;
}

// Only raises the flag; the pickup itself happens in Update, and a dead player's click is
// discarded there.
void Player::PressPickUp() {
    if (PlayerInput* in = input.get()) in->pickUpPressed = true;
}

void Player::BindPickUpButton() {
    // Compares the object, not its Button, so a game can swap `pickUpButton` at run time, and an
    // object without a Button is not searched again every frame.
    if (pickUpButton == boundButtonObject_) return;
    if (engine::Button* old = boundButton_.get())
        old->onClick.RemoveListener(this, &Player::PressPickUp);
    boundButtonObject_ = pickUpButton;
    boundButton_ = pickUpButton ? pickUpButton->GetComponent<engine::Button>() : nullptr;
    if (engine::Button* b = boundButton_.get()) b->onClick.AddListener(this, &Player::PressPickUp);
}

void Player::UpdatePickUpButton() {
    engine::GameObject* button = pickUpButton.get();
    if (!button) return;
    // Evaluated after the pick-up step, so a pickup just taken no longer keeps the button visible.
    const bool show = !dead_ && isActiveAndEnabled() && pickupInReach() != nullptr;
    if (button->activeSelf() != show) button->SetActive(show);
}

} // namespace shooter
