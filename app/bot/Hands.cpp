/*
 * Turns each bot action into InputEvents for the sink, in call order. Press, Release and Tap share
 * held_, the set of key codes now down, so a repeated press or a release of a key that is up sends
 * nothing. Touches, tilt and virtual buttons leave no trace in held_, so ReleaseAll does not end
 * them.
 */
#include "app/bot/Hands.h"

#include <vector>

namespace fieldops {

using Kind = InputEvent::Kind;

void Hands::Press(engine::KeyCode key) {
    if (!held_.insert(int(key)).second) return;
    Send(InputEvent::Of(Kind::Key, int(key), true));
}

void Hands::Release(engine::KeyCode key) {
    if (held_.erase(int(key)) == 0) return;
    Send(InputEvent::Of(Kind::Key, int(key), false));
}

// Sends both events whatever held_ says, then forgets the key: tapping a held key ends the hold,
// and a later Release sends nothing.
void Hands::Tap(engine::KeyCode key) {
    Send(InputEvent::Of(Kind::Key, int(key), true));
    Send(InputEvent::Of(Kind::Key, int(key), false));
    held_.erase(int(key));
}

void Hands::ReleaseAll() {
    // Copied first because Release erases from held_, which would invalidate the loop's iterator.
    const std::vector<int> keys(held_.begin(), held_.end());
    for (int k : keys)
        Release(engine::KeyCode(k));
}

void Hands::Look(float dx, float dy) {
    if (dx == 0.f && dy == 0.f) return;
    Send(InputEvent::Of(Kind::Look, 0, false, dx, dy));
}

void Hands::TapScreen(engine::Vector2 p) {
    Send(InputEvent::Of(Kind::Tap, 0, false, p.x, p.y));
}

void Hands::TouchBegin(int finger, engine::Vector2 p) {
    Send(InputEvent::Of(Kind::TouchBegin, finger, false, p.x, p.y));
}

void Hands::TouchMove(int finger, engine::Vector2 p) {
    Send(InputEvent::Of(Kind::TouchMove, finger, false, p.x, p.y));
}

void Hands::TouchEnd(int finger) {
    Send(InputEvent::Of(Kind::TouchEnd, finger));
}

void Hands::Tilt(engine::Vector3 g) {
    Send(InputEvent::Of(Kind::Tilt, 0, false, g.x, g.y, g.z));
}

void Hands::PressVirtual(const std::string& button) {
    Send(InputEvent::Of(Kind::VButton, 0, true, 0.f, 0.f, 0.f, button));
}

void Hands::ReleaseVirtual(const std::string& button) {
    Send(InputEvent::Of(Kind::VButton, 0, false, 0.f, 0.f, 0.f, button));
}

void Hands::Note(const std::string& text) {
    Send(InputEvent::Of(Kind::Note, 0, false, 0.f, 0.f, 0.f, text));
}

} // namespace fieldops
