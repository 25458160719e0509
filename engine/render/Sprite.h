#pragma once
// Sprite: a rectangle of a texture shown by UI images and 2D renderers. An asset like its
// texture ("sprites/machine"); it refers to the texture weakly, so a sprite whose texture is gone
// draws nothing rather than crashing.
#include <memory>
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/render/Rect.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Sprite : public Object {
public:
    // ---- Creation ----
    // `rect` in texture pixels from the bottom-left corner; `pivot` normalised within the rect
    // ((0.5, 0.5) is the centre). Register the result with Resources::Add to keep it.
    // A null texture is allowed (the sprite draws nothing).
    static std::unique_ptr<Sprite> Create(Ref<Texture2D> texture, const Rect& rect,
                                          Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.f);
    // The whole texture with a centred pivot.
    static std::unique_ptr<Sprite> Create(Ref<Texture2D> texture);

    // ---- Reading ----
    Ref<Texture2D> texture;
    Rect rect;                 // pixels of the texture
    Vector2 pivot{0.5f, 0.5f}; // normalised within rect
    float pixelsPerUnit = 100.f;
    // Widths of the edges that a sliced UI image keeps unscaled, in texture pixels: left, bottom,
    // right, top (x, y, z, w).
    Vector4 border{0.f, 0.f, 0.f, 0.f};

    // Size in world units (rect size / pixelsPerUnit).
    Vector2 size() const;
    // rect in normalised texture coordinates (0..1); zero when the texture is gone or empty.
    Rect uvRect() const;
};

} // namespace engine
