#pragma once
// Hands: everything the bot can do to the game, which is what a player can do: press and release
// keys and mouse buttons, move the mouse to look, tap the screen, touch and drag, tilt the
// device, press the touch layer's virtual buttons. Each action becomes an InputEvent handed to
// the runner's input sink, which applies it the way the platform layer would and records it.
//
// Held keys are remembered so that the bot can let go of everything at once (ReleaseAll).
#include <functional>
#include <set>
#include <string>
#include "app/run/InputRecording.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Math.h"

namespace fieldops {

class Hands {
public:
    using Sink = std::function<void(InputEvent)>;
    explicit Hands(Sink sink) : sink_(std::move(sink)) {}

    // ---- Keys and mouse buttons ----
    void Press(engine::KeyCode key);
    void Release(engine::KeyCode key);
    void Hold(engine::KeyCode key, bool held) { held ? Press(key) : Release(key); }
    bool IsHeld(engine::KeyCode key) const { return held_.count(int(key)) != 0; }
    void Tap(engine::KeyCode key); // down one frame, up the next
    void ReleaseAll();

    // ---- Looking (mouse motion with a locked pointer, in pixels) ----
    void Look(float dx, float dy);

    // ---- Screen ----
    void TapScreen(engine::Vector2 point);
    void TouchBegin(int finger, engine::Vector2 point);
    void TouchMove(int finger, engine::Vector2 point);
    void TouchEnd(int finger);
    void Tilt(engine::Vector3 g);

    // ---- Virtual input of the touch controls ----
    void PressVirtual(const std::string& button);
    void ReleaseVirtual(const std::string& button);

    // A line for the transcript explaining what the bot is about to do (recorded with the
    // inputs, so a replay writes it too).
    void Note(const std::string& text);

private:
    void Send(InputEvent e) { sink_(std::move(e)); }
    Sink sink_;
    std::set<int> held_;
};

} // namespace fieldops
