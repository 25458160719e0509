#pragma once
// NightVisionEffect: the night-vision filter of a camera. Put it on the camera's object and
// switch it with `enabled`; while enabled, every rendered frame turns into amplified light in
// shades of `tint`, with film grain (see VisionShaders.h for the exact pixel rule).
#include "engine/math/Math.h"
#include "engine/render/ImageEffect.h"

namespace visionfx {

class NightVisionEffect : public engine::ImageEffect {
public:
    NightVisionEffect();

    // ---- Settings ----
    engine::Color tint{0.1f, 1.f, 0.25f, 1.f}; // colour of full brightness
    float brightness = 2.f;                    // light amplification of the luminance
    float noise = 0.08f;                       // grain amplitude, 0 for none

    void Reflect(engine::Visitor& v) override;

protected:
    void OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) override;
};

} // namespace visionfx
