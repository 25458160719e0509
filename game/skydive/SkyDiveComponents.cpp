/*
 * Describes the sky-dive types to the reflection registry. The enums come first, each as a list of
 * names with explicit numbers, followed by the components with the methods that can be called by
 * name. A method left out of these chains is not callable by name, even if it is public in its
 * class.
 */
#include "game/skydive/SkyDiveComponents.h"

#include "engine/reflect/Registry.h"
#include "game/skydive/GroundTarget.h"
#include "game/skydive/SkyDiver.h"
#include "game/skydive/SkyDiverHelicopter.h"
#include "game/skydive/SkyDiverUI.h"

void RegisterSkyDiveComponents(engine::Registry& registry) {
    using namespace SkyDiver;
    // The full ::SkyDiver::SkyDiver is needed because the using directive makes plain SkyDiver
    // ambiguous between the namespace and the class.
    registry.Enum<::SkyDiver::SkyDiver::States>({{"Idle", 0},
                                                 {"GetHeli", 1},
                                                 {"OnHeli", 2},
                                                 {"Hang", 3},
                                                 {"Jump", 4},
                                                 {"FreeFall", 5},
                                                 {"Parachute", 6},
                                                 {"ParachuteControl", 7},
                                                 {"Land", 8}},
                                                "SkyDiver.States");
    registry.Enum<GamePlayType>({{"GetHelicopterAndDive", 0}, {"OnlyDive", 1}}, "GamePlayType");
    // These numbers are separate from the diver's states: Jump is 3 here and 4 there.
    registry.Enum<SkyDiverHelicopter::States>({{"Idle", 0}, {"Fly", 1}, {"Target", 2}, {"Jump", 3}},
                                              "SkyDiverHelicopter.States");
    registry.Enum<InputType>({{"Joystick", 0}, {"Tilt", 1}, {"Touch", 2}}, "InputType");

    registry.Add<::SkyDiver::SkyDiver>("SkyDiver")
        .Method("JumpButton", &::SkyDiver::SkyDiver::JumpButton)
        .Method("ParachuteButton", &::SkyDiver::SkyDiver::ParachuteButton)
        .Method("ReadyForJump", &::SkyDiver::SkyDiver::ReadyForJump)
        .Method("FlayerEffect", &::SkyDiver::SkyDiver::FlayerEffect)
        .Method("ShakeCamera", &::SkyDiver::SkyDiver::ShakeCamera);
    // WingsRotation goes through a lambda so that it is registered with exactly one bool argument.
    registry.Add<SkyDiverHelicopter>("SkyDiverHelicopter")
        .Method("Fly", &SkyDiverHelicopter::Fly)
        .Method("OpenDoor", &SkyDiverHelicopter::OpenDoor)
        .Method("WingsRotation", [](SkyDiverHelicopter& h, bool on) { h.WingsRotation(on); });
    registry.Add<SkyDiverUI>("SkyDiverUI")
        .Method("OnJumpButtonClick", &SkyDiverUI::OnJumpButtonClick)
        .Method("OnParachuteButtonClick", &SkyDiverUI::OnParachuteButtonClick)
        .Method("OnSliderValueChange", &SkyDiverUI::OnSliderValueChange)
        .Method("OnSliderHandleClick", &SkyDiverUI::OnSliderHandleClick)
        .Method("ChangeInputControls", &SkyDiverUI::ChangeInputControls)
        .Method("DeactiveInputsControl", &SkyDiverUI::DeactiveInputsControl);
    // Only the type is registered, since nothing calls a method on it by name.
    registry.Add<GroundTarget>("GroundTarget");
}
