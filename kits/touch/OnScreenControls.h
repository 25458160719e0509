#pragma once
// OnScreenControls: the player's switch for a HUD's on-screen touch controls (the stored option
// engine::KeyBindings::touchControls). The listed objects are the controls: a joystick, a touch
// pad, touch buttons. While the option is off their touch controls are disabled (they take no
// finger and their axes and buttons read nothing) and their graphics are neither drawn nor hit
// by taps; once it is on again exactly what this switched off comes back. The objects stay as
// active as the game makes them, so a HUD that shows and hides its controls by the state of
// play goes on doing so and the option applies on top. Keyboard, mouse and gamepad play is
// untouched either way.
//
// The option is read when the component is enabled and every frame after, so a change in a
// pause menu acts at once.
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace touchkit {

class OnScreenControls : public engine::Behaviour {
public:
    // ---- Settings ----
    std::vector<engine::Ref<engine::GameObject>> controls;

    void Reflect(engine::Visitor& v) override;

    // ---- State ----
    // Whether the listed controls are shown and take input now.
    bool shown() const { return shown_; }
    // Applies the stored option at once (also done every frame).
    void Refresh();

protected:
    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }
    void OnDisable() override { Show(); }

private:
    void Hide();
    void Show();

    bool shown_ = true;
    std::vector<engine::Ref<engine::Behaviour>> switchedOff_;
};

} // namespace touchkit
