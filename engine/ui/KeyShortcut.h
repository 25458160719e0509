#pragma once
// KeyShortcut: a key or a named input button that clicks the button on the same object, as the
// menus' back buttons answer Escape and the gamepad's B, and the pause button answers Escape and
// Start. The current EventSystem fires shortcuts once per frame: of the shortcuts whose key or
// button went down, only the top-most (in drawing order) whose button can take input now clicks,
// so one press never closes a menu and opens the one below it at the same time.
#include <string>
#include "engine/core/Behaviour.h"
#include "engine/input/KeyCode.h"

namespace engine {

class Button;

class KeyShortcut : public Behaviour {
public:
    // ---- Settings ----
    std::string inputButton;     // a named button of the input settings ("Cancel"); empty: none
    KeyCode key = KeyCode::None; // a key; None: none

    void Reflect(Visitor& v) override;

    // Whether its key or button went down this frame.
    bool Pressed() const;
    // The button it clicks, when that can take input now.
    Button* UsableButton() const;
};

} // namespace engine
