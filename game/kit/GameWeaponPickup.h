#pragma once
// GameWeaponPickup: the kit's weapon pickup with the game's objectives. At the start of the
// pick-up, before the weapon is added: an `objective` weapon shows checkpoint `NextIndex`
// (completing its objective), and the sniper rifle (`sniperGun`) switches on the collider of the
// chain's balcony wall, which keeps the player up there until the sniper enemies are down.
#include <cstdint>
#include "kits/shooter/Player.h"
#include "kits/shooter/WeaponPickup.h"

class GameWeaponPickup : public shooter::WeaponPickup {
public:
    bool objective = false;
    bool sniperGun = false;
    int32_t NextIndex = 0; // checkpoint shown when `objective`

    void Reflect(engine::Visitor& v) override;

protected:
    void OnPickupStart() override;
};
