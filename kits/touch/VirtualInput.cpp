#include "kits/touch/VirtualInput.h"

#include "kits/touch/VirtualInputService.h"

#include "engine/core/Time.h"
#include "engine/input/KeyBindings.h"

namespace touchkit {

namespace {
VirtualInputService& Service() {
    return VirtualInputService::Current();
}
} // namespace

float VirtualInput::GetAxis(std::string_view name) {
    return Service().Axis(name, false, true, true);
}
float VirtualInput::GetAxisRaw(std::string_view name) {
    return Service().Axis(name, true, true, true);
}
bool VirtualInput::HasAxis(std::string_view name) {
    return Service().HasAxis(name);
}
bool VirtualInput::touchControlsActive() {
    return Service().activeControlCount() > 0;
}

float VirtualInput::GetTouchAxisRaw(std::string_view name) {
    return Service().TouchAxisRaw(name);
}
bool VirtualInput::GetTouchButton(std::string_view name) {
    return Service().TouchButtonState(name, 0);
}
bool VirtualInput::GetTouchButtonDown(std::string_view name) {
    return Service().TouchButtonState(name, 1);
}

float VirtualInput::GetTouchAxisRaw(const TouchName& name) {
    return Service().TouchAxisRaw(name);
}
bool VirtualInput::GetTouchButton(const TouchName& name) {
    return Service().TouchButtonState(name, 0);
}
bool VirtualInput::GetTouchButtonDown(const TouchName& name) {
    return Service().TouchButtonState(name, 1);
}

engine::Vector2 VirtualInput::touchLook() {
    // The mouse's look axes read 0.1 a pixel: 600 pixels a second make 60 units a second.
    constexpr float kFullDragPerSecond = 60.f;
    static const TouchName kLookX{"Mouse X"}, kLookY{"Mouse Y"};
    engine::Vector2 look{GetTouchAxisRaw(kLookX), GetTouchAxisRaw(kLookY)};
    if (look.x == 0.f && look.y == 0.f) return {0.f, 0.f}; // the pad rests: nothing to scale
    look *= kFullDragPerSecond * engine::Time::unscaledDeltaTime() *
            engine::KeyBindings::lookSensitivity(engine::LookDevice::Touch);
    if (engine::KeyBindings::invertLook(engine::LookDevice::Touch)) look.y = -look.y;
    return look;
}

bool VirtualInput::GetButton(std::string_view name) {
    return Service().Button(name, 0, true, true);
}
bool VirtualInput::GetButtonDown(std::string_view name) {
    return Service().Button(name, 1, true, true);
}
bool VirtualInput::GetButtonUp(std::string_view name) {
    return Service().Button(name, -1, true, true);
}
bool VirtualInput::GetKey(engine::KeyCode key) {
    return Service().Key(key, 0, true, true);
}
bool VirtualInput::GetKeyDown(engine::KeyCode key) {
    return Service().Key(key, 1, true, true);
}
bool VirtualInput::GetKeyUp(engine::KeyCode key) {
    return Service().Key(key, -1, true, true);
}

void VirtualInput::PressButton(std::string_view name) {
    Service().QueueButton(name, true);
}
void VirtualInput::ReleaseButton(std::string_view name) {
    Service().QueueButton(name, false);
}
void VirtualInput::TapButton(std::string_view name) {
    Service().QueueButton(name, true);
    Service().QueueButton(name, false);
}
void VirtualInput::PressKey(engine::KeyCode key) {
    Service().QueueKey(key, true);
}
void VirtualInput::ReleaseKey(engine::KeyCode key) {
    Service().QueueKey(key, false);
}
void VirtualInput::TapKey(engine::KeyCode key) {
    Service().QueueKey(key, true);
    Service().QueueKey(key, false);
}

bool VirtualInput::cursorVisible() {
    return engine::Cursor::visible;
}
void VirtualInput::SetCursorVisible(bool visible) {
    engine::Cursor::visible = visible;
}
engine::CursorLockMode VirtualInput::cursorLockState() {
    return engine::Cursor::lockState;
}
void VirtualInput::SetCursorLockState(engine::CursorLockMode mode) {
    engine::Cursor::lockState = mode;
}

} // namespace touchkit
