#pragma once
// PlayerInput: the controls the player component reads each frame. By default the player fills
// it from the keyboard and mouse (engine::Input) at the start of its frame; the autoplay bot and
// tests either send keys through engine::InputDevice or switch `readDevice` off and set the
// fields themselves.
//
// Held controls (axes, fireHeld, sprintHeld) keep their value until changed. Presses (jump,
// reload, pick-up, grenade, slot) are one-shot: the player consumes them at the end of its frame.
#include "engine/core/Behaviour.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Math.h"

namespace shooter {

class PlayerInput : public engine::Behaviour {
public:
    // ---- Scene settings ----
    // Overwrite the fields from engine::Input every frame: the named buttons "Sprint", "Reload",
    // "PickUp", "Grenade", "Jump" and "Fire1", whose keys the player can rebind (KeyBindings).
    bool readDevice = true;

    // ---- Held controls ----
    engine::Vector2 move{0.f, 0.f}; // x strafe right, y forward; -1..1
    engine::Vector2 look{0.f, 0.f}; // look delta this frame: x turns right, y looks up
    bool fireHeld = false; // the trigger is held (the game's auto-shoot sets and clears it)
    bool sprintHeld = false;

    // ---- Presses (consumed by the player each frame) ----
    bool jumpPressed = false;
    bool reloadPressed = false;
    bool pickUpPressed = false;
    bool grenadePressed = false; // throw a grenade with the off hand
    int slotPressed = -1;        // a weapon slot asked for with the number keys, -1 for none

    void Reflect(engine::Visitor& v) override;

    // Called by the player at the start of its frame when `readDevice` is set: held controls
    // take the device's state, presses made on the device are added to those already set.
    void ReadDevice();
    // Called by the player at the end of its frame.
    void ConsumePresses();
};

} // namespace shooter
