#pragma once
// TouchButton: an on-screen button held by a finger. While held it holds the virtual button
// `buttonName` and the virtual key `key` (either may be left unset), so GetButtonDown("Jump")
// or GetKeyDown(KeyCode::J) answer for it exactly as for the keyboard.
//
// The area: the object's RectTransform when it has one, otherwise a circle of `radius` pixels
// around `center`.
#include <string>
#include "engine/input/KeyCode.h"
#include "kits/touch/TouchControl.h"

namespace touchkit {

class TouchButton : public TouchControl {
public:
    // ---- Settings ----
    std::string buttonName;                      // virtual button held while pressed
    engine::KeyCode key = engine::KeyCode::None; // virtual key held while pressed
    engine::Vector2 center{1120.f, 160.f};       // screen pixels, without a RectTransform
    float radius = 60.f;

    // ---- State ----
    bool isPressed() const { return isHeld(); }

    void Reflect(engine::Visitor& v) override;

protected:
    void Poll(VirtualInputService& input) override;
    int touchPriority() const override { return 0; }

private:
    bool Contains(engine::Vector2 screenPoint) const;
};

} // namespace touchkit
