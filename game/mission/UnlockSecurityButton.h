#pragma once
// UnlockSecurityButton: the on-screen hold-to-unlock button of the security machines. It sits
// on the mission manager's unlock button (`btn_UnlockSecurity`), which the manager shows while
// the player stands at a machine.
//
// Every frame in which `isPressed` is set it makes the manager take one step of hacking.
// Pressing and releasing reach it as SetPressed and SetIsPressed(false): from scene listeners
// bound to the button's pointer-down and pointer-up, or from a touchkit::TouchButton on the same
// object, which it follows by itself (a finger coming down presses, lifting it releases). The
// manager releases it when the bar is full; hiding the button releases it too, so the next
// machine never starts hacking without a new press.
#include "engine/core/Behaviour.h"

class UnlockSecurityButton : public engine::Behaviour {
public:
    // ---- Run-time state ----
    bool isPressed = false;

    void Reflect(engine::Visitor& v) override;

    // ---- Press and release ----
    // Pressed: holding starts and the current machine's sound comes on.
    void SetPressed();
    void SetIsPressed(bool val);
    // One step of hacking at the current machine.
    void StartUnLocking();

protected:
    void Update() override;
    void OnDisable() override;

private:
    bool touchHeld_ = false; // the TouchButton on this object was held last frame
};
