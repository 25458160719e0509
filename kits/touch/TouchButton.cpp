/*
 * Only claims and keeps a finger; being pressed is simply holding one. The area is tested just
 * when a touch begins, so a finger that slides off keeps the button pressed until it lifts.
 */
#include "kits/touch/TouchButton.h"

#include "engine/reflect/Visitor.h"
#include "engine/ui/RectTransform.h"

namespace touchkit {

void TouchButton::Reflect(engine::Visitor& v) {
    v.Field("buttonName", buttonName);
    v.Field("key", key);
    v.Field("center", center);
    v.Field("radius", radius);
}

bool TouchButton::Contains(engine::Vector2 p) const {
    if (auto* rect = GetComponent<engine::RectTransform>()) return rect->ContainsPoint(p);
    return engine::Distance(p, center) <= radius;
}

void TouchButton::Poll(VirtualInputService& input) {
    if (!FollowFinger()) GrabTouch(input, [this](engine::Vector2 p) { return Contains(p); });
}

} // namespace touchkit
