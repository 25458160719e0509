#pragma once
// BrightnessEffect: the camera's brightness and contrast filter, driven by the options sliders.
// Put it on the camera's object. Every rendered frame it hands `_Brightness` and `_Contrast` to
// its material (shader kShader) and draws the camera image through it.
//
// The pixel rule, per colour channel c (alpha untouched):
//   out = c * brightness * contrast + 0.5 * (1 - contrast)
// that is, scale by the brightness, then stretch away from mid grey by the contrast. With both
// values 1 the image is left exactly as it is. ShadePixel applies the same on the CPU (software
// drawing, tests); a GPU backend draws kShader computing the same.
#include <string_view>
#include "engine/math/Math.h"
#include "engine/render/ImageEffect.h"
#include "kits/menu/BrightnessContrastControl.h"

class BrightnessEffect : public engine::ImageEffect, public menukit::BrightnessContrastControl {
public:
    static constexpr std::string_view kShader = "Hidden/BrightnessContrast";

    BrightnessEffect();

    // ---- Settings ----
    float _Brightness = 1.f;
    float _Contrast = 1.f;
    // Takes the options' stored brightness and contrast when the camera wakes: the cameras of
    // scenes without the options panel (the missions) show what the player chose in the menu.
    bool restoreStoredValues = false;

    // ---- Scene controls (also the gameplay options' sliders) ----
    void SetBrightness(float value) override;
    void SetContrast(float value) override;

    // ---- The pixel rule ----
    static engine::Color ShadePixel(const engine::Color& source, float brightness, float contrast);

    void Reflect(engine::Visitor& v) override;

protected:
    void Awake() override;
    void OnRenderImage(engine::RenderTexture& source, engine::RenderTexture& destination) override;
};
