/*
 * Answers input queries by handing them to the InputWorld of the current engine, fetched anew on
 * each call, so no state is kept here between engines. Key names and mouse button numbers are
 * first turned into a KeyCode and then take the same path as a KeyCode query. Input events reach
 * the answers only through InputWorld::BeginFrame, so one queued in the middle of a frame changes
 * nothing until the next.
 */
#include "engine/input/Input.h"

#include <stdexcept>
#include <string>
#include "engine/input/InputWorld.h"

namespace engine {

namespace {
InputWorld& W() {
    return InputWorld::Current();
}

// Throws on KeyCode::None, since passing it on would read as a key that is never pressed and hide
// a misspelt name.
KeyCode Named(std::string_view name) {
    const KeyCode k = KeyCodeFromName(name);
    if (k == KeyCode::None)
        throw std::invalid_argument("Input Key named: " + std::string(name) + " is unknown");
    return k;
}

// Relies on seven consecutive codes from Mouse0: button 2 becomes Mouse0 + 2. A number outside
// 0..6 gives None, which reads as not pressed rather than throwing as an unknown key name does.
KeyCode MouseKey(int button) {
    return button >= 0 && button <= 6 ? KeyCode(int(KeyCode::Mouse0) + button) : KeyCode::None;
}
} // namespace

bool Input::GetKey(KeyCode key) {
    return W().held(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return W().down(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return W().up(key);
}
bool Input::GetKey(std::string_view name) {
    return W().held(Named(name));
}
bool Input::GetKeyDown(std::string_view name) {
    return W().down(Named(name));
}
bool Input::GetKeyUp(std::string_view name) {
    return W().up(Named(name));
}
bool Input::anyKey() {
    return W().anyHeld();
}
bool Input::anyKeyDown() {
    return W().anyDown();
}

bool Input::GetMouseButton(int button) {
    return W().held(MouseKey(button));
}
bool Input::GetMouseButtonDown(int button) {
    return W().down(MouseKey(button));
}
bool Input::GetMouseButtonUp(int button) {
    return W().up(MouseKey(button));
}

Vector3 Input::mousePosition() {
    const Vector2 p = W().mousePosition();
    return {p.x, p.y, 0.f};
}

Vector2 Input::mouseScrollDelta() {
    return W().scroll();
}

float Input::GetAxis(std::string_view name) {
    return W().Axis(name, false);
}
float Input::GetAxisRaw(std::string_view name) {
    return W().Axis(name, true);
}
bool Input::GetButton(std::string_view name) {
    return W().Button(name, 0);
}
bool Input::GetButtonDown(std::string_view name) {
    return W().Button(name, 1);
}
bool Input::GetButtonUp(std::string_view name) {
    return W().Button(name, -1);
}
float Input::GetAxis(const InputName& name) {
    return W().Axis(name, false);
}
float Input::GetAxisRaw(const InputName& name) {
    return W().Axis(name, true);
}
bool Input::GetButton(const InputName& name) {
    return W().Button(name, 0);
}
bool Input::GetButtonDown(const InputName& name) {
    return W().Button(name, 1);
}
bool Input::GetButtonUp(const InputName& name) {
    return W().Button(name, -1);
}
bool Input::idle() {
    return W().idle();
}
void Input::ResetInputAxes() {
    W().ResetAxes();
}

// Includes touches that ended this frame; they stay listed until the next frame start.
int Input::touchCount() {
    return int(W().touches().size());
}

// The index is a place in the current list, not a fingerId, and places shift when an ended touch
// is dropped.
Touch Input::GetTouch(int index) {
    const auto& t = W().touches();
    if (index < 0 || size_t(index) >= t.size())
        throw std::out_of_range("Input::GetTouch: index " + std::to_string(index) + " of " +
                                std::to_string(t.size()) + " touches");
    return t[size_t(index)];
}

// Refers to the live list, which the next frame start edits in place: copy it to keep it longer.
const std::vector<Touch>& Input::touches() {
    return W().touches();
}
bool Input::touchSupported() {
    return true;
}
bool Input::multiTouchEnabled() {
    return true;
}
Vector3 Input::acceleration() {
    return W().acceleration();
}

void Input::AddAxis(InputAxis axis) {
    W().AddAxis(std::move(axis));
}
bool Input::HasAxis(std::string_view name) {
    return W().HasAxis(name);
}
bool Input::HasAxis(const InputName& name) {
    return W().HasAxis(name);
}

} // namespace engine
