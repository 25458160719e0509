/*
 * Holds the input snapshot of one engine and moves it on once per frame. Device events gather in
 * pending_; BeginFrame puts them behind those held back last frame, applies them in order to keys,
 * pointer, touches and sticks, and then UpdateAxes derives the axis values. Key edges are not
 * stored but come from comparing held_ with prev_. Entries live in axes_ and are grouped by name
 * through names_; both only grow, so slots and indices stay valid. Code that changes a setting
 * must clear axesAtRest_, or the next frame start may skip the axes.
 */
#include "engine/input/InputWorld.h"

#include "engine/input/KeyBindings.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>
#include <string>
#include "engine/core/Time.h"

namespace engine {

namespace {
// Keeps the default gravity and sensitivity of 3, so a held key takes a third of a second to bring
// the axis from 0 to 1.
InputAxis KeyAxis(std::string name, KeyCode neg, KeyCode pos, KeyCode altNeg, KeyCode altPos) {
    InputAxis a;
    a.name = std::move(name);
    a.negativeButton = neg;
    a.positiveButton = pos;
    a.altNegativeButton = altNeg;
    a.altPositiveButton = altPos;
    a.snap = true;
    return a;
}

InputAxis ButtonAxis(std::string name, KeyCode pos, KeyCode altPos) {
    InputAxis a;
    a.name = std::move(name);
    a.positiveButton = pos;
    a.altPositiveButton = altPos;
    // At 1000 units per second a frame of 1 ms already covers the whole way from 0 to 1, so a
    // button entry has no visible ramp.
    a.gravity = 1000.f;
    a.sensitivity = 1000.f;
    return a;
}

InputAxis StickAxis(std::string name, int axis, float sensitivity) {
    InputAxis a;
    a.name = std::move(name);
    a.type = InputAxis::Type::JoystickAxis;
    a.dead = 0.15f;
    a.sensitivity = sensitivity;
    a.axis = axis;
    return a;
}

// Names versions come from one counter, so that a handle looked up in one input world never
// takes another's slots for its own.
uint64_t NextNamesVersion() {
    // The first version handed out is 1, so the 0 in a fresh InputName never matches and forces a
    // lookup. Relaxed order is enough because only uniqueness matters.
    static std::atomic<uint64_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed) + 1;
}

InputAxis MouseAxis(std::string name, int axis) {
    InputAxis a;
    a.name = std::move(name);
    a.type = InputAxis::Type::MouseMovement;
    a.gravity = 0.f;
    // No dead zone, so even the smallest motion counts.
    a.dead = 0.f;
    a.sensitivity = 0.1f;
    a.axis = axis;
    return a;
}
} // namespace

InputWorld::InputWorld(Engine&) : namesVersion_(NextNamesVersion()) {
    using K = KeyCode;
    AddAxis(KeyAxis("Horizontal", K::LeftArrow, K::RightArrow, K::A, K::D));
    AddAxis(KeyAxis("Vertical", K::DownArrow, K::UpArrow, K::S, K::W));
    AddAxis(ButtonAxis("Fire1", K::Mouse0, K::LeftControl));
    AddAxis(ButtonAxis("Fire2", K::LeftAlt, K::Mouse1));
    AddAxis(ButtonAxis("Fire3", K::LeftShift, K::Mouse2));
    AddAxis(ButtonAxis("Jump", K::Space, K::None));
    AddAxis(MouseAxis("Mouse X", 0));
    AddAxis(MouseAxis("Mouse Y", 1));
    AddAxis(MouseAxis("Mouse ScrollWheel", 2));
    AddAxis(ButtonAxis("Submit", K::Return, K::KeypadEnter));
    // An entry has room for two positive keys, so the third needs a second entry of the same name.
    // SetButtonKey stops at the first one and thus leaves this key alone.
    AddAxis(ButtonAxis("Submit", K::JoystickButton0, K::None));
    AddAxis(ButtonAxis("Cancel", K::Escape, K::JoystickButton1));
    AddAxis(ButtonAxis("Reload", K::R, K::None));
    AddAxis(ButtonAxis("PickUp", K::E, K::None));
    AddAxis(ButtonAxis("Grenade", K::G, K::None));
    AddAxis(ButtonAxis("Sprint", K::LeftShift, K::None));
    // The gamepad's sticks: moving like the keys, looking like a mouse moved 20 pixels a frame.
    AddAxis(StickAxis("Horizontal", 0, 1.f));
    AddAxis(StickAxis("Vertical", 1, 1.f));
    // 20 pixels at the mouse's 0.1 make 2, the value of this stick at full tilt.
    AddAxis(StickAxis("Mouse X", 2, 2.f));
    AddAxis(StickAxis("Mouse Y", 3, 2.f));
}

// Leaves the alternative key in place: moving "Fire1" off Mouse0 keeps LeftControl working. A name
// without a key entry changes nothing and raises no error.
void InputWorld::SetButtonKey(std::string_view button, KeyCode key) {
    for (AxisState& s : axes_)
        if (s.settings.name == button && s.settings.type == InputAxis::Type::KeyOrMouseButton) {
            s.settings.positiveButton = key;
            // The new key may already be held, so the next frame start has to work the axes out
            // even if no event arrives.
            axesAtRest_ = false;
            return;
        }
}

void InputWorld::SetLook(float mouseScale, bool mouseInvertY, float stickScale, bool stickInvertY) {
    axesAtRest_ = false;
    for (AxisState& s : axes_) {
        InputAxis& a = s.settings;
        if (a.name != "Mouse X" && a.name != "Mouse Y") continue;
        const bool mouse = a.type == InputAxis::Type::MouseMovement;
        // Key entries under these names are left out, as their sensitivity is a speed and not a
        // scale.
        if (!mouse && a.type != InputAxis::Type::JoystickAxis) continue;
        a.sensitivity = mouse ? mouseScale : stickScale;
        if (a.name == "Mouse Y") a.invert = mouse ? mouseInvertY : stickInvertY;
    }
}

InputWorld& InputWorld::Current() {
    return Engine::Current().GetService<InputWorld>();
}

// ---- Applying device events ------------------------------------------------------------------

// A key event applies unless the key already changed in this frame's batch: then it (and all
// that follows) waits for the next frame, so that both changes are seen.
bool InputWorld::ApplyKey(const DeviceEvent& e) {
    const auto key = KeyCode(e.code);
    // True means the event is used up. False here would put an invalid code back in the queue
    // frame after frame.
    if (!Valid(key)) return true;
    const size_t i = Index(key);
    const bool press = e.kind == EventKind::Press;
    // Tested before changed_, so a repeated press of a held key does not hold up the events behind
    // it.
    if (held_[i] == press) return true; // nothing changes
    if (changed_[i]) return false;
    held_[i] = press;
    changed_[i] = true;
    return true;
}

bool InputWorld::ApplyTouch(const DeviceEvent& e) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.fingerId == e.code; });
    const bool changed =
        std::find(touchChanged_.begin(), touchChanged_.end(), e.code) != touchChanged_.end();
    const Vector2 pos{e.value.x, e.value.y};
    switch (e.kind) {
    case EventKind::TouchBegin:
        if (it != touches_.end()) {
            if (it->phase != TouchPhase::Ended && it->phase != TouchPhase::Canceled) return true;
            // The Ended phase has not been seen yet; replacing the touch now would hide it.
            if (changed) return false;
            touches_.erase(it);
        }
        touches_.push_back({e.code, pos, Vector2{0.f}, 0.f, 1, TouchPhase::Began});
        touchChanged_.push_back(e.code);
        return true;
    case EventKind::TouchMove:
        if (it == touches_.end() || it->phase == TouchPhase::Ended ||
            it->phase == TouchPhase::Canceled)
            return true;
        // Adds up over several moves in one batch, so the old position is needed before it is
        // overwritten.
        it->deltaPosition += pos - it->position;
        it->position = pos;
        // A touch that began in this batch stays Began even if it moves, so its start is still
        // reported.
        if (it->phase == TouchPhase::Stationary) it->phase = TouchPhase::Moved;
        return true;
    case EventKind::TouchEnd:
        if (it == touches_.end() || it->phase == TouchPhase::Ended ||
            it->phase == TouchPhase::Canceled)
            return true;
        // The finger began in this batch, so its end waits a frame to let Began be read.
        if (changed) return false;
        it->phase = TouchPhase::Ended;
        touchChanged_.push_back(e.code);
        return true;
    default:
        return true;
    }
}

void InputWorld::BeginFrame() {
    // The player's stored bindings take over from the defaults with the first frame.
    if (!bindingsApplied_) {
        bindingsApplied_ = true;
        KeyBindings::Apply();
    }
    const float dt = Time::unscaledDeltaTime();
    // Must come before the events are applied: the difference between the two sets is what reads
    // as down or up.
    prev_ = held_;
    changed_.reset();
    touchChanged_.clear();
    mouseDelta_ = scroll_ = Vector2{0.f};
    // Ended touches have been visible for one frame by now and can go.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2{0.f};
        t.deltaTime = dt;
    }

    // batch_ was left empty, so the swap puts the held-back events first. Being older, they must
    // not be overtaken by those in pending_.
    batch_.swap(deferred_);
    batch_.insert(batch_.end(), pending_.begin(), pending_.end());
    pending_.clear();
    deferred_.clear();
    const bool noEvents = batch_.empty();
    // ReleaseAll inserts into batch_ during the loop, hence the index and the size read on each
    // turn.
    for (size_t i = 0; i < batch_.size(); ++i) {
        DeviceEvent& e = batch_[i];
        bool applied = true;
        switch (e.kind) {
        case EventKind::Press:
        case EventKind::Release:
            applied = ApplyKey(e);
            break;
        case EventKind::MouseTo:
            // Measured before mouse_ is replaced: from (100, 50) to (110, 50) adds (10, 0).
            mouseDelta_ += Vector2{e.value.x, e.value.y} - mouse_;
            mouse_ = {e.value.x, e.value.y};
            break;
        case EventKind::MouseDelta:
            mouseDelta_ += Vector2{e.value.x, e.value.y};
            if (e.code == 1) mouse_ += Vector2{e.value.x, e.value.y}; // the pointer moves too
            break;
        case EventKind::Scroll:
            scroll_ += Vector2{e.value.x, e.value.y};
            break;
        case EventKind::TouchBegin:
        case EventKind::TouchMove:
        case EventKind::TouchEnd:
            applied = ApplyTouch(e);
            break;
        case EventKind::Tilt:
            acceleration_ = e.value;
            break;
        case EventKind::Stick:
            // Sticks keep their position across frames, unlike mouse motion, until another event
            // changes it.
            if (e.code >= 0 && e.code < kSticks) sticks_[e.code] = Clamp(e.value.x, -1.f, 1.f);
            break;
        case EventKind::ReleaseAll: {
            // Expands into single releases right here, which the rules above then apply.
            std::vector<DeviceEvent> releases;
            for (float& s : sticks_)
                s = 0.f;
            for (int k = 1; k < kKeyCodeCount; ++k)
                if (held_[size_t(k)]) releases.push_back({EventKind::Release, k});
            for (const Touch& t : touches_)
                releases.push_back({EventKind::TouchEnd, t.fingerId});
            // Placed directly behind this event so that later presses in the batch still come
            // after the releases. The insert may move the storage, so `e` must not be used
            // afterwards.
            batch_.insert(batch_.begin() + std::ptrdiff_t(i) + 1, releases.begin(), releases.end());
            break;
        }
        }
        // For press J, release J, scroll, the press shows now and the release and scroll in the
        // next frame. As the change marks are cleared at each frame start, the first event of a
        // batch is never held back and the queue keeps moving.
        if (!applied) {
            deferred_.assign(batch_.begin() + std::ptrdiff_t(i), batch_.end());
            break;
        }
    }
    batch_.clear();
    // No key, stick or mouse changed and the settings are the same: every axis still reads 0.
    if (noEvents && axesAtRest_ && dt >= 0.f) return;
    UpdateAxes(dt);
}

// ---- Axes ------------------------------------------------------------------------------------

float InputWorld::RawOf(const InputAxis& a) const {
    if (a.type == InputAxis::Type::JoystickAxis) {
        const float v = stick(a.axis);
        // The dead zone is compared with the stick's position before scaling, so sensitivity does
        // not shift its edge.
        return std::abs(v) < a.dead ? 0.f : v * a.sensitivity;
    }
    if (a.type == InputAxis::Type::MouseMovement) {
        const float motion = a.axis == 0 ? mouseDelta_.x : a.axis == 1 ? mouseDelta_.y : scroll_.y;
        return motion * a.sensitivity;
    }
    // Opposite keys cancel to 0, while a main and an alternative key held together still count as
    // 1.
    float v = 0.f;
    if (held(a.positiveButton) || held(a.altPositiveButton)) v += 1.f;
    if (held(a.negativeButton) || held(a.altNegativeButton)) v -= 1.f;
    return v;
}

void InputWorld::UpdateAxes(float dt) {
    bool rest = true;
    for (AxisState& s : axes_) {
        const InputAxis& a = s.settings;
        s.raw = RawOf(a);
        if (a.type == InputAxis::Type::MouseMovement || a.type == InputAxis::Type::JoystickAxis) {
            // Motion and stick positions are taken as they are; only key entries are smoothed.
            s.value = s.raw;
        } else if (s.raw != 0.f) {
            // With value 0.6 and raw -1 the product is negative, so the value drops to 0 and the
            // step below starts from there: at sensitivity 3 and 1/60 s it reaches -0.05.
            if (a.snap && s.value * s.raw < 0.f) s.value = 0.f;
            s.value = MoveTowards(s.value, s.raw, a.sensitivity * dt);
        } else {
            s.value = MoveTowards(s.value, 0.f, a.gravity * dt);
        }
        // Needs both: after a key is released raw is 0 at once, but value is still falling back
        // and needs further frames.
        rest = rest && s.raw == 0.f && s.value == 0.f;
    }
    axesAtRest_ = rest;
}

int InputWorld::FindName(std::string_view name) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (SameInputName(names_[i].name, name)) return int(i);
    return -1;
}

// A miss is kept too: slot -1 is stored with the current version, so an unknown name is not
// searched for again until some name is added.
int InputWorld::LookUp(const InputName& name) const {
    name.slot_ = FindName(name.name_);
    name.names_ = namesVersion_;
    return name.slot_;
}

float InputWorld::AxisAt(int slot, std::string_view name, bool raw) const {
    if (slot < 0) throw std::invalid_argument("Input Axis " + std::string(name) + " is not setup");
    float best = 0.f;
    for (const uint32_t i : names_[size_t(slot)].axes) {
        const AxisState& s = axes_[i];
        float v = raw ? s.raw : s.value;
        if (!raw && std::abs(v) < s.settings.dead) v = 0.f;
        if (s.settings.invert) v = -v;
        // Strictly greater, so on a tie the entry added first wins: key 1 against stick -1 reads
        // 1, but key 0.4 against stick -0.7 reads -0.7.
        if (std::abs(v) > std::abs(best)) best = v;
    }
    return best;
}

bool InputWorld::ButtonAt(int slot, std::string_view name, int edge) const {
    if (slot < 0)
        throw std::invalid_argument("Input Button " + std::string(name) + " is not setup");
    // Only positive keys count, and each is judged by itself: with two held, letting one go reads
    // as up while the other still reads as held.
    for (const uint32_t i : names_[size_t(slot)].axes) {
        const InputAxis& a = axes_[i].settings;
        for (KeyCode k : {a.positiveButton, a.altPositiveButton}) {
            if (edge == 0 && held(k)) return true;
            if (edge > 0 && down(k)) return true;
            if (edge < 0 && up(k)) return true;
        }
    }
    return false;
}

float InputWorld::Axis(std::string_view name, bool raw) const {
    return AxisAt(FindName(name), name, raw);
}
bool InputWorld::Button(std::string_view name, int edge) const {
    return ButtonAt(FindName(name), name, edge);
}
bool InputWorld::HasAxis(std::string_view name) const {
    return FindName(name) >= 0;
}
float InputWorld::Axis(const InputName& name, bool raw) const {
    return AxisAt(Slot(name), name.name(), raw);
}
bool InputWorld::Button(const InputName& name, int edge) const {
    return ButtonAt(Slot(name), name.name(), edge);
}
bool InputWorld::HasAxis(const InputName& name) const {
    return Slot(name) >= 0;
}

void InputWorld::AddAxis(InputAxis axis) {
    int slot = FindName(axis.name);
    if (slot < 0) {
        names_.push_back({axis.name, {}});
        slot = int(names_.size()) - 1;
        // Only a new name needs a new version; another entry under a known name is found through
        // the same slot.
        namesVersion_ = NextNamesVersion();
    }
    // Takes the size before the push below, which makes it the index of the new entry.
    names_[size_t(slot)].axes.push_back(uint32_t(axes_.size()));
    axes_.push_back({std::move(axis)});
    axesAtRest_ = false;
}

// held_ and sticks_ are left alone, so GetKey stays true for a held key, and at the next frame
// start its axis climbs again from 0.
void InputWorld::ResetAxes() {
    for (AxisState& s : axes_)
        s.value = s.raw = 0.f;
    // Equal sets leave no edges for the rest of this frame.
    prev_ = held_;
    mouseDelta_ = scroll_ = Vector2{0.f};
}

} // namespace engine
