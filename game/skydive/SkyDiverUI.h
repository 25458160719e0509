#pragma once
// SkyDiverUI: the on-screen controls of the sky-diving sequence: the jump button, the parachute
// button, the up/down slider for the descent push under the canopy, and one of three steering
// controls (joystick, tilt, touch pad) that feed the axes "Horizontal" and "Vertical". It shows
// and hides them by the diver's state (ChangeUI) and forwards the buttons and the slider to the
// diver. What the code never shows (the parachute button) the scene wires on the buttons.
//
// Sections: records · scene settings · widget handlers · visibility.
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/skydive/SkyDiver.h"

namespace engine {
class Slider;
}

namespace SkyDiver {

// The index of the control's object in `inputControls`.
enum class InputType : int32_t { Joystick = 0, Tilt = 1, Touch = 2 };

struct UIElements {
    engine::Ref<engine::GameObject> updownSlider; // the slider's object
    engine::Ref<engine::GameObject> jumpButton;
    engine::Ref<engine::GameObject> parachuteButton;
    void Reflect(engine::Visitor& v);
};

class SkyDiverUI : public engine::Behaviour {
public:
    // ---- Scene settings ----
    InputType inputType = InputType::Joystick; // the steering control shown under the canopy
    std::vector<engine::Ref<engine::GameObject>> inputControls; // joystick, tilt, touch
    UIElements uiElements;
    engine::Ref<engine::Slider> gravitySlider; // optional

    void Reflect(engine::Visitor& v) override;

    // ---- Widget handlers (bound in the scene) ----
    void OnJumpButtonClick();
    void OnParachuteButtonClick();
    void OnSliderValueChange(); // the diver's verticalSpeed = the slider's value
    void OnSliderHandleClick();

    // ---- Visibility ----
    // Adapts the controls to a diver state: GetHeli hides the steering controls, Hang shows the
    // jump button, Parachute shows the slider and the chosen steering control, Land hides the
    // slider and both buttons; other states change nothing.
    void ChangeUI(SkyDiver::States current);
    // Makes `Index` the steering control and shows only that one.
    void ChangeInputControls(int Index);
    // Hides every steering control that is shown.
    void DeactiveInputsControl();

protected:
    void Awake() override;
    void Start() override;
};

} // namespace SkyDiver
