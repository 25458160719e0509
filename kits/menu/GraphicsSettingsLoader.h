#pragma once
// GraphicsSettingsLoader: applies the graphics options stored by the graphics panel
// (GraphicsMenuController::ApplyStoredSettings) when it wakes. It sits in the boot scene, so a
// new run draws with the texture quality, anti-aliasing, shadows, vertical sync and screen size
// the player chose, whether or not the options are opened again.
#include "engine/core/Behaviour.h"

namespace menukit {

class GraphicsSettingsLoader : public engine::Behaviour {
public:
    void Reflect(engine::Visitor& v) override;

protected:
    void Awake() override;
};

} // namespace menukit
