/*
 * Manages a control's membership in the input layer and its claim on one finger, stored in
 * finger_. Subclasses call FollowFinger first in Poll and GrabTouch only if it returns nullptr,
 * since a grab overwrites the held id.
 */
#include "kits/touch/TouchControl.h"

#include "kits/touch/VirtualInputService.h"

namespace touchkit {

void TouchControl::OnEnable() {
    VirtualInputService::Current().AddControl(*this);
}

void TouchControl::OnDisable() {
    ReleaseFinger();
    // Runs even when no finger was held, so that tilt, which never holds one, also resets its
    // output.
    OnReleased();
    if (auto* engine = engine::Engine::TryCurrent())
        if (auto* input = engine->FindService<VirtualInputService>()) input->RemoveControl(*this);
}

const engine::Touch* TouchControl::FollowFinger() {
    if (finger_ == kNoFinger) return nullptr;
    for (const engine::Touch& t : engine::Input::touches()) {
        if (t.fingerId != finger_) continue;
        if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) break;
        return &t;
    }
    // Reached when the touch ended, was cancelled or is absent from this frame's list, so a missed
    // end cannot leave the control held.
    ReleaseFinger();
    OnReleased();
    return nullptr;
}

void TouchControl::ReleaseFinger() {
    finger_ = kNoFinger;
}

bool TouchControl::IsFree(VirtualInputService& input, int fingerId) const {
    return !input.IsHeldByOther(fingerId, *this);
}

void TouchControl::Hold(VirtualInputService&, int fingerId) {
    finger_ = fingerId;
}

} // namespace touchkit
