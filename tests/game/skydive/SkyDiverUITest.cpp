// SkyDiverUI: which controls each diver state shows, the steering choice and the slider.
#include "game/skydive/SkyDiverUI.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"

using engine::GameObject;
using SkyDiver::InputType;
using States = SkyDiver::SkyDiver::States;

namespace {

// A diver that waits (no sequence runs) and a controls set: three steering controls, the two
// buttons and the slider, all shown at first.
struct ControlsRig {
    // As a member it is built before the constructor body makes its first GameObject, and each rig
    // gets an engine of its own.
    engine::Engine engine;
    SkyDiver::SkyDiver* diver = nullptr;
    SkyDiver::SkyDiverUI* ui = nullptr;
    std::array<GameObject*, 3> steering{};
    GameObject *jump = nullptr, *parachute = nullptr, *sliderObject = nullptr;
    engine::Slider* slider = nullptr;

    // Builds the diver first, then the controls under an inactive root, and only then activates
    // the root and runs one frame. The lists and the slider are therefore complete before the
    // controls component becomes active.
    explicit ControlsRig(bool withSlider = true, float verticalSpeed = 1.4f) {
        // The static _instance outlives a rig, and the tests build many rigs in one process, so it
        // is cleared before the new diver is added.
        SkyDiver::SkyDiver::_instance.Reset();
        diver = GameObject::Create("Diver")->AddComponent<SkyDiver::SkyDiver>();
        diver->currentState = States::Land;
        diver->verticalSpeed = verticalSpeed;
        diver->verticalSpeedMin = -2.f;
        diver->verticalSpeedMax = 8.f;
        GameObject* root = GameObject::Create("Controls", false);
        ui = root->AddComponent<SkyDiver::SkyDiverUI>();
        const char* names[] = {"Joystick", "Tilt", "Touch"};
        for (int i = 0; i < 3; ++i) {
            steering[size_t(i)] = GameObject::Create(names[i]);
            steering[size_t(i)]->transform().SetParent(&root->transform());
            ui->inputControls.push_back(steering[size_t(i)]);
        }
        jump = GameObject::Create("Jump");
        parachute = GameObject::Create("Parachute");
        sliderObject = GameObject::Create("Slider");
        slider = sliderObject->AddComponent<engine::Slider>();
        // The order here differs from the one in Shown(): the slider is first in this list but
        // last in the string.
        ui->uiElements = {sliderObject, jump, parachute};
        if (withSlider) {
            ui->gravitySlider = slider;
            // The listener drops the new value, so OnSliderValueChange has to find it by itself.
            // It also captures this, so a rig must stay where it was built while the slider can
            // still fire.
            slider->onValueChanged.AddListener([this](float) { ui->OnSliderValueChange(); });
        }
        root->SetActive(true);
        engine.Step();
    }
    // Gives one digit per control, in the order of the list below, '1' for shown. It reads each
    // object's own flag, so the state of a parent does not change the result.
    std::string Shown() const {
        std::string s;
        for (GameObject* go :
             {steering[0], steering[1], steering[2], jump, parachute, sliderObject})
            s += go->activeSelf() ? '1' : '0';
        return s;
    }
};

} // namespace

TEST(SkyDiverUI, EachStateShowsItsControls) {
    struct Case {
        States state;
        InputType inputType;
        const char* shown; // joystick, tilt, touch, jump, parachute, slider
    };
    // Each row starts from a new rig with everything shown, so a '1' can mean "switched on" as
    // well as "left alone". The rows with "111111" show only that the state hides nothing.
    const Case cases[] = {
        {States::GetHeli, InputType::Joystick, "000111"},
        {States::Hang, InputType::Joystick, "111111"},
        {States::Parachute, InputType::Joystick, "100111"},
        {States::Parachute, InputType::Tilt, "010111"}, // only the chosen one, joystick off
        {States::Land, InputType::Joystick, "111000"},
        {States::Idle, InputType::Joystick, "111111"},
        {States::OnHeli, InputType::Joystick, "111111"},
        {States::Jump, InputType::Joystick, "111111"},
        {States::FreeFall, InputType::Joystick, "111111"},
        {States::ParachuteControl, InputType::Joystick, "111111"},
    };
    for (const Case& c : cases) {
        ControlsRig rig;
        rig.ui->inputType = c.inputType;
        rig.ui->ChangeUI(c.state);
        EXPECT_EQ(rig.Shown(), c.shown) << "state " << int(c.state);
    }
    // Two states in a row on one rig show what Hang switches on. Land leaves "111000", and Hang
    // then gives "111100", so it restores the jump button but not the parachute button or the
    // slider. From a new rig, Hang alone could not show this.
    ControlsRig rig;
    rig.ui->ChangeUI(States::Land);
    rig.ui->ChangeUI(States::Hang);
    EXPECT_EQ(rig.Shown(), "111100"); // the jump button comes back alone
}

TEST(SkyDiverUI, ControlsLinkThemselvesIntoTheDiver) {
    ControlsRig rig;
    // The rig never sets uiController; the link has to be there after the single frame that the
    // constructor runs.
    EXPECT_EQ(rig.diver->uiController.get(), rig.ui);
}

TEST(SkyDiverUI, ChoosingASteeringControlShowsOnlyThatOne) {
    ControlsRig rig;
    // The index is both the position in inputControls and the InputType: 2 is the third control
    // and Touch.
    rig.ui->ChangeInputControls(2);
    EXPECT_EQ(rig.ui->inputType, InputType::Touch);
    EXPECT_EQ(rig.Shown().substr(0, 3), "001");
    // Hidden or missing entries are passed over.
    rig.ui->inputControls.insert(rig.ui->inputControls.begin(), nullptr);
    // The list is now null, joystick, tilt, touch, with only touch still shown. The call has to
    // get past the null and the two hidden controls to reach the last one, taking "001" to "000".
    rig.ui->DeactiveInputsControl();
    EXPECT_EQ(rig.Shown().substr(0, 3), "000");
}

TEST(SkyDiverUI, SliderTakesTheDiverRangeAndSetsTheDescentAtOnce) {
    ControlsRig rig;
    EXPECT_EQ(rig.slider->minValue, -2.f);
    EXPECT_EQ(rig.slider->maxValue, 8.f);
    // The slider starts from the diver's configured speed instead of overwriting it. 1.4 fits only
    // the diver's range, as an unlinked slider keeps a maximum of 1.
    EXPECT_FLOAT_EQ(rig.slider->value(), 1.4f);
    rig.slider->SetValue(-1.5f); // before any canopy: the diver's push changes at once
    EXPECT_FLOAT_EQ(rig.diver->verticalSpeed, -1.5f);
    // 20 lies above the maximum of 8, so the diver ends at 8.
    rig.slider->SetValue(20.f);
    EXPECT_FLOAT_EQ(rig.diver->verticalSpeed, 8.f);
    rig.ui->OnSliderHandleClick();
    EXPECT_TRUE(rig.engine.log().Contains("i am here"));
}

TEST(SkyDiverUI, WithoutASliderTheConfiguredDescentStays) {
    // 2.5 differs from the rig's default of 1.4, so the check cannot pass on the default. The
    // slider object still exists and is listed in uiElements, but gravitySlider is unset and no
    // listener is attached.
    ControlsRig rig(false, 2.5f);
    EXPECT_FLOAT_EQ(rig.diver->verticalSpeed, 2.5f);
    EXPECT_EQ(rig.slider->maxValue, 1.f); // the widget is not the controls' slider
}
