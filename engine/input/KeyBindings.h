#pragma once
// KeyBindings: the controls a player can change in the options, kept in the preference store and
// applied to the current engine's input settings at once:
//
//   the key of each named button  "Fire1" (mouse 0), "Jump" (space), "Reload" (r),
//                                 "PickUp" (e), "Grenade" (g), "Sprint" (left shift)
//                                 stored as "controls.key.<button>"
//   look sensitivity per device   a factor on the look input of the mouse, the gamepad's right
//                                 stick and the on-screen touch pad (0.1 .. 5, default 1),
//                                 "controls.lookSensitivity.<mouse|gamepad|touch>"
//   inverted look per device      up and down reversed, "controls.invertLook.<device>"
//   on-screen touch controls      shown and taking input (default on), "controls.touchControls"
//
// Stores written before the look settings were split per device keep their meaning: the single
// "controls.lookSensitivity" and "controls.invertLook" still set the mouse and the gamepad until a
// device's own value is stored.
//
// The button's main key is the one that changes; its second key (left ctrl for "Fire1") stays.
// A stored key that is not a key of the game's keyboard or mouse is ignored (the default holds).
#include <string_view>
#include <vector>
#include "engine/input/KeyCode.h"

namespace engine {

enum class LookDevice { Mouse, Gamepad, Touch };

class KeyBindings {
public:
    // ---- Keys of the named buttons ----
    // The buttons that can be bound, in the order the options list them.
    static const std::vector<std::string_view>& buttons();
    static KeyCode DefaultKey(std::string_view button); // KeyCode::None for an unknown button

    static KeyCode Get(std::string_view button);
    // Binds and stores; false (and nothing changes) for an unknown button or a code that is not
    // a key of the keyboard or mouse.
    static bool Set(std::string_view button, KeyCode key);

    // ---- Look settings, one set per device ----
    static float lookSensitivity(LookDevice device);
    static void SetLookSensitivity(LookDevice device, float factor); // clamped to 0.1 .. 5
    static bool invertLook(LookDevice device);
    static void SetInvertLook(LookDevice device, bool invert);

    // ---- On-screen touch controls ----
    static bool touchControls();
    static void SetTouchControls(bool shown);

    // Forgets every stored binding and setting: the defaults apply again.
    static void ResetToDefaults();
    // Applies what is stored to the current engine's input settings (at start-up).
    static void Apply();
};

} // namespace engine
