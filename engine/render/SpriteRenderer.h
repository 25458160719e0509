#pragma once
// SpriteRenderer: draws a sprite as a quad in the world, tinted by `color`.
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    Ref<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;

    void Reflect(Visitor& v) override;
};

} // namespace engine
