#pragma once
// ControlSwitch: picks the steering control the player uses. Each entry of `controls` is the
// object of one control (indexed by ControlMode); the switch keeps only the chosen one active,
// so only its input reaches the axes. A control menu binds its buttons to SetMode.
#include <cstdint>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace touchkit {

enum class ControlMode : int32_t { Joystick = 0, Tilt = 1, TouchPad = 2 };

class ControlSwitch : public engine::Behaviour {
public:
    // ---- Settings ----
    std::vector<engine::Ref<engine::GameObject>> controls; // by ControlMode; missing are skipped
    ControlMode mode = ControlMode::Joystick;              // applied whenever the switch is enabled

    // ---- Switching ----
    // Activates the control of `newMode` and deactivates every other entry.
    void SetMode(ControlMode newMode);
    void SetModeIndex(int index); // for UI bindings; the index is a ControlMode value

    void Reflect(engine::Visitor& v) override;

protected:
    void OnEnable() override;
};

} // namespace touchkit
