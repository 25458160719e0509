#pragma once
// InputWorld: the input service of an engine. Events sent through InputDevice queue here; at the
// start of every frame they are applied, key edges and touch phases are worked out and the axes
// move on. Input, InputDevice and Cursor are the public faces of this state.
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"

namespace engine {

class InputWorld : public EngineService {
public:
    explicit InputWorld(Engine& engine);

    static InputWorld& Current();

    // ---- Snapshot of the current frame ----
    bool held(KeyCode key) const { return Valid(key) && held_[Index(key)]; }
    bool down(KeyCode key) const { return Valid(key) && held_[Index(key)] && !prev_[Index(key)]; }
    bool up(KeyCode key) const { return Valid(key) && !held_[Index(key)] && prev_[Index(key)]; }
    bool anyHeld() const { return held_.any(); }
    bool anyDown() const { return (held_ & ~prev_).any(); }
    bool idle() const { return axesAtRest_ && held_.none() && prev_.none(); }
    Vector2 mousePosition() const { return mouse_; }
    Vector2 mouseDelta() const { return mouseDelta_; }
    Vector2 scroll() const { return scroll_; }
    const std::vector<Touch>& touches() const { return touches_; }
    Vector3 acceleration() const { return acceleration_; }
    float stick(int axis) const { return axis >= 0 && axis < kSticks ? sticks_[axis] : 0.f; }

    float Axis(std::string_view name, bool raw) const;  // throws for an unknown name
    bool Button(std::string_view name, int edge) const; // edge 0 held, 1 down, -1 up
    bool HasAxis(std::string_view name) const;
    float Axis(const InputName& name, bool raw) const;
    bool Button(const InputName& name, int edge) const;
    bool HasAxis(const InputName& name) const;
    void AddAxis(InputAxis axis);
    void ResetAxes();
    // The main key of the first key entry named `button` (KeyBindings uses it).
    void SetButtonKey(std::string_view button, KeyCode key);
    // The look axes "Mouse X" / "Mouse Y": the motion scale of the mouse and of the right stick,
    // and for each whether its "Mouse Y" is reversed.
    void SetLook(float mouseScale, bool mouseInvertY, float stickScale, bool stickInvertY);

    // ---- Cursor ----
    bool cursorVisible = true;
    CursorLockMode cursorLockState = CursorLockMode::None;

    // ---- Queued device events (InputDevice) ----
    enum class EventKind {
        Press,
        Release,
        MouseTo,
        MouseDelta,
        Scroll,
        TouchBegin,
        TouchMove,
        TouchEnd,
        Tilt,
        ReleaseAll,
        Stick // code: the gamepad axis (see InputAxis::axis), value.x its position
    };
    struct DeviceEvent {
        EventKind kind;
        int code = 0; // key code or finger id
        Vector3 value{0.f};
    };
    void Queue(DeviceEvent e) { pending_.push_back(e); }

    void BeginFrame() override;

private:
    struct AxisState {
        InputAxis settings;
        float value = 0.f; // smoothed
        float raw = 0.f;
    };
    // The entries of one name, in the order they were added.
    struct NamedEntries {
        std::string name;
        std::vector<uint32_t> axes; // into axes_
    };
    static bool Valid(KeyCode key) { return int(key) > 0 && int(key) < kKeyCodeCount; }
    int FindName(std::string_view name) const; // into names_, -1 for none
    int Slot(const InputName& name) const {
        return name.names_ == namesVersion_ ? name.slot_ : LookUp(name);
    }
    int LookUp(const InputName& name) const; // finds it again and keeps what it found
    float AxisAt(int slot, std::string_view name, bool raw) const;
    bool ButtonAt(int slot, std::string_view name, int edge) const;
    static size_t Index(KeyCode key) { return size_t(key); }
    bool ApplyKey(const DeviceEvent& e);
    bool ApplyTouch(const DeviceEvent& e);
    void UpdateAxes(float dt);
    float RawOf(const InputAxis& a) const;

    std::bitset<kKeyCodeCount> held_, prev_, changed_;
    Vector2 mouse_{0.f}, mouseDelta_{0.f}, scroll_{0.f};
    Vector3 acceleration_{0.f, 0.f, -1.f}; // lying flat, screen up
    static constexpr int kSticks = 6;
    float sticks_[kSticks] = {};
    std::vector<Touch> touches_;
    std::vector<int> touchChanged_; // fingers whose phase changed in this frame's batch
    std::vector<AxisState> axes_;
    std::vector<NamedEntries> names_;
    uint64_t namesVersion_ = 0; // changes with every name added; no two input worlds share one
    // Every axis read 0 after the last frame start: while no device event comes and no setting
    // changes, the next frame start leaves them so and need not work them out.
    bool axesAtRest_ = false;
    bool bindingsApplied_ = false;
    std::vector<DeviceEvent> pending_, batch_, deferred_;
};

} // namespace engine
