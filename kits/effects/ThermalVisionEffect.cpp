/*
 * Feeds the two end colours of the heat palette, together with gain and grain, to its material and
 * draws the camera image through it. The three colours between them are not settings but constants
 * in the shading code.
 */
#include "kits/effects/ThermalVisionEffect.h"

#include <string>
#include "engine/core/Time.h"
#include "engine/reflect/Visitor.h"
#include "engine/render/Graphics.h"
#include "kits/effects/VisionShaders.h"

namespace visionfx {

ThermalVisionEffect::ThermalVisionEffect() : ImageEffect(std::string(kThermalVisionShader)) {}

void ThermalVisionEffect::Reflect(engine::Visitor& v) {
    v.Field("coldColor", coldColor);
    v.Field("hotColor", hotColor);
    v.Field("brightness", brightness);
    v.Field("noise", noise);
}

void ThermalVisionEffect::OnRenderImage(engine::RenderTexture& source,
                                        engine::RenderTexture& destination) {
    engine::Material* m = material();
    m->SetColor("_ColdColor", coldColor);
    m->SetColor("_HotColor", hotColor);
    m->SetFloat("_Brightness", brightness);
    m->SetFloat("_Noise", noise);
    // The seed runs from 0 to 4095 and then repeats, so frames 4096 apart share a grain pattern.
    m->SetFloat("_Seed", float(engine::Time::frameCount() % 4096));
    engine::Graphics::Blit(source, &destination, m);
}

} // namespace visionfx
