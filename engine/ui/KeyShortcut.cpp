/*
 * Answers whether a shortcut went down this frame and which button it may click; the button is
 * looked up on each call.
 */
#include "engine/ui/KeyShortcut.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/reflect/Visitor.h"
#include "engine/ui/Button.h"

namespace engine {

void KeyShortcut::Reflect(Visitor& v) {
    v.Field("inputButton", inputButton);
    v.Field("key", key);
}

bool KeyShortcut::Pressed() const {
    // An unset key or empty name is skipped without asking Input.
    if (key != KeyCode::None && Input::GetKeyDown(key)) return true;
    return !inputButton.empty() && Input::GetButtonDown(inputButton);
}

Button* KeyShortcut::UsableButton() const {
    Button* b = GetComponent<Button>();
    return b && b->CanReceiveInput() ? b : nullptr;
}

} // namespace engine
