/*
 * Lists the sprite's own fields for a Visitor, after those of the Renderer base.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/reflect/Visitor.h"

namespace engine {

void SpriteRenderer::Reflect(Visitor& v) {
    Renderer::Reflect(v);
    v.Field("sprite", sprite);
    v.Field("color", color);
    v.Field("flipX", flipX);
    v.Field("flipY", flipY);
}

} // namespace engine
