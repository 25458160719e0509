#pragma once
// RawImage: a whole texture (a downloaded thumbnail, a video frame) drawn without a sprite.
#include "engine/core/Object.h"
#include "engine/render/Rect.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
public:
    // ---- Settings ----
    Ref<Texture> texture;
    Rect uvRect{0.f, 0.f, 1.f, 1.f}; // part of the texture shown, normalised

    void Reflect(Visitor& v) override;

    // Sizes the RectTransform to the texture's pixel size (no-op without texture or rectangle).
    void SetNativeSize();
};

} // namespace engine
