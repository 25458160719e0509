/*
 * Binds three sliders to stored floats and passes their values to the camera effect and the sound
 * player. Each Get method loads its slider from the store and then calls the matching Set method,
 * which reads the slider back, applies the value and stores it. The setters take no argument, so
 * the slider must hold the wanted value before one is called.
 */
#include "kits/menu/GameplayMenuController.h"

#include "engine/audio/AudioSource.h"
#include "engine/reflect/Visitor.h"
#include "engine/render/ImageEffect.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Slider.h"
#include "kits/menu/BrightnessContrastControl.h"
#include "kits/menu/SoundPlayer.h"

namespace menukit {

namespace {

BrightnessContrastControl* ControlOf(const engine::Ref<engine::ImageEffect>& effect) {
    // The result is null both for an empty reference and for an effect that does not implement the
    // interface, so callers need only one test.
    return dynamic_cast<BrightnessContrastControl*>(effect.get());
}

// The slider's value; a panel without the slider is a scene fault (the engine reports it).
float ValueOf(const engine::Ref<engine::Slider>& slider) {
    return slider->value();
}

} // namespace

void GameplayMenuController::Reflect(engine::Visitor& v) {
    v.Field("_BrightnessEffect", _BrightnessEffect);
    v.Field("BrightnessSlider", BrightnessSlider);
    v.Field("ContrastSlider", ContrastSlider);
    v.Field("SoundSlider", SoundSlider);
}

void GameplayMenuController::Start() {
    GetBrightness();
    GetContrast();
    GetSounds();
}

void GameplayMenuController::GetBrightness() {
    // The setter is called explicitly on the next line; a notifying change could run a connected
    // handler as well.
    BrightnessSlider->SetValueWithoutNotify(engine::PlayerPrefs::GetFloat(kBrightnessKey, 1.f));
    SetBrightness();
}

void GameplayMenuController::GetContrast() {
    ContrastSlider->SetValueWithoutNotify(engine::PlayerPrefs::GetFloat(kContrastKey, 1.f));
    SetContrast();
}

void GameplayMenuController::GetSounds() {
    SoundSlider->SetValueWithoutNotify(engine::PlayerPrefs::GetFloat(kSoundsKey, 1.f));
    SetSounds();
}

void GameplayMenuController::SetBrightness() {
    const float value = ValueOf(BrightnessSlider);
    // Only the effect call depends on the effect being there; the value is stored either way.
    if (BrightnessContrastControl* effect = ControlOf(_BrightnessEffect))
        effect->SetBrightness(value);
    engine::PlayerPrefs::SetFloat(kBrightnessKey, value);
}

void GameplayMenuController::SetContrast() {
    const float value = ValueOf(ContrastSlider);
    if (BrightnessContrastControl* effect = ControlOf(_BrightnessEffect))
        effect->SetContrast(value);
    engine::PlayerPrefs::SetFloat(kContrastKey, value);
}

void GameplayMenuController::SetSounds() {
    SoundPlayer* sounds = SoundPlayer::Instance.get();
    if (!sounds) return;
    const float value = ValueOf(SoundSlider);
    // An entry may have no audio source, so the level goes into the entry itself and, where a
    // source exists, into that too.
    for (Sound& sound : sounds->sounds) {
        sound.volume = value;
        if (engine::AudioSource* source = sound.source.get()) source->volume = value;
    }
    sounds->newSoundVolume = value; // sounds first played later take the same level
    engine::PlayerPrefs::SetFloat(kSoundsKey, value);
}

} // namespace menukit
