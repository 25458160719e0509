/*
 * Applies the active booster pack once, in Awake, by writing straight to the shooter kit's Player
 * on the same object and to the Inventory found among its children.
 */
#include "game/frontend/BoosterGrant.h"

#include <algorithm>
#include <string>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "kits/menu/ConfigStore.h"
#include "kits/shooter/Inventory.h"
#include "kits/shooter/Player.h"
#include "game/frontend/Booster.h"

void BoosterGrant::Reflect(engine::Visitor&) {} // no scene settings

void BoosterGrant::Awake() {
    const menukit::ConfigStore* store = menukit::ConfigStore::Instance.get();
    // No store, no booster switched on or no pack held: the player is left as he is and nothing is
    // logged.
    if (!store || !store->isBoosterActive || !store->activeBooster) return;
    const Booster& pack = *store->activeBooster;
    if (auto* player = GetComponent<shooter::Player>()) player->hitPoints += pack.HealthAmount;
    if (auto* inventory = gameObject().GetComponentInChildren<shooter::Inventory>(true)) {
        for (shooter::Weapon& weapon : inventory->weapons) {
            if (!weapon.owned) continue;
            // With a RiffleAmmo of 25, an owned "m4" holding 60 goes to 85; an owned weapon
            // matching neither test keeps its ammunition.
            if (std::find(kRifles.begin(), kRifles.end(), weapon.name) != kRifles.end())
                weapon.ammunition += pack.RiffleAmmo;
            else if (weapon.name == kPistol)
                weapon.ammunition += pack.PistolAmmo;
        }
    }
    engine::Debug::Log("Booster " + pack.sku + ": +" + std::to_string(pack.HealthAmount) +
                       " health, +" + std::to_string(pack.RiffleAmmo) + " rifle and +" +
                       std::to_string(pack.PistolAmmo) + " pistol ammunition");
}
