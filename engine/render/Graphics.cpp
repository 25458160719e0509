/*
 * Hands a blit, arguments unchanged, to the backend of whichever render world is current at the
 * call.
 */
#include "engine/render/Graphics.h"

#include "engine/render/RenderBackend.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void Graphics::Blit(const Texture& source, RenderTexture* destination, const Material* material,
                    int pass) {
    RenderWorld::Current().backend().Blit(source, destination, material, pass);
}

} // namespace engine
