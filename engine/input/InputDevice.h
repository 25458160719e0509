#pragma once
// InputDevice: how input gets in. The platform layer (SDL events), the autoplay bot and tests
// call these between frames; everything becomes visible to Input at the start of the next
// frame, in the order it was sent.
//
// No press is lost: a key pressed and released before the same frame start reads as down for
// that frame and up the next one (TapKey does exactly that). Likewise a release and a new press
// of a held key show as up, then down one frame later.
#include "engine/input/KeyCode.h"
#include "engine/math/Math.h"

namespace engine {

class InputDevice {
public:
    // ---- Keyboard ----
    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);
    static void TapKey(KeyCode key); // down next frame, up the frame after

    // ---- Mouse ----
    static void PressMouseButton(int button); // 0 left, 1 right, 2 middle (up to 6)
    static void ReleaseMouseButton(int button);
    static void ClickMouseButton(int button); // down next frame, up the frame after
    static void SetMousePosition(Vector2 pixels);
    static void MoveMouse(Vector2 delta);     // moves the pointer and counts as motion
    static void AddMouseDelta(Vector2 delta); // motion only (a locked pointer)
    static void Scroll(Vector2 delta);

    // ---- Touch and device ----
    static void BeginTouch(int fingerId, Vector2 position);
    static void MoveTouch(int fingerId, Vector2 position);
    static void EndTouch(int fingerId);
    static void SetAcceleration(Vector3 g);

    // ---- Gamepad ----
    // A stick or trigger axis (see InputAxis::axis) is now at `position` (-1..1, triggers 0..1).
    static void SetStickAxis(int axis, float position);

    // Releases every held key, button and touch (a lost window focus).
    static void ReleaseAll();
};

} // namespace engine
