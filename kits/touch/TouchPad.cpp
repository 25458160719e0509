#include "kits/touch/TouchPad.h"

#include "engine/core/Time.h"
#include "engine/reflect/Visitor.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

namespace touchkit {

void TouchPad::Reflect(engine::Visitor& v) {
    AxisControl::Reflect(v);
    v.Field("fullSpeed", fullSpeed);
    v.Field("areaMin", areaMin);
    v.Field("areaMax", areaMax);
    v.Field("invertVertical", invertVertical);
}

bool TouchPad::Contains(engine::Vector2 p) const {
    if (auto* rect = GetComponent<engine::RectTransform>()) return rect->ContainsPoint(p);
    const engine::Vector2 screen{float(engine::Screen::width()), float(engine::Screen::height())};
    const engine::Vector2 min = areaMin * screen, max = areaMax * screen;
    return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y;
}

void TouchPad::Poll(VirtualInputService& input) {
    const engine::Touch* touch = FollowFinger();
    if (!touch) {
        // A finger that has just gone down has not moved yet: the pad reads 0 this frame.
        GrabTouch(input, [this](engine::Vector2 p) { return Contains(p); });
        SetValue(engine::Vector2{0.f});
        return;
    }
    const float dt = engine::Time::unscaledDeltaTime();
    if (dt <= 0.f || fullSpeed <= 0.f) {
        SetValue(engine::Vector2{0.f});
        return;
    }
    engine::Vector2 v = touch->deltaPosition / (dt * fullSpeed);
    if (invertVertical) v.y = -v.y;
    SetValue(v);
}

} // namespace touchkit
