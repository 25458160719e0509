#include "engine/ui/Image.h"

#include <cmath>
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::isnan(amount) ? 0.f : Clamp01(amount);
}

void Image::SetNativeSize() {
    const Sprite* s = sprite.get();
    RectTransform* rt = rectTransform();
    if (!s || !rt) return;
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = s->rect.size();
}

} // namespace engine
