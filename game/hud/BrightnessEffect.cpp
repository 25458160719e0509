/*
 * Filters the camera image by brightness and contrast. The setters and Awake just change two
 * fields, which OnRenderImage copies to the material before each draw, so a new slider value shows
 * from the next rendered image.
 */
#include "game/hud/BrightnessEffect.h"

#include <string>
#include "engine/reflect/Visitor.h"
#include "engine/render/Graphics.h"
#include "engine/storage/PlayerPrefs.h"
#include "kits/menu/GameplayMenuController.h"

BrightnessEffect::BrightnessEffect() : ImageEffect(std::string(kShader)) {}

void BrightnessEffect::Awake() {
    // With the flag set, the stored values replace those from the scene; a player who never moved
    // the sliders gets 1 and 1, the neutral setting.
    if (!restoreStoredValues) return;
    using Options = menukit::GameplayMenuController;
    _Brightness = engine::PlayerPrefs::GetFloat(Options::kBrightnessKey, 1.f);
    _Contrast = engine::PlayerPrefs::GetFloat(Options::kContrastKey, 1.f);
}

void BrightnessEffect::SetBrightness(float value) {
    _Brightness = value;
}

void BrightnessEffect::SetContrast(float value) {
    _Contrast = value;
}

engine::Color BrightnessEffect::ShadePixel(const engine::Color& source, float brightness,
                                           float contrast) {
    // Written so that brightness 1 and contrast 1 give back every channel bit for bit.
    const float offset = 0.5f * (1.f - contrast);
    const float gain = brightness * contrast;
    // With brightness 1 and contrast 0.5 the offset is 0.25 and the gain 0.5, so a channel of 0.8
    // becomes 0.65 and one of 0.5 stays put. Nothing is clamped here: 0.8 at brightness 2 and
    // contrast 1 gives 1.6.
    return {source.r * gain + offset, source.g * gain + offset, source.b * gain + offset, source.a};
}

void BrightnessEffect::OnRenderImage(engine::RenderTexture& source,
                                     engine::RenderTexture& destination) {
    engine::Material* m = material();
    m->SetFloat("_Brightness", _Brightness);
    m->SetFloat("_Contrast", _Contrast);
    engine::Graphics::Blit(source, &destination, m);
}

void BrightnessEffect::Reflect(engine::Visitor& v) {
    ImageEffect::Reflect(v);
    v.Field("_Brightness", _Brightness);
    v.Field("_Contrast", _Contrast);
    v.Field("restoreStoredValues", restoreStoredValues);
}
