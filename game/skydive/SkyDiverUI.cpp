/*
 * Connects the on-screen widgets and the diver in both directions. Awake registers this object
 * with him and Start copies his descent limits and value to the slider. After that, button clicks
 * and slider changes go to the diver, while ChangeUI turns his states into shown or hidden
 * widgets. The button and slider value handlers need a diver in the scene.
 */
#include "game/skydive/SkyDiverUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Visitor.h"
#include "engine/ui/Slider.h"

namespace SkyDiver {

void UIElements::Reflect(engine::Visitor& v) {
    v.Field("updownSlider", updownSlider);
    v.Field("jumpButton", jumpButton);
    v.Field("parachuteButton", parachuteButton);
}

void SkyDiverUI::Awake() {
    if (auto diver = SkyDiver::Instance()) diver->uiController = this;
}

void SkyDiverUI::Start() {
    if (!gravitySlider) return;
    auto diver = SkyDiver::Instance();
    if (!diver) return;
    // The range goes in before the value, so that the value (1.4 within 0 to 6 by default) meets
    // the diver's limits and not the slider's earlier ones.
    gravitySlider->minValue = diver->verticalSpeedMin;
    gravitySlider->maxValue = diver->verticalSpeedMax;
    gravitySlider->SetValue(diver->verticalSpeed);
}

void SkyDiverUI::OnJumpButtonClick() {
    SkyDiver::Instance()->JumpButton();
}

void SkyDiverUI::OnParachuteButtonClick() {
    SkyDiver::Instance()->ParachuteButton();
}

void SkyDiverUI::OnSliderValueChange() {
    SkyDiver::Instance()->verticalSpeed = gravitySlider->value();
}

void SkyDiverUI::OnSliderHandleClick() {
    engine::Debug::Log("i am here");
}

namespace {
// An empty reference is skipped, so a scene may leave a widget out.
void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}
} // namespace

void SkyDiverUI::ChangeUI(SkyDiver::States current) {
    using S = SkyDiver::States;
    switch (current) {
    case S::GetHeli:
        DeactiveInputsControl();
        break;
    case S::Hang:
        Show(uiElements.jumpButton, true);
        break;
    case S::Parachute:
        Show(uiElements.updownSlider, true);
        ChangeInputControls(int(inputType));
        break;
    case S::Land:
        Show(uiElements.updownSlider, false);
        Show(uiElements.jumpButton, false);
        Show(uiElements.parachuteButton, false);
        break;
    default:
        break;
    }
}

// Hiding the controls first leaves just the chosen one switched on. Index must lie within
// inputControls, as at() throws otherwise; 1 stores Tilt and shows the second entry.
void SkyDiverUI::ChangeInputControls(int Index) {
    inputType = InputType(Index);
    DeactiveInputsControl();
    inputControls.at(size_t(Index))->SetActive(true);
}

void SkyDiverUI::DeactiveInputsControl() {
    for (const auto& control : inputControls)
        if (control && control->activeInHierarchy()) control->SetActive(false);
}

void SkyDiverUI::Reflect(engine::Visitor& v) {
    v.Field("inputType", inputType);
    v.Field("inputControls", inputControls);
    v.Field("uiElements", uiElements);
    v.Field("gravitySlider", gravitySlider);
}

} // namespace SkyDiver
