/*
 * Registers the kit's concrete components, two callable methods and two enums under their text
 * names. TouchControl and AxisControl are left out because they are abstract: neither implements
 * Poll.
 */
#include "kits/touch/TouchKitComponents.h"

#include "engine/reflect/Registry.h"
#include "kits/touch/ControlSwitch.h"
#include "kits/touch/InputUtility.h"
#include "kits/touch/Joystick.h"
#include "kits/touch/OnScreenControls.h"
#include "kits/touch/TiltControl.h"
#include "kits/touch/TouchButton.h"
#include "kits/touch/TouchPad.h"

namespace touchkit {

void RegisterTouchKitComponents(engine::Registry& registry) {
    registry.Add<Joystick>("Joystick");
    registry.Add<TiltControl>("TiltControl").Method("Calibrate", &TiltControl::Calibrate);
    registry.Add<TouchPad>("TouchPad");
    registry.Add<TouchButton>("TouchButton");
    registry.Add<InputUtility>("InputUtility");
    // The name SetMode is bound to SetModeIndex, which takes a plain int and casts it to
    // ControlMode.
    registry.Add<ControlSwitch>("ControlSwitch").Method("SetMode", &ControlSwitch::SetModeIndex);
    registry.Add<OnScreenControls>("OnScreenControls");
    // The numbers here repeat the enum declarations and must change with them; those of
    // ControlMode are also the positions in ControlSwitch::controls.
    registry.Enum<AxisOption>({{"Both", 0}, {"OnlyHorizontal", 1}, {"OnlyVertical", 2}});
    registry.Enum<ControlMode>({{"Joystick", 0}, {"Tilt", 1}, {"TouchPad", 2}});
}

} // namespace touchkit
