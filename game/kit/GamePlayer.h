#pragma once
// GamePlayer: the kit's first-person player with the game's two options.
//
// Double health: when the player is first active and "doubleHealth" reads 1 (the rewarded
// video of the mission intro), the flag is spent (stored 0) and the player starts with 30 extra
// hit points.
//
// Auto-shoot ("isAutoShoot" 1, the HUD's switch): every frame, before the kit's own work, the
// trigger is held exactly while the aim ray (from the main camera along the weapon's look
// direction, 1000 units, the player's ray mask, triggers ignored) first meets an object on the
// enemy layer; it is released in third-person view. With auto-shoot off the fire input stays
// the player's.
//
// The on-screen controls play beside the keyboard, mouse and gamepad: while the player reads its
// device, the touch joystick's "Horizontal" / "Vertical" deflection moves him when it is further
// out than the keys or stick, the touch pad's look input (touchkit::VirtualInput::touchLook)
// adds to the mouse's, and the touch buttons "Fire1" and "Jump" fire and jump.
#include <cstdint>
#include "kits/shooter/Player.h"

class GamePlayer : public shooter::Player {
public:
    static constexpr int kEnemyLayer = 13;
    static constexpr float kAutoShootRange = 1000.f;
    static constexpr float kDoubleHealthBonus = 30.f;

    void Reflect(engine::Visitor& v) override;

protected:
    void OnFirstActive() override;
    void OnBeforeUpdate() override;

private:
    bool autoShoot(); // "isAutoShoot" reads 1, read from the store again only after it changed

    std::uint64_t prefsVersion_ = 0; // no store has version 0
    bool autoShoot_ = false;
};
