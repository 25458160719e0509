/*
 * Forwards every read to the current VirtualInputService together with this component's two source
 * flags, so a changed flag counts from the next read. Enabling adds the utility to the service and
 * disabling removes it; instance() asks the same service for its first one.
 */
#include "kits/touch/InputUtility.h"

#include "engine/reflect/Visitor.h"
#include "kits/touch/VirtualInputService.h"

namespace touchkit {

// Returns nullptr too when no engine is running or the service does not exist, so callers can fall
// back without checking either.
InputUtility* InputUtility::instance() {
    auto* engine = engine::Engine::TryCurrent();
    auto* input = engine ? engine->FindService<VirtualInputService>() : nullptr;
    return input ? input->firstUtility() : nullptr;
}

void InputUtility::Reflect(engine::Visitor& v) {
    v.Field("useKeyboard", useKeyboard);
    v.Field("useTouchControls", useTouchControls);
}

void InputUtility::OnEnable() {
    VirtualInputService::Current().AddUtility(*this);
}

// Uses TryCurrent and FindService rather than Current, because a utility may be disabled while the
// engine is shutting down.
void InputUtility::OnDisable() {
    if (auto* engine = engine::Engine::TryCurrent())
        if (auto* input = engine->FindService<VirtualInputService>()) input->RemoveUtility(*this);
}

// The second argument of Axis asks for the raw value; false gives the smoothed one.
float InputUtility::GetAxis(std::string_view name) const {
    return VirtualInputService::Current().Axis(name, false, useKeyboard, useTouchControls);
}
float InputUtility::GetAxisRaw(std::string_view name) const {
    return VirtualInputService::Current().Axis(name, true, useKeyboard, useTouchControls);
}
// The number passed to Button selects the question: 0 is held, 1 went down, -1 went up.
bool InputUtility::GetButton(std::string_view name) const {
    return VirtualInputService::Current().Button(name, 0, useKeyboard, useTouchControls);
}
bool InputUtility::GetButtonDown(std::string_view name) const {
    return VirtualInputService::Current().Button(name, 1, useKeyboard, useTouchControls);
}
bool InputUtility::GetButtonUp(std::string_view name) const {
    return VirtualInputService::Current().Button(name, -1, useKeyboard, useTouchControls);
}

} // namespace touchkit
