/*
 * Trigger callbacks either pick the weapon up at once or enrol the pickup with the player in
 * reach, and PickUp is the one path that hands the weapon to an inventory. inReach_ remembers the
 * enrolled player, so that leaving the trigger, being disabled or being picked up can each
 * withdraw the pickup. pickedUp_ is set once and not cleared here, so a pickup that is switched on
 * again gives nothing more.
 */
#include "kits/shooter/WeaponPickup.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/Visitor.h"
#include "kits/shooter/Inventory.h"
#include "kits/shooter/Player.h"

namespace shooter {

void WeaponPickup::Reflect(engine::Visitor& v) {
    v.Field("weapon", weapon);
    v.Field("grenade", grenade);
    v.Field("autoPickUp", autoPickUp);
    v.Field("selectOnPickUp", selectOnPickUp);
    v.Field("destroyOnPickUp", destroyOnPickUp);
    v.Field("onPickedUp", onPickedUp);
}

void WeaponPickup::OnTriggerEnter(engine::Collider& other) {
    Player* player = other.GetComponentInParent<Player>();
    if (!player || pickedUp_ || !isActiveAndEnabled()) return;
    if (autoPickUp) {
        PickUp(*player);
        return;
    }
    inReach_ = player;
    player->EnterPickupReach(*this);
}

void WeaponPickup::OnTriggerExit(engine::Collider& other) {
    Player* player = other.GetComponentInParent<Player>();
    if (!player) return;
    player->LeavePickupReach(*this);
    // A second player may walk out while the enrolled one still stands in the trigger, so only a
    // match clears the field.
    if (inReach_ == player) inReach_ = nullptr;
}

void WeaponPickup::OnDisable() {
    if (Player* player = inReach_.get()) player->LeavePickupReach(*this);
    inReach_ = nullptr;
}

bool WeaponPickup::PickUp(Player& player) {
    if (pickedUp_ || !player.inventory) return false;
    // Set before the hook runs, so that a nested PickUp or a trigger entry caused by game code is
    // refused.
    pickedUp_ = true;
    const engine::Ref<WeaponPickup> self(this);
    const engine::Ref<Player> who(&player);
    picking_ = who;
    OnPickupStart();
    // The hook may have destroyed either side at once.
    if (!self) return true;
    picking_ = nullptr;
    // Looked up afresh, since the hook may have replaced or removed the inventory tested on entry.
    Inventory* inventory = who ? who->inventory.get() : nullptr;
    if (!inventory) return true;

    if (grenade) {
        inventory->AddGrenades(weapon);
    } else {
        bool fresh = false;
        const int slot = inventory->AddWeapon(weapon, &fresh);
        if (fresh && selectOnPickUp) inventory->RequestSlot(slot);
    }
    // Withdrawn before the object goes, so OnDisable then finds inReach_ null and has nothing left
    // to withdraw.
    player.LeavePickupReach(*this);
    inReach_ = nullptr;
    onPickedUp.Invoke();
    if (destroyOnPickUp)
        engine::Destroy(&gameObject());
    else
        gameObject().SetActive(false);
    return true;
}

} // namespace shooter
