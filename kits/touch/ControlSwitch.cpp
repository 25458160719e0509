#include "kits/touch/ControlSwitch.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Visitor.h"

namespace touchkit {

void ControlSwitch::Reflect(engine::Visitor& v) {
    v.Field("controls", controls);
    v.Field("mode", mode);
}

void ControlSwitch::OnEnable() {
    SetMode(mode);
}

void ControlSwitch::SetMode(ControlMode newMode) {
    mode = newMode;
    // Everything off first, so that two controls never feed the axes in the same frame.
    for (size_t i = 0; i < controls.size(); ++i)
        if (controls[i] && i != size_t(newMode)) controls[i]->SetActive(false);
    const size_t chosen = size_t(newMode);
    if (chosen < controls.size() && controls[chosen]) controls[chosen]->SetActive(true);
}

void ControlSwitch::SetModeIndex(int index) {
    SetMode(ControlMode(index));
}

} // namespace touchkit
