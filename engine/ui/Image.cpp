/*
 * Bounds the fill amount on every write and sizes an image to its sprite; loading goes through the
 * same setter.
 */
#include "engine/ui/Image.h"

#include <cmath>
#include "engine/reflect/Visitor.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetFillAmount(float amount) {
    // NaN is tested apart because it compares false with both bounds. 150 / 100 is stored as 1.
    fillAmount_ = std::isnan(amount) ? 0.f : Clamp01(amount);
}

void Image::SetNativeSize() {
    const Sprite* s = sprite.get();
    RectTransform* rt = rectTransform();
    if (!s || !rt) return;
    // Equal anchors take nothing from the parent's size, so sizeDelta becomes the whole size.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = s->rect.size();
}

void Image::Reflect(Visitor& v) {
    Graphic::Reflect(v);
    v.Field("sprite", sprite);
    v.Field("type", type);
    v.Field("fillMethod", fillMethod);
    v.Field("fillOrigin", fillOrigin);
    v.Field("fillClockwise", fillClockwise);
    v.Field("preserveAspect", preserveAspect);
    v.Field("fillCenter", fillCenter);
    v.Property(
        "fillAmount", [this] { return fillAmount(); }, [this](float a) { SetFillAmount(a); });
}

} // namespace engine
