#pragma once
// Graphics: immediate drawing commands, forwarded to the current engine's render backend.
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace engine {

class Graphics {
public:
    // Draws `source` over the whole of `destination` (the screen when null) through `material`
    // (a plain copy when null), with one shader pass or all of them (pass -1).
    static void Blit(const Texture& source, RenderTexture* destination,
                     const Material* material = nullptr, int pass = -1);
};

} // namespace engine
