#pragma once
// VirtualInput: the game's one place to read the player's input, keyboard and on-screen
// controls together. Named axes ("Horizontal", "Vertical", ...) read the keyboard's axis of the
// engine's input settings and the virtual axis the active touch controls feed; whichever is
// deflected further wins, so keyboard play works untouched while no touch control is active.
// Buttons and keys read as down when either the keyboard or a virtual source holds them.
//
//   float steer = touchkit::VirtualInput::GetAxisRaw("Horizontal");
//   if (touchkit::VirtualInput::GetKeyDown(engine::KeyCode::J)) ToggleNightVision();
//
// Values are as of the start of the current frame, like engine::Input. Asking for an axis or
// button that neither the input settings nor any control knows throws std::invalid_argument
// (a configuration fault, logged by the engine).
//
// Sections: axes · buttons and keys · presses from code · cursor.
#include <cstdint>
#include <string_view>
#include "engine/input/Cursor.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Math.h"

namespace touchkit {

// A name the touch controls are read by often (every frame), looked up once: reads through it
// cost no search while the controls name the same axes and buttons, and it finds them again by
// itself in another engine or once controls named new ones. Keep one per name for as long as it
// is read (a static or a member); the text it names must outlive it.
class TouchName {
public:
    constexpr explicit TouchName(std::string_view name) : name_(name) {}
    std::string_view name() const { return name_; }

private:
    friend class VirtualInputService;
    std::string_view name_;
    mutable uint64_t names_ = 0; // the names version of the tables it was looked up in
    mutable int axis_ = -1, button_ = -1;
};

class VirtualInput {
public:
    // ---- Axes ----
    static float GetAxis(std::string_view name);    // smoothed, -1..1
    static float GetAxisRaw(std::string_view name); // no smoothing: the controls' deflection
    static bool HasAxis(std::string_view name);
    // Whether any touch control is taking part at the moment.
    static bool touchControlsActive();

    // ---- The touch controls alone ----
    // For code that reads the keyboard, mouse and gamepad through engine::Input already and adds
    // what the on-screen controls do. Names no control has fed read 0 / false.
    static float GetTouchAxisRaw(std::string_view name);
    static bool GetTouchButton(std::string_view name);
    static bool GetTouchButtonDown(std::string_view name);
    static float GetTouchAxisRaw(const TouchName& name);
    static bool GetTouchButton(const TouchName& name);
    static bool GetTouchButtonDown(const TouchName& name);
    // The look input of the on-screen touch pad this frame: the deflection of the virtual axes
    // "Mouse X" and "Mouse Y" in the units of the mouse's look axes (a drag at the pad's full
    // speed turns as fast as the mouse moved 600 pixels a second), times the player's touch look
    // sensitivity, up and down reversed when the player inverted touch look
    // (engine::KeyBindings, LookDevice::Touch).
    static engine::Vector2 touchLook();

    // ---- Buttons and keys ----
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name); // true for exactly one frame
    static bool GetButtonUp(std::string_view name);
    static bool GetKey(engine::KeyCode key);
    static bool GetKeyDown(engine::KeyCode key);
    static bool GetKeyUp(engine::KeyCode key);

    // ---- Presses from code ----
    // For UI buttons that act as keys, and for the autoplay bot. Like engine::InputDevice,
    // each change shows from the next frame on and no press is lost: a tap reads down for one
    // frame and up the next.
    static void PressButton(std::string_view name);
    static void ReleaseButton(std::string_view name);
    static void TapButton(std::string_view name);
    static void PressKey(engine::KeyCode key);
    static void ReleaseKey(engine::KeyCode key);
    static void TapKey(engine::KeyCode key);

    // ---- Cursor ----
    // The pointer's visibility and lock, as the windowed runner shows them (engine::Cursor).
    static bool cursorVisible();
    static void SetCursorVisible(bool visible);
    static engine::CursorLockMode cursorLockState();
    static void SetCursorLockState(engine::CursorLockMode mode);
};

} // namespace touchkit
