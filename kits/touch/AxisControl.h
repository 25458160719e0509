#pragma once
// AxisControl: a control that deflects two named virtual axes, "Horizontal" and "Vertical" by
// default (the joystick, the tilt control and the touch pad). Its output is a deflection of
// -1..1 per axis; the layer reads it as the axes' raw value and smooths it for GetAxis. Several
// active controls may feed the same axis: the axis reads the largest deflection.
#include <string>
#include "kits/touch/TouchControl.h"

namespace touchkit {

class AxisControl : public TouchControl {
public:
    // ---- Settings ----
    std::string horizontalAxisName = "Horizontal"; // empty: feeds no horizontal axis
    std::string verticalAxisName = "Vertical";     // empty: feeds no vertical axis

    // ---- State ----
    // The current deflection, x for the horizontal axis and y for the vertical, each -1..1.
    engine::Vector2 value() const { return value_; }

    void Reflect(engine::Visitor& v) override;

protected:
    void SetValue(engine::Vector2 value);
    void OnReleased() override { value_ = engine::Vector2{0.f}; }

private:
    engine::Vector2 value_{0.f};
};

} // namespace touchkit
