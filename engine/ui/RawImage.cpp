/*
 * Draw settings for a bare texture, plus sizing to the part shown.
 */
#include "engine/ui/RawImage.h"

#include "engine/reflect/Visitor.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RawImage::SetNativeSize() {
    const Texture* t = texture.get();
    RectTransform* rt = rectTransform();
    if (!t || !rt) return;
    rt->anchorMax = rt->anchorMin;
    // A 512 x 256 texture with a uvRect 0.5 wide and 1 high gives 256 x 256.
    rt->sizeDelta = {float(t->width()) * uvRect.width, float(t->height()) * uvRect.height};
}

void RawImage::Reflect(Visitor& v) {
    Graphic::Reflect(v);
    v.Field("texture", texture);
    v.Field("uvRect", uvRect);
}

} // namespace engine
