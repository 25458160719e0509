#pragma once
// Input: what the player pressed, as of the current frame. Queries read a snapshot taken at the
// start of the frame, so every behaviour sees the same answer within a frame:
//   GetKey       held this frame
//   GetKeyDown   went down at this frame's start (true for exactly one frame)
//   GetKeyUp     came up at this frame's start (true for exactly one frame)
// Input reaches the snapshot through InputDevice (the platform layer, the autoplay bot, tests).
//
// Named axes and buttons follow the usual input settings: "Horizontal" (a/d, left/right arrows)
// and "Vertical" (s/w, down/up arrows) with gravity 3, sensitivity 3 and snap; "Mouse X",
// "Mouse Y", "Mouse ScrollWheel" (mouse motion x 0.1); buttons "Fire1" (left ctrl, mouse 0),
// "Fire2" (left alt, mouse 1), "Fire3" (left shift, mouse 2), "Jump" (space), "Submit" (return,
// keypad enter, the gamepad's A), "Cancel" (escape, the gamepad's B), "Reload" (r), "PickUp" (e),
// "Grenade" (g), "Sprint" (left shift); the player can rebind them (KeyBindings). A gamepad's left
// stick adds to "Horizontal" and "Vertical" and its right stick to "Mouse X" and "Mouse Y" (entries
// of the same name: the largest wins). Smoothing runs on unscaled time. Asking for an axis that is
// not set up throws std::invalid_argument (a configuration fault, logged by the engine).
//
// Sections: keys and mouse · axes and buttons · touches and device · input settings.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "engine/input/KeyCode.h"
#include "engine/math/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0.f};      // pixels from the bottom-left corner
    Vector2 deltaPosition{0.f}; // since the previous frame
    float deltaTime = 0.f;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

// Whether two axis or button names are the same. The names looked up every frame mostly differ
// in their length, first or last letter ("Fire1"/"Fire2", "Mouse X"/"Mouse Y"), so those are
// compared before the whole text.
inline bool SameInputName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           (a.empty() || (a.front() == b.front() && a.back() == b.back() && a == b));
}

// One entry of the input settings. Several entries may share a name; the axis then reads the
// entry with the largest magnitude.
struct InputAxis {
    enum class Type { KeyOrMouseButton, MouseMovement, JoystickAxis };

    std::string name;
    Type type = Type::KeyOrMouseButton;
    KeyCode negativeButton = KeyCode::None;
    KeyCode positiveButton = KeyCode::None;
    KeyCode altNegativeButton = KeyCode::None;
    KeyCode altPositiveButton = KeyCode::None;
    float gravity = 3.f;     // units per second back to 0 when no button is held
    float dead = 0.001f;     // smaller magnitudes read as 0
    float sensitivity = 3.f; // units per second towards the target (mouse: scale of the motion)
    bool snap = false;       // jump to 0 when the opposite button is pressed
    bool invert = false;
    // MouseMovement: 0 x, 1 y, 2 scroll wheel. JoystickAxis: the gamepad's 0 left stick x
    // (right +), 1 left stick y (up +), 2 right stick x, 3 right stick y, 4 left trigger,
    // 5 right trigger (0..1); the value is the stick's position times `sensitivity`, 0 inside
    // `dead`.
    int axis = 0;
};

// A named axis or button that is read often (every frame): the name is looked up once, and
// reads through it cost no search while the engine's input settings name the same axes. It
// finds its entries again by itself in another engine or once entries were added. Keep one per
// name for as long as it is read (a static or a member); the text it names must outlive it.
//
//   static engine::InputName kJump{"Jump"};
//   if (engine::Input::GetButtonDown(kJump)) Jump();
class InputName {
public:
    constexpr explicit InputName(std::string_view name) : name_(name) {}
    std::string_view name() const { return name_; }

private:
    friend class InputWorld;
    std::string_view name_;
    mutable uint64_t names_ = 0; // the names version of the settings it was looked up in
    mutable int slot_ = -1;      // its place among those names, -1 for none
};

class Input {
public:
    // ---- Keys and mouse ----
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Key names as in the input settings ("space", "j", "left shift"); unknown names throw
    // std::invalid_argument.
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool anyKey();     // any key or mouse button held
    static bool anyKeyDown(); // any key or mouse button went down this frame
    // Mouse buttons by number: 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition(); // pixels from the bottom-left corner, z = 0
    static Vector2 mouseScrollDelta();

    // ---- Axes and buttons ----
    static float GetAxis(std::string_view name);    // smoothed, -1..1 for key axes
    static float GetAxisRaw(std::string_view name); // -1, 0 or 1 for key axes, no smoothing
    static bool GetButton(std::string_view name);   // a positive button of the entry is held
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    // The same through a name looked up once.
    static float GetAxis(const InputName& name);
    static float GetAxisRaw(const InputName& name);
    static bool GetButton(const InputName& name);
    static bool GetButtonDown(const InputName& name);
    static bool GetButtonUp(const InputName& name);
    // No key or mouse button is held or went down or up this frame, and every axis reads 0:
    // code reading many axes and buttons may take those resting values without asking each.
    static bool idle();
    // Every axis reads 0 and no key reads down or up until the next frame.
    static void ResetInputAxes();

    // ---- Touches and device ----
    static int touchCount();
    static Touch GetTouch(int index); // throws std::out_of_range
    static const std::vector<Touch>& touches();
    static bool touchSupported();
    static bool multiTouchEnabled();
    static Vector3 acceleration(); // device tilt, in g

    // ---- Input settings ----
    // Adds an entry (the defaults above exist from the start).
    static void AddAxis(InputAxis axis);
    static bool HasAxis(std::string_view name);
    static bool HasAxis(const InputName& name);
};

} // namespace engine
