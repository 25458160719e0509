#include "kits/touch/VirtualInputService.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputWorld.h"
#include "engine/math/Math.h"
#include "kits/touch/AxisControl.h"
#include "kits/touch/InputUtility.h"
#include "kits/touch/TouchButton.h"
#include "kits/touch/TouchControl.h"

namespace touchkit {

namespace {
template <class T> void EraseItem(std::vector<T*>& list, const void* item) {
    std::erase_if(list, [item](T* p) { return static_cast<const void*>(p) == item; });
}
bool ValidKey(engine::KeyCode key) {
    return int(key) > 0 && int(key) < engine::kKeyCodeCount;
}
uint64_t NextNamesVersion() {
    static std::atomic<uint64_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed) + 1;
}
} // namespace

VirtualInputService::VirtualInputService(engine::Engine& engine)
    : engine_(engine), namesVersion_(NextNamesVersion()), keys_(size_t(engine::kKeyCodeCount)),
      keyLive_(size_t(engine::kKeyCodeCount), 0) {
    liveKeys_.reserve(size_t(engine::kKeyCodeCount));
    // The engine's snapshot must be taken before the controls read it each frame, so the input
    // service has to exist (and run its frame start) before this one.
    engine.GetService<engine::InputWorld>();
}

VirtualInputService& VirtualInputService::Current() {
    return engine::Engine::Current().GetService<VirtualInputService>();
}

// ---- Reading ---------------------------------------------------------------------------------

float VirtualInputService::Axis(std::string_view name, bool raw, bool keyboard, bool touch) const {
    bool known = false;
    float best = 0.f;
    if (engine::Input::HasAxis(name)) {
        known = true;
        if (keyboard) best = raw ? engine::Input::GetAxisRaw(name) : engine::Input::GetAxis(name);
    }
    if (const AxisState* s = FindAxis(name)) {
        known = true;
        const float v = raw ? s->raw : s->value;
        if (touch && std::abs(v) > std::abs(best)) best = v;
    }
    if (!known) throw std::invalid_argument("Input Axis " + std::string(name) + " is not setup");
    return best;
}

bool VirtualInputService::HasAxis(std::string_view name) const {
    return engine::Input::HasAxis(name) || FindAxis(name);
}

bool VirtualInputService::Read(const Edge& e, int edge) {
    if (edge == 0) return e.held;
    if (edge > 0) return e.held && !e.previous;
    return !e.held && e.previous;
}

bool VirtualInputService::Button(std::string_view name, int edge, bool keyboard, bool touch) const {
    bool known = false, result = false;
    if (engine::Input::HasAxis(name)) {
        known = true;
        if (keyboard)
            result = edge == 0  ? engine::Input::GetButton(name)
                     : edge > 0 ? engine::Input::GetButtonDown(name)
                                : engine::Input::GetButtonUp(name);
    }
    if (const Edge* e = FindButton(name)) {
        known = true;
        if (touch && Read(*e, edge)) result = true;
    }
    if (!known) throw std::invalid_argument("Input Button " + std::string(name) + " is not setup");
    return result;
}

float VirtualInputService::TouchAxisRaw(std::string_view name) const {
    const AxisState* s = FindAxis(name);
    return s && std::abs(s->raw) > 0.f ? s->raw : 0.f;
}

bool VirtualInputService::TouchButtonState(std::string_view name, int edge) const {
    const Edge* e = FindButton(name);
    return e && Read(*e, edge);
}

void VirtualInputService::Find(const TouchName& name) const {
    name.axis_ = name.button_ = -1;
    for (size_t i = 0; i < axes_.size() && name.axis_ < 0; ++i)
        if (engine::SameInputName(axes_[i].name, name.name())) name.axis_ = int(i);
    for (size_t i = 0; i < buttons_.size() && name.button_ < 0; ++i)
        if (engine::SameInputName(buttons_[i].name, name.name())) name.button_ = int(i);
    name.names_ = namesVersion_;
}

float VirtualInputService::TouchAxisRaw(const TouchName& name) const {
    Resolve(name);
    if (name.axis_ < 0) return 0.f;
    const float raw = axes_[size_t(name.axis_)].raw;
    return std::abs(raw) > 0.f ? raw : 0.f;
}

bool VirtualInputService::TouchButtonState(const TouchName& name, int edge) const {
    Resolve(name);
    return name.button_ >= 0 && Read(buttons_[size_t(name.button_)].edge, edge);
}

bool VirtualInputService::Key(engine::KeyCode key, int edge, bool keyboard, bool touch) const {
    bool result = false;
    if (keyboard)
        result = edge == 0  ? engine::Input::GetKey(key)
                 : edge > 0 ? engine::Input::GetKeyDown(key)
                            : engine::Input::GetKeyUp(key);
    if (touch && ValidKey(key) && Read(keys_[size_t(key)], edge)) result = true;
    return result;
}

// ---- Presses from code -----------------------------------------------------------------------

void VirtualInputService::QueueButton(std::string_view name, bool pressed) {
    ButtonNamed(name); // known from now on
    pending_.push_back({std::string(name), engine::KeyCode::None, pressed});
}

void VirtualInputService::QueueKey(engine::KeyCode key, bool pressed) {
    if (!ValidKey(key)) return;
    pending_.push_back({std::string(), key, pressed});
}

// ---- Registration ----------------------------------------------------------------------------

int VirtualInputService::Priority(const TouchControl& c) {
    return c.touchPriority();
}

void VirtualInputService::AddControl(TouchControl& control) {
    if (std::find(controls_.begin(), controls_.end(), &control) != controls_.end()) return;
    const int priority = Priority(control);
    auto at = std::find_if(controls_.begin(), controls_.end(),
                           [&](TouchControl* c) { return Priority(*c) > priority; });
    controls_.insert(at, &control);
    if (auto* axes = dynamic_cast<AxisControl*>(&control)) {
        axisControls_.push_back(AxisFeed{axes, {}, {-1, -1}});
        if (!axes->horizontalAxisName.empty()) AxisNamed(axes->horizontalAxisName);
        if (!axes->verticalAxisName.empty()) AxisNamed(axes->verticalAxisName);
    }
    if (auto* button = dynamic_cast<TouchButton*>(&control)) {
        touchButtons_.push_back(button);
        if (!button->buttonName.empty()) ButtonNamed(button->buttonName);
    }
}

void VirtualInputService::RemoveControl(TouchControl& control) {
    EraseItem(controls_, &control);
    std::erase_if(axisControls_, [&control](const AxisFeed& f) {
        return static_cast<const void*>(f.control) == &control;
    });
    EraseItem(touchButtons_, &control);
}

void VirtualInputService::AddUtility(InputUtility& utility) {
    if (std::find(utilities_.begin(), utilities_.end(), &utility) == utilities_.end())
        utilities_.push_back(&utility);
}

void VirtualInputService::RemoveUtility(InputUtility& utility) {
    EraseItem(utilities_, &utility);
}

InputUtility* VirtualInputService::firstUtility() const {
    return utilities_.empty() ? nullptr : utilities_.front();
}

bool VirtualInputService::IsHeldByOther(int fingerId, const TouchControl& asking) const {
    for (const TouchControl* c : controls_)
        if (c != &asking && c->finger_ == fingerId) return true;
    return false;
}

// ---- Frame start -----------------------------------------------------------------------------

void VirtualInputService::BeginFrame() {
    for (NamedEdge& b : buttons_)
        b.edge.previous = b.edge.held, b.edge.changed = false, b.edge.buttonHolds = 0;
    for (uint16_t i : liveKeys_) {
        Edge& k = keys_[i];
        k.previous = k.held, k.changed = false, k.buttonHolds = 0;
    }

    // Presses from code: one change per button or key per frame, the rest waits its turn.
    batch_.swap(deferred_);
    batch_.insert(batch_.end(), pending_.begin(), pending_.end());
    pending_.clear();
    deferred_.clear();
    for (Pending& p : batch_) {
        Edge& e = p.button.empty() ? LiveKey(p.key) : ButtonNamed(p.button);
        if (e.changed) {
            deferred_.push_back(std::move(p));
        } else if (e.byCode != p.pressed) {
            e.byCode = p.pressed;
            e.changed = true;
        }
    }
    batch_.clear();

    // Controls, highest priority first. A control's poll may switch controls on or off; those
    // that left the list are skipped, those that joined wait for the next frame.
    polling_.assign(controls_.begin(), controls_.end());
    for (TouchControl* c : polling_)
        if (std::find(controls_.begin(), controls_.end(), c) != controls_.end())
            engine_.Guarded(c, "Poll", [&] { c->Poll(*this); });

    for (TouchButton* b : touchButtons_) {
        if (!b->isPressed()) continue;
        if (!b->buttonName.empty()) ++ButtonNamed(b->buttonName).buttonHolds;
        if (ValidKey(b->key)) ++LiveKey(b->key).buttonHolds;
    }
    for (NamedEdge& b : buttons_)
        b.edge.held = b.edge.byCode || b.edge.buttonHolds > 0;
    std::erase_if(liveKeys_, [this](uint16_t i) {
        Edge& k = keys_[i];
        k.held = k.byCode || k.buttonHolds > 0;
        const bool quiet = !k.held && !k.previous && !k.byCode;
        if (quiet) keyLive_[i] = 0;
        return quiet;
    });

    // Axes: the largest deflection of the active controls, then smoothing on unscaled time.
    for (AxisState& a : axes_)
        a.raw = 0.f;
    for (AxisFeed& feed : axisControls_) {
        AxisControl* c = feed.control;
        const engine::Vector2 v = c->value();
        const std::string* names[2] = {&c->horizontalAxisName, &c->verticalAxisName};
        const float amounts[2] = {v.x, v.y};
        for (int k = 0; k < 2; ++k) {
            const std::string& name = *names[k];
            if (name.empty()) continue;
            if (feed.slots[k] < 0 || feed.names[k] != name) {
                feed.slots[k] = int(&AxisNamed(name) - axes_.data());
                feed.names[k] = name;
            }
            AxisState& a = axes_[size_t(feed.slots[k])];
            if (std::abs(amounts[k]) > std::abs(a.raw)) a.raw = amounts[k];
        }
    }
    const float dt = engine::Time::unscaledDeltaTime();
    for (AxisState& a : axes_) {
        if (a.raw != 0.f) {
            if (a.value * a.raw < 0.f) a.value = 0.f; // reversing starts from the centre
            a.value = engine::MoveTowards(a.value, a.raw, sensitivity * dt);
        } else {
            a.value = engine::MoveTowards(a.value, 0.f, gravity * dt);
        }
    }
}

// ---- Tables ----------------------------------------------------------------------------------

VirtualInputService::Edge& VirtualInputService::LiveKey(engine::KeyCode key) {
    const auto i = uint16_t(key);
    if (!keyLive_[i]) {
        keyLive_[i] = 1;
        liveKeys_.push_back(i);
    }
    return keys_[i];
}

VirtualInputService::AxisState& VirtualInputService::AxisNamed(const std::string& name) {
    for (AxisState& a : axes_)
        if (engine::SameInputName(a.name, name)) return a;
    axes_.push_back({name});
    namesVersion_ = NextNamesVersion();
    return axes_.back();
}

const VirtualInputService::AxisState* VirtualInputService::FindAxis(std::string_view name) const {
    for (const AxisState& a : axes_)
        if (engine::SameInputName(a.name, name)) return &a;
    return nullptr;
}

VirtualInputService::Edge& VirtualInputService::ButtonNamed(std::string_view name) {
    for (NamedEdge& b : buttons_)
        if (engine::SameInputName(b.name, name)) return b.edge;
    buttons_.push_back({std::string(name), {}});
    namesVersion_ = NextNamesVersion();
    return buttons_.back().edge;
}

const VirtualInputService::Edge* VirtualInputService::FindButton(std::string_view name) const {
    for (const NamedEdge& b : buttons_)
        if (engine::SameInputName(b.name, name)) return &b.edge;
    return nullptr;
}

} // namespace touchkit
