/*
 * Turns device calls into DeviceEvents queued on the current engine's InputWorld and keeps no
 * state of its own. InputWorld::BeginFrame later applies them and decides which frame shows each
 * one.
 */
#include "engine/input/InputDevice.h"

#include "engine/input/InputWorld.h"

namespace engine {

namespace {
using Kind = InputWorld::EventKind;

void Send(Kind kind, int code = 0, Vector3 value = Vector3{0.f}) {
    InputWorld::Current().Queue({kind, code, value});
}

// Needs a number that passed ValidButton; beyond 6 the sum would leave the mouse button codes.
int MouseCode(int button) {
    return int(KeyCode::Mouse0) + button;
}
bool ValidButton(int button) {
    return button >= 0 && button <= 6;
}
} // namespace

void InputDevice::PressKey(KeyCode key) {
    Send(Kind::Press, int(key));
}
void InputDevice::ReleaseKey(KeyCode key) {
    Send(Kind::Release, int(key));
}

// Both events land in one batch, where ApplyKey holds the release back a frame. If the key is
// already held, the press changes nothing and only the release shows.
void InputDevice::TapKey(KeyCode key) {
    PressKey(key);
    ReleaseKey(key);
}

void InputDevice::PressMouseButton(int button) {
    if (ValidButton(button)) Send(Kind::Press, MouseCode(button));
}

void InputDevice::ReleaseMouseButton(int button) {
    if (ValidButton(button)) Send(Kind::Release, MouseCode(button));
}

void InputDevice::ClickMouseButton(int button) {
    PressMouseButton(button);
    ReleaseMouseButton(button);
}

void InputDevice::SetMousePosition(Vector2 p) {
    Send(Kind::MouseTo, 0, {p.x, p.y, 0.f});
}

// Code 1 moves the pointer with the motion; code 0 is motion alone.
void InputDevice::MoveMouse(Vector2 delta) {
    Send(Kind::MouseDelta, 1, {delta.x, delta.y, 0.f});
}

void InputDevice::AddMouseDelta(Vector2 delta) {
    Send(Kind::MouseDelta, 0, {delta.x, delta.y, 0.f});
}
void InputDevice::Scroll(Vector2 delta) {
    Send(Kind::Scroll, 0, {delta.x, delta.y, 0.f});
}

void InputDevice::BeginTouch(int fingerId, Vector2 p) {
    Send(Kind::TouchBegin, fingerId, {p.x, p.y, 0.f});
}

void InputDevice::MoveTouch(int fingerId, Vector2 p) {
    Send(Kind::TouchMove, fingerId, {p.x, p.y, 0.f});
}

void InputDevice::EndTouch(int fingerId) {
    Send(Kind::TouchEnd, fingerId);
}
// Passed on unchecked: BeginFrame clamps the position and ignores an axis outside 0..5.
void InputDevice::SetStickAxis(int axis, float position) {
    Send(Kind::Stick, axis, {position, 0.f, 0.f});
}

void InputDevice::SetAcceleration(Vector3 g) {
    Send(Kind::Tilt, 0, g);
}
// Covers what is held when BeginFrame reaches this event, not at the time of the call.
void InputDevice::ReleaseAll() {
    Send(Kind::ReleaseAll);
}

} // namespace engine
