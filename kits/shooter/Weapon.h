#pragma once
// Weapon: what the inventory keeps per gun (or per grenade kind): its magazine, its reserve
// ammunition, how it shoots and whether the player owns it. Plain data, listed in scene files as
// a record of the inventory or of a weapon pickup.
#include <string>
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace engine {
class Visitor;
}

namespace shooter {

struct Weapon {
    // ---- Scene settings ----
    std::string name;           // "m1911", "ak47", ... (pickups match inventory entries by it)
    int magazineSize = 30;      // bullets per magazine
    int bulletsInMagazine = 30; // left in the magazine now
    int ammunition = 90;        // reserve outside the magazine (grenades: how many are carried)
    float damage = 20.f;        // per shot
    float range = 1000.f;       // length of a shot's ray
    float fireInterval = 0.1f;  // seconds between two shots, scaled time
    float reloadTime = 1.5f;    // seconds a reload takes, scaled time
    engine::Ref<engine::Sprite> picture; // shown by the HUD while this weapon is held
    bool owned = false;

    void Reflect(engine::Visitor& v);

    // ---- Ammunition ----
    // A reload would move something: the magazine is not full and the reserve is not empty.
    bool CanReload() const;
    // Moves reserve ammunition into the magazine up to its size; returns the bullets moved.
    int Reload();
    // Adds a pickup's ammunition (its magazine and its reserve) to the reserve.
    void AddAmmunition(const Weapon& from);
};

} // namespace shooter
