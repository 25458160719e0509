#pragma once
// GameplayMenuController: the gameplay options panel. Three sliders bound to stored values:
// brightness and contrast ("_BrightnessValue", "_ContrastValue", default 1) go to the camera's
// brightness effect, the sound volume ("_SoundsValue", default 1) to every sound of the sound
// player. At start each slider gets its stored value and its setter runs once, so the stored
// values are applied (and written back unchanged).
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class ImageEffect;
class Slider;
} // namespace engine

namespace menukit {

class GameplayMenuController : public engine::Behaviour {
public:
    // The stored slider values (floats, default 1).
    static constexpr const char* kBrightnessKey = "_BrightnessValue";
    static constexpr const char* kContrastKey = "_ContrastValue";
    static constexpr const char* kSoundsKey = "_SoundsValue";

    // ---- Scene settings ----
    // The camera's brightness and contrast effect (an effect implementing
    // BrightnessContrastControl).
    engine::Ref<engine::ImageEffect> _BrightnessEffect;
    engine::Ref<engine::Slider> BrightnessSlider;
    engine::Ref<engine::Slider> ContrastSlider;
    engine::Ref<engine::Slider> SoundSlider;

    // ---- Start-up ----
    void GetBrightness();
    void GetContrast();
    void GetSounds();

    // ---- Slider changes ----
    void SetBrightness();
    void SetContrast();
    // Without a sound player nothing happens (and nothing is stored).
    void SetSounds();

    void Reflect(engine::Visitor& v) override;

protected:
    void Start() override;
};

} // namespace menukit
