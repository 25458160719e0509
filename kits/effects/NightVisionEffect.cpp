/*
 * Copies the filter's settings into its material and draws the camera image through it on each
 * OnRenderImage call. The constructor picks the shader by name, and the uniforms set here are the
 * ones that shader's source reads.
 */
#include "kits/effects/NightVisionEffect.h"

#include <string>
#include "engine/core/Time.h"
#include "engine/reflect/Visitor.h"
#include "engine/render/Graphics.h"
#include "kits/effects/VisionShaders.h"

namespace visionfx {

NightVisionEffect::NightVisionEffect() : ImageEffect(std::string(kNightVisionShader)) {}

void NightVisionEffect::Reflect(engine::Visitor& v) {
    v.Field("tint", tint);
    v.Field("brightness", brightness);
    v.Field("noise", noise);
}

void NightVisionEffect::OnRenderImage(engine::RenderTexture& source,
                                      engine::RenderTexture& destination) {
    engine::Material* m = material();
    m->SetColor("_Tint", tint);
    m->SetFloat("_Brightness", brightness);
    m->SetFloat("_Noise", noise);
    // The remainder keeps the seed a small whole number that a float holds exactly; frame 5000
    // gives 904.
    m->SetFloat("_Seed", float(engine::Time::frameCount() % 4096));
    engine::Graphics::Blit(source, &destination, m);
}

} // namespace visionfx
