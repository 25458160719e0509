#pragma once
// WeaponPickup: a weapon (or grenades) lying in the world, with a trigger collider on its
// object. While the player is inside the trigger the player's pick-up button shows; the press
// picks it up (or, with `autoPickUp`, walking in does). Picking up gives the weapon to the
// player's inventory (only its ammunition when the weapon is owned already), then switches the
// pickup's object off (or destroys it).
//
// The pick-up handling, in order: OnPickupStart() (the game's hook), the weapon is added, the
// new weapon is drawn (`selectOnPickUp`), the pickup leaves the player's reach, onPickedUp runs,
// the object goes.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "kits/shooter/Weapon.h"

namespace shooter {

class Player;

class WeaponPickup : public engine::Behaviour {
public:
    // ---- Scene settings ----
    Weapon weapon;                // what it gives: name, magazine and reserve, the rest if new
    bool grenade = false;         // grenades for the grenade list instead of a weapon
    bool autoPickUp = false;      // picked up on entering, without the press
    bool selectOnPickUp = true;   // draw the weapon when the player did not own it
    bool destroyOnPickUp = false; // destroy the object instead of switching it off

    // ---- Events ----
    engine::Event<> onPickedUp;

    void Reflect(engine::Visitor& v) override;

    // The pick-up handling; false when already picked up or the player has no inventory.
    bool PickUp(Player& player);
    bool pickedUp() const { return pickedUp_; }
    // The player that picks this up, while the handling runs (for the hook).
    Player* pickingPlayer() const { return picking_.get(); }

protected:
    // The game's hook: at the start of the pick-up handling, before the weapon is added.
    virtual void OnPickupStart() {}

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnDisable() override;

private:
    engine::Ref<Player> inReach_;
    engine::Ref<Player> picking_;
    bool pickedUp_ = false;
};

} // namespace shooter
