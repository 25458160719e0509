#pragma once
// InputUtility: a scene's own input reader. A scene that holds one reads its axes and buttons
// through it, choosing which sources count (keyboard, on-screen controls, or both); a scene
// without one reads VirtualInput directly. Scripts that work either way look it up each time:
//
//   auto* utility = touchkit::InputUtility::instance();
//   float h = utility ? utility->GetAxis("Horizontal")
//                     : touchkit::VirtualInput::GetAxis("Horizontal");
//
// instance() is the first enabled utility on an active object, in the order they were
// enabled; a utility that was switched off, destroyed or left behind by an unloaded scene is
// not returned.
#include <string_view>
#include "engine/core/Behaviour.h"

namespace touchkit {

class InputUtility : public engine::Behaviour {
public:
    // ---- Finding the scene's utility ----
    static InputUtility* instance(); // nullptr when the scene has none

    // ---- Settings ----
    bool useKeyboard = true;      // the keyboard's axes, buttons and keys
    bool useTouchControls = true; // the on-screen controls and presses from code

    // ---- Reading (as VirtualInput, restricted to the chosen sources) ----
    // With both sources off every axis reads 0 and no button is held; unknown names still
    // throw std::invalid_argument.
    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const;
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;

    void Reflect(engine::Visitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace touchkit
