#include "game/mission/UnlockSecurityButton.h"
#include "engine/reflect/Visitor.h"
#include "kits/touch/TouchButton.h"
#include "game/mission/myGameManager.h"

void UnlockSecurityButton::Reflect(engine::Visitor& v) {
    v.Field("isPressed", isPressed);
}

void UnlockSecurityButton::SetPressed() {
    isPressed = true;
    myGameManager::Instance->PlayUnlockingSound(true);
}

void UnlockSecurityButton::SetIsPressed(bool val) {
    isPressed = val;
}

void UnlockSecurityButton::StartUnLocking() {
    myGameManager::Instance->UpdateUnlockSecurityBar(this);
}

void UnlockSecurityButton::Update() {
    // A finger on the touch button presses and lifting it releases, as pointer-down and
    // pointer-up listeners would.
    if (const auto* touch = GetComponent<touchkit::TouchButton>()) {
        const bool held = touch->isPressed();
        if (held && !touchHeld_)
            SetPressed();
        else if (!held && touchHeld_)
            SetIsPressed(false);
        touchHeld_ = held;
    }
    if (!isPressed) return;
    try {
        StartUnLocking();
    } catch (...) {
        // A step that fails (a prerequisite number outside the objective list) lets go of the
        // button: one logged error per press, not one per held frame.
        isPressed = false;
        throw;
    }
}

void UnlockSecurityButton::OnDisable() {
    // A hidden button is no longer held: the next machine waits for a new press.
    isPressed = false;
    touchHeld_ = false;
}
