#pragma once
// TouchControl: the base of every on-screen control of the virtual input layer (joystick, tilt,
// touch pad, buttons). A control takes part while it is enabled and its object is active: it
// registers with the layer in OnEnable and leaves in OnDisable, so switching a control's object
// off (as a control-mode switch does) removes its input at once.
//
// At the start of every frame, after the engine has taken its input snapshot and before any
// behaviour runs, the layer polls each control once (Poll). A finger that went down on a
// control belongs to it until it is lifted; other controls do not see it. Buttons are polled
// first, then joysticks, then touch pads, so a pad covering the screen never steals a touch
// from a stick or button drawn above it.
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"

namespace touchkit {

class VirtualInputService;

class TouchControl : public engine::Behaviour {
public:
    // ---- State ----
    // A finger is on the control (tilt never holds one).
    bool isHeld() const { return finger_ != kNoFinger; }
    int fingerId() const { return finger_; }

protected:
    static constexpr int kNoFinger = -1;

    void OnEnable() override;
    void OnDisable() override;

    // Reads this frame's touches (or device state) and updates the control's output.
    virtual void Poll(VirtualInputService& input) = 0;
    // Lower polls first (buttons 0, joysticks 1, pads 2).
    virtual int touchPriority() const { return 1; }
    // Called whenever the control lets go of its finger or stops taking part.
    virtual void OnReleased() {}

    // ---- Helpers for Poll ----
    // The held finger's touch this frame, or nullptr after releasing a lifted finger.
    const engine::Touch* FollowFinger();
    // Takes the first touch that went down this frame, is not held by another control and
    // satisfies `inside`; returns it or nullptr.
    template <class Pred> const engine::Touch* GrabTouch(VirtualInputService& input, Pred inside);
    void ReleaseFinger();

private:
    friend class VirtualInputService;
    bool IsFree(VirtualInputService& input, int fingerId) const;
    void Hold(VirtualInputService& input, int fingerId);

    int finger_ = kNoFinger;
};

template <class Pred>
const engine::Touch* TouchControl::GrabTouch(VirtualInputService& input, Pred inside) {
    for (const engine::Touch& t : engine::Input::touches()) {
        if (t.phase != engine::TouchPhase::Began || !IsFree(input, t.fingerId)) continue;
        if (!inside(t.position)) continue;
        Hold(input, t.fingerId);
        return &t;
    }
    return nullptr;
}

} // namespace touchkit
