/*
 * Ties the player-side component classes to type names in the registry, and makes a few of their
 * methods available by name as well.
 */
#include "kits/shooter/PlayerComponents.h"

#include "engine/reflect/Registry.h"
#include "kits/shooter/Inventory.h"
#include "kits/shooter/Player.h"
#include "kits/shooter/PlayerCamera.h"
#include "kits/shooter/PlayerInput.h"
#include "kits/shooter/PlayerSaver.h"
#include "kits/shooter/Walker.h"
#include "kits/shooter/WeaponHitProcessor.h"
#include "kits/shooter/WeaponPickup.h"

namespace shooter {

// The strings are separate from the C++ identifiers: a class or method can be renamed in code
// while its string stays, but data that uses a string depends on it. A new player-side component
// needs its own Add here.
void RegisterShooterPlayerComponents(engine::Registry& registry) {
    registry.Add<Player>("Player")
        .Method("StartReload", &Player::StartReload)
        .Method("PressPickUp", &Player::PressPickUp)
        .Method("Revive", &Player::Revive);
    registry.Add<PlayerInput>("PlayerInput");
    registry.Add<Inventory>("Inventory").Method("SwitchToSlot", &Inventory::SwitchToSlot);
    registry.Add<Walker>("Walker");
    registry.Add<PlayerCamera>("PlayerCamera")
        .Method("SetThirdPerson", &PlayerCamera::SetThirdPerson)
        .Method("SetFarClipPlane", &PlayerCamera::SetFarClipPlane);
    registry.Add<WeaponHitProcessor>("WeaponHitProcessor");
    registry.Add<WeaponPickup>("WeaponPickup");
    registry.Add<PlayerSaver>("PlayerSaver");
}

} // namespace shooter
