/*
 * Turns a held finger's position into a stick offset in pixels and then into an axis deflection.
 * Poll first follows the finger already held and looks for a new one only when there is none;
 * either way MoveTo recomputes everything from the current centre, so nothing accumulates between
 * frames. A lifted finger reaches OnReleased through FollowFinger, which recentres both the value
 * and the knob.
 */
#include "kits/touch/Joystick.h"

#include <algorithm>
#include "engine/reflect/Visitor.h"
#include "engine/ui/RectTransform.h"

namespace touchkit {

void Joystick::Reflect(engine::Visitor& v) {
    AxisControl::Reflect(v);
    v.Field("movementRange", movementRange);
    v.Field("deadZone", deadZone);
    v.Field("axesToUse", axesToUse);
    v.Field("center", center);
    v.Field("handle", handle);
}

engine::Vector2 Joystick::screenCenter() const {
    if (auto* rect = GetComponent<engine::RectTransform>()) {
        engine::Vector3 corners[4];
        rect->GetWorldCorners(corners);
        const engine::Vector3 mid = (corners[0] + corners[2]) * 0.5f;
        return {mid.x, mid.y};
    }
    return center;
}

bool Joystick::Grabs(engine::Vector2 screenPoint) const {
    if (auto* rect = GetComponent<engine::RectTransform>()) return rect->ContainsPoint(screenPoint);
    return engine::Distance(screenPoint, center) <= movementRange;
}

void Joystick::Poll(VirtualInputService& input) {
    const engine::Touch* touch = FollowFinger();
    if (!touch) touch = GrabTouch(input, [this](engine::Vector2 p) { return Grabs(p); });
    if (touch) MoveTo(touch->position);
}

void Joystick::MoveTo(engine::Vector2 screenPoint) {
    engine::Vector2 d = screenPoint - screenCenter();
    // The unused axis is dropped before the length is measured, so sideways drift uses up none of
    // the range: a drag of (60, 80) with OnlyHorizontal has length 60, not 100.
    if (axesToUse == AxisOption::OnlyHorizontal) d.y = 0.f;
    if (axesToUse == AxisOption::OnlyVertical) d.x = 0.f;
    // Keeps the divisions below defined when movementRange is zero or negative.
    const float range = std::max(movementRange, 1e-3f);
    float length = engine::Distance(d, engine::Vector2{0.f});
    if (length > range) {
        d *= range / length;
        length = range;
    }
    offset_ = d;

    const float amount = length / range;
    const float dead = engine::Clamp01(deadZone);
    engine::Vector2 value{0.f};
    // With range 100 and dead zone 0.1, an offset of 55 pixels gives (0.55 - 0.1) / 0.9 = 0.5. The
    // tests on length and dead prevent division by zero; a dead zone of 1 always reads 0.
    if (length > 0.f && amount > dead && dead < 1.f)
        value = d / length * ((amount - dead) / (1.f - dead));
    SetValue(value);
    if (handle) handle->SetLocalPosition({offset_.x, offset_.y, 0.f});
}

void Joystick::OnReleased() {
    AxisControl::OnReleased();
    offset_ = engine::Vector2{0.f};
    if (handle) handle->SetLocalPosition(engine::Vec3::zero);
}

} // namespace touchkit
