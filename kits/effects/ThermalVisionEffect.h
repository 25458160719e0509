#pragma once
// ThermalVisionEffect: the thermal-vision filter of a camera. Put it on the camera's object and
// switch it with `enabled`; while enabled, every rendered frame shows its luminance as heat,
// from `coldColor` through purple, red and yellow to `hotColor` (see VisionShaders.h).
#include "engine/math/Math.h"
#include "engine/render/ImageEffect.h"

namespace visionfx {

class ThermalVisionEffect : public engine::ImageEffect {
public:
    ThermalVisionEffect();

    // ---- Settings ----
    engine::Color coldColor{0.f, 0.f, 0.25f, 1.f};
    engine::Color hotColor{1.f, 1.f, 0.9f, 1.f};
    float brightness = 1.2f; // gain of the luminance before the palette
    float noise = 0.04f;     // grain amplitude, 0 for none

    void Reflect(engine::Visitor& v) override;

protected:
    void OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) override;
};

} // namespace visionfx
