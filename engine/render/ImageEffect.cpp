/*
 * Creates an image effect's material on demand and supplies the default step, a blit through that
 * material.
 */
#include "engine/render/ImageEffect.h"

#include "engine/render/Graphics.h"
#include "engine/reflect/Visitor.h"

namespace engine {

ImageEffect::~ImageEffect() {
    ++generation_;
}

void ImageEffect::Reflect(Visitor& v) {
    v.Field("shaderName", shaderName);
}

Material* ImageEffect::material() {
    if (!material_) {
        // Built once: changing shaderName afterwards does not affect the existing material.
        material_ = std::make_unique<Material>(shaderName);
        material_->name = shaderName;
    }
    return material_.get();
}

void ImageEffect::OnRenderImage(RenderTexture& source, RenderTexture& destination) {
    Graphics::Blit(source, &destination, material());
}

} // namespace engine
