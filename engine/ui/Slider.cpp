/*
 * Turns taps, drags and directional moves into a value and shows it through the anchors of the
 * fill and handle. Input passes through SetValue into Set, which clamps, stores, moves the
 * rectangles and then notifies, so a listener already sees the new state. Reflect is the
 * exception: it reaches the stored value directly, without an event, and the rectangles catch up
 * in OnEnable.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Visitor.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Slider::ClampValue(float v) const {
    // The limits may be given in either order; std::clamp needs the lower one first.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::nearbyint(v); // halves round to even
    return v;
}

void Slider::SetValue(float v) {
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    if (std::isnan(v)) return;
    const float next = ClampValue(v);
    // Compares with the clamped reading, not the raw field. If 5 is stored and the range is now 0
    // to 1, setting 1 replaces the 5 without an event, because readers already saw 1.
    if (next == value()) {
        value_ = next;
        return;
    }
    value_ = next;
    UpdateVisuals();
    if (notify)
        Engine::Current().Guarded(this, "onValueChanged", [&] { onValueChanged.Invoke(next); });
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero.
    if (minValue == maxValue) return 0.f;
    return InverseLerp(minValue, maxValue, value());
}

void Slider::SetNormalizedValue(float t) {
    // Also works for a reversed range: from 10 to 0, a fraction of 0.25 gives 7.5.
    SetValue(LerpUnclamped(minValue, maxValue, Clamp01(t)));
}

bool Slider::OnPointerClick(Vector2 p) {
    if (!CanReceiveInput()) return false;
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return false;
    Vector3 c[4];
    rt->GetWorldCorners(c);
    const bool vertical =
        direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    // Project onto the slider's own axis from the minimum edge (left or bottom).
    const Vector3 origin = c[0], axisEnd = vertical ? c[1] : c[3];
    const Vector2 axis(axisEnd.x - origin.x, axisEnd.y - origin.y);
    const float len2 = axis.x * axis.x + axis.y * axis.y;
    // A slider scaled to nothing along its axis has no direction to project on.
    if (len2 <= 0.f) return false;
    // The dot product over the squared length gives the fraction along the axis, even when
    // rotated. With the origin at x 100 and an axis of (200, 0), a tap at x 150 gives 50 * 200 /
    // 40000 = 0.25, or 0.75 once reversed.
    float t = ((p.x - origin.x) * axis.x + (p.y - origin.y) * axis.y) / len2;
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1.f - t;
    SetNormalizedValue(t);
    return true;
}

bool Slider::OnMove(Vector2 d) {
    if (!CanReceiveInput()) return false;
    const bool vertical =
        direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const float along = vertical ? d.y : d.x;
    if (along == 0.f) return false;
    const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const float step = wholeNumbers ? 1.f : (maxValue - minValue) * 0.1f;
    // Pressing right on a RightToLeft slider steps down. The move counts as used even at the end
    // of the range, so the selection stays.
    SetValue(value() + ((along > 0.f) != reverse ? step : -step));
    return true;
}

void Slider::UpdateVisuals() {
    const bool vertical =
        direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = vertical ? 1 : 0;
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        Vector2 lo = fill->anchorMin, hi = fill->anchorMax;
        // Only the slider's axis changes; the cross-axis anchors are kept. At 0.25 the fill spans
        // 0 to 0.25, or 0.75 to 1 when reversed.
        lo[axis] = reverse ? 1.f - n : 0.f;
        hi[axis] = reverse ? 1.f : n;
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 lo = handle->anchorMin, hi = handle->anchorMax;
        lo[axis] = hi[axis] = reverse ? 1.f - n : n;
        handle->SetAnchors(lo, hi);
    }
}

void Slider::Reflect(Visitor& v) {
    Selectable::Reflect(v);
    v.Field("minValue", minValue);
    v.Field("maxValue", maxValue);
    v.Field("wholeNumbers", wholeNumbers);
    v.Field("direction", direction);
    v.Field("fillRect", fillRect);
    v.Field("handleRect", handleRect);
    v.Field("onValueChanged", onValueChanged);
    // The stored value as it stands (a scene may set it before its range); value() clamps it.
    v.Field("value", value_);
}

} // namespace engine
