/*
 * Builds sprites and converts their pixel rectangle to world units and texture coordinates.
 */
#include "engine/render/Sprite.h"

namespace engine {

std::unique_ptr<Sprite> Sprite::Create(Ref<Texture2D> texture, const Rect& rect, Vector2 pivot,
                                       float pixelsPerUnit) {
    auto sprite = std::make_unique<Sprite>();
    sprite->texture = texture;
    sprite->rect = rect;
    sprite->pivot = pivot;
    // Zero, negative or NaN becomes 100, as size() divides by it.
    sprite->pixelsPerUnit = pixelsPerUnit > 0.f ? pixelsPerUnit : 100.f;
    return sprite;
}

std::unique_ptr<Sprite> Sprite::Create(Ref<Texture2D> texture) {
    Rect whole;
    if (Texture2D* t = texture.get())
        whole = {0.f, 0.f, static_cast<float>(t->width()), static_cast<float>(t->height())};
    return Create(texture, whole);
}

// A 200 x 100 rect at 100 pixels per unit is 2 x 1.
Vector2 Sprite::size() const {
    return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit};
}

// For a 256 x 128 texture, the rect (64, 0, 64, 64) gives (0.25, 0, 0.25, 0.5).
Rect Sprite::uvRect() const {
    Texture2D* t = texture.get();
    if (!t || t->width() == 0 || t->height() == 0) return {};
    const float w = static_cast<float>(t->width());
    const float h = static_cast<float>(t->height());
    return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

} // namespace engine
