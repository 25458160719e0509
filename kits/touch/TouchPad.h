#pragma once
// TouchPad: a screen area that turns the speed of a drag into axis deflection (swiping to look
// or steer). A finger that goes down in the area is the pad's until it is lifted; each frame
// its motion since the previous frame, in pixels per second of unscaled time, divided by
// `fullSpeed`, is the deflection (clamped to -1..1). A finger resting on the pad reads 0.
//
// The area: the object's RectTransform when it has one, otherwise the normalised screen
// rectangle from `areaMin` to `areaMax` ((0, 0) bottom-left, (1, 1) top-right; the default is
// the whole screen).
#include "kits/touch/AxisControl.h"

namespace touchkit {

class TouchPad : public AxisControl {
public:
    // ---- Settings ----
    float fullSpeed = 600.f;           // drag speed in pixels per second that reads as 1
    engine::Vector2 areaMin{0.f, 0.f}; // normalised screen rectangle, without a RectTransform
    engine::Vector2 areaMax{1.f, 1.f};
    bool invertVertical = false;

    void Reflect(engine::Visitor& v) override;

protected:
    void Poll(VirtualInputService& input) override;
    int touchPriority() const override { return 2; }

private:
    bool Contains(engine::Vector2 screenPoint) const;
};

} // namespace touchkit
