#pragma once
// BrightnessContrastControl: what the gameplay options need of a camera's brightness and
// contrast effect. The game's effect (an engine::ImageEffect) implements it; the options panel
// holds the effect as an ImageEffect and reaches these two setters through this interface.
namespace menukit {

class BrightnessContrastControl {
public:
    virtual ~BrightnessContrastControl() = default;
    virtual void SetBrightness(float value) = 0;
    virtual void SetContrast(float value) = 0;
};

} // namespace menukit
