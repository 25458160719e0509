#pragma once
// VirtualInputService: the state behind VirtualInput, one per engine (made on first use). At the
// start of every frame, right after the engine's input snapshot, it polls the active controls,
// applies the virtual button and key presses sent since the last frame, sets each virtual
// axis's raw value from the controls and moves its smoothed value on (unscaled time).
//
// Game code talks to VirtualInput (or an InputUtility); controls and utilities register here
// themselves. This header is for the kit's own components and for tests that look inside.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/input/KeyCode.h"
#include "kits/touch/VirtualInput.h"

namespace touchkit {

class AxisControl;
class InputUtility;
class TouchButton;
class TouchControl;

class VirtualInputService : public engine::EngineService {
public:
    explicit VirtualInputService(engine::Engine& engine);

    // The current engine's service.
    static VirtualInputService& Current();

    // ---- Smoothing of the virtual axes (units per second, like the input settings) ----
    float sensitivity = 3.f; // towards the controls' deflection
    float gravity = 3.f;     // back to 0 once no control deflects the axis

    // ---- Reading (sources chosen by the caller) ----
    // Largest magnitude of the chosen sources: the keyboard's axis of that name (when the input
    // settings have one) and the virtual axis (when a control has ever named it). Throws
    // std::invalid_argument when neither source knows the name.
    float Axis(std::string_view name, bool raw, bool keyboard, bool touch) const;
    bool HasAxis(std::string_view name) const;
    // edge 0 held, 1 went down this frame, -1 came up this frame. Unknown names throw.
    bool Button(std::string_view name, int edge, bool keyboard, bool touch) const;
    bool Key(engine::KeyCode key, int edge, bool keyboard, bool touch) const;
    // The touch controls alone: the raw value of the virtual axis of that name and the state of
    // the virtual button, 0 / false for a name no control or code has named.
    float TouchAxisRaw(std::string_view name) const;
    bool TouchButtonState(std::string_view name, int edge) const;
    float TouchAxisRaw(const TouchName& name) const;
    bool TouchButtonState(const TouchName& name, int edge) const;
    // Number of controls taking part (enabled, on active objects).
    int activeControlCount() const { return int(controls_.size()); }

    // ---- Presses from code (seen from the next frame; one change per frame, none lost) ----
    void QueueButton(std::string_view name, bool pressed);
    void QueueKey(engine::KeyCode key, bool pressed);

    // ---- Registration (the kit's components) ----
    void AddControl(TouchControl& control);
    void RemoveControl(TouchControl& control);
    void AddUtility(InputUtility& utility);
    void RemoveUtility(InputUtility& utility);
    InputUtility* firstUtility() const;
    // Whether another control holds this finger.
    bool IsHeldByOther(int fingerId, const TouchControl& asking) const;

    void BeginFrame() override;

private:
    struct Edge {
        bool byCode = false;   // pressed through QueueButton / QueueKey
        bool held = false;     // this frame
        bool previous = false; // last frame
        bool changed = false;  // byCode changed in this frame's batch
        int buttonHolds = 0;   // touch buttons holding it this frame
    };
    struct NamedEdge {
        std::string name;
        Edge edge;
    };
    struct AxisState {
        std::string name;
        float raw = 0.f;
        float value = 0.f;
    };
    struct Pending {
        std::string button; // empty for a key
        engine::KeyCode key = engine::KeyCode::None;
        bool pressed = false;
    };

    static int Priority(const TouchControl& c);
    AxisState& AxisNamed(const std::string& name);
    const AxisState* FindAxis(std::string_view name) const;
    Edge& ButtonNamed(std::string_view name);
    const Edge* FindButton(std::string_view name) const;
    static bool Read(const Edge& e, int edge);
    Edge& LiveKey(engine::KeyCode key); // the key's edge, now walked every frame
    void Resolve(const TouchName& name) const {
        if (name.names_ != namesVersion_) Find(name);
    }
    void Find(const TouchName& name) const;

    engine::Engine& engine_;
    std::vector<TouchControl*> controls_; // by priority, then registration order
    // An axis control with the places of the axes it feeds, found again only when it names
    // another axis.
    struct AxisFeed {
        AxisControl* control = nullptr;
        std::string names[2]; // horizontal, vertical: the names the slots were found for
        int slots[2] = {-1, -1};
    };
    std::vector<AxisFeed> axisControls_;
    std::vector<TouchButton*> touchButtons_;
    std::vector<InputUtility*> utilities_;
    std::vector<AxisState> axes_;
    std::vector<NamedEdge> buttons_;
    // Changes whenever axes_ or buttons_ gain a name (neither ever loses one); no two services
    // share a value.
    uint64_t namesVersion_ = 0;
    std::vector<Edge> keys_;
    // The keys with any state (held this or last frame, pressed by code): the only ones a frame
    // start walks. Every other key's edge is all false and stays so until something presses it.
    std::vector<uint16_t> liveKeys_;
    std::vector<uint8_t> keyLive_; // by key: listed in liveKeys_
    std::vector<Pending> pending_, deferred_, batch_;
    std::vector<TouchControl*> polling_; // reused each frame
};

} // namespace touchkit
