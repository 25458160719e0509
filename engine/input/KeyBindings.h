#pragma once
// KeyBindings: the controls a player can change in the options, kept in the preference store and
// applied to the current engine's input settings at once:
//
//   the key of each named button  "Fire1" (mouse 0), "Jump" (space), "Reload" (r),
//                                 "PickUp" (e), "Grenade" (g), "Sprint" (left shift)
//                                 stored as "controls.key.<button>"
//   look sensitivity              a factor on "Mouse X" and "Mouse Y" for mouse and gamepad
//                                 (0.1 .. 5, default 1), "controls.lookSensitivity"
//   inverted look                 "Mouse Y" reversed, "controls.invertLook"
//
// The button's main key is the one that changes; its second key (left ctrl for "Fire1") stays.
// A stored key that is not a key of the game's keyboard or mouse is ignored (the default holds).
#include <string_view>
#include <vector>
#include "engine/input/KeyCode.h"

namespace engine {

class KeyBindings {
public:
    // The buttons that can be bound, in the order the options list them.
    static const std::vector<std::string_view>& buttons();
    static KeyCode DefaultKey(std::string_view button); // KeyCode::None for an unknown button

    static KeyCode Get(std::string_view button);
    // Binds and stores; false (and nothing changes) for an unknown button or KeyCode::None.
    static bool Set(std::string_view button, KeyCode key);

    static float lookSensitivity();
    static void SetLookSensitivity(float factor); // clamped to 0.1 .. 5
    static bool invertLook();
    static void SetInvertLook(bool invert);

    // Forgets every stored binding and setting: the defaults apply again.
    static void ResetToDefaults();
    // Applies what is stored to the current engine's input settings (at start-up).
    static void Apply();
};

} // namespace engine
