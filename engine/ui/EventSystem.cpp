#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputWorld.h"
#include "engine/reflect/Visitor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {
// Enabled systems in the order they were enabled. Refs read as null once their engine is gone.
std::vector<Ref<EventSystem>>& EnabledSystems() {
    static std::vector<Ref<EventSystem>> systems;
    return systems;
}

} // namespace

EventSystem* EventSystem::current() {
    auto& systems = EnabledSystems();
    // Asked for every widget drawn each frame: the common case is a live first system.
    if (!systems.empty())
        if (EventSystem* first = systems.front().get()) return first;
    std::erase_if(systems, [](const Ref<EventSystem>& r) { return !r; });
    return systems.empty() ? nullptr : systems.front().get();
}

void EventSystem::OnEnable() {
    EnabledSystems().emplace_back(this);
}

void EventSystem::OnDisable() {
    while (!presses_.empty())
        PointerUp(presses_.back().pointer, {});
    SetHovered(kMouse, nullptr);
    std::erase_if(EnabledSystems(),
                  [this](const Ref<EventSystem>& r) { return !r || r.get() == this; });
}

void EventSystem::Start() {
    if (GameObject* first = firstSelectedGameObject.get()) SetSelectedGameObject(first);
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    selected_ = go;
}

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 p) const {
    std::vector<Graphic*> hits;
    for (Graphic* g : FindObjectsOfType<Graphic>())
        if (g->IsRaycastHit(p)) hits.push_back(g);
    // Top-most first: the reverse of the drawing order.
    SortInDrawOrder(hits);
    std::reverse(hits.begin(), hits.end());
    return hits;
}

Graphic* EventSystem::Raycast(Vector2 p) const {
    auto all = RaycastAll(p);
    return all.empty() ? nullptr : all.front();
}

Selectable* EventSystem::HandlerAt(Vector2 p, Graphic** hitOut) const {
    Graphic* hit = Raycast(p);
    if (hitOut) *hitOut = hit;
    if (!hit) return nullptr;
    // The nearest handler at or above the graphic takes the tap (enabled or not: a disabled
    // handler swallows it, as a locked button does).
    for (Transform* t = &hit->gameObject().transform(); t; t = t->parent())
        for (Selectable* s : t->gameObject().GetComponents<Selectable>())
            if (s->HandlesPointerClick()) return s;
    return nullptr;
}

GameObject* EventSystem::Tap(Vector2 p) {
    if (!isActiveAndEnabled()) return nullptr;
    Graphic* hit = nullptr;
    Selectable* handler = HandlerAt(p, &hit);
    if (!hit) {
        SetSelectedGameObject(nullptr);
        return nullptr;
    }
    GameObject& hitObject = hit->gameObject();
    Ref<GameObject> keep(&hitObject);
    if (!handler) {
        SetSelectedGameObject(nullptr);
        return keep.get();
    }
    if (handler->CanReceiveInput()) SetSelectedGameObject(&handler->gameObject());
    handler->OnPointerClick(p);
    return keep.get();
}

EventSystem::Press* EventSystem::PressOf(int pointer) {
    for (Press& press : presses_)
        if (press.pointer == pointer) return &press;
    return nullptr;
}

void EventSystem::SetHovered(int pointer, Selectable* widget) {
    if (pointer != kMouse) return; // a finger only hovers while it presses
    Selectable* old = hovered_.get();
    if (old == widget) return;
    if (old) old->pointerInside_ = false;
    hovered_ = widget;
    if (widget) widget->pointerInside_ = true;
}

void EventSystem::PointerDown(int pointer, Vector2 p) {
    if (!isActiveAndEnabled()) return;
    PointerUp(pointer, p); // a press never seen ending ends now
    Selectable* widget = HandlerAt(p);
    SetHovered(pointer, widget);
    if (!widget || !widget->CanReceiveInput()) return;
    presses_.push_back({pointer, Ref<Selectable>(widget)});
    widget->pointerDown_ = true;
    widget->pointerInside_ = true;
    Ref<Selectable> keep(widget);
    widget->OnPointerDown(p);
    if (Selectable* w = keep.get()) w->pointerInside_ = HandlerAt(p) == w;
}

void EventSystem::PointerMove(int pointer, Vector2 p) {
    if (!isActiveAndEnabled()) return;
    Selectable* under = HandlerAt(p);
    Press* press = PressOf(pointer);
    Selectable* widget = press ? press->widget.get() : nullptr;
    if (!widget) {
        SetHovered(pointer, under);
        return;
    }
    // While pressed, only the pressed widget lights up, and only while the pointer is on it.
    SetHovered(pointer, under == widget ? widget : nullptr);
    widget->pointerInside_ = under == widget;
    if (widget->CanReceiveInput()) widget->OnDrag(p);
}

void EventSystem::PointerUp(int pointer, Vector2) {
    for (auto it = presses_.begin(); it != presses_.end(); ++it) {
        if (it->pointer != pointer) continue;
        if (Selectable* widget = it->widget.get()) {
            widget->pointerDown_ = false;
            // Still over it with the mouse: it stays highlighted; a finger lifted leaves it.
            widget->pointerInside_ = pointer == kMouse && hovered_.get() == widget;
        }
        presses_.erase(it);
        break;
    }
}

// ---- Keyboard and gamepad ---------------------------------------------------------------------

void EventSystem::CaptureKeys(bool captured) {
    if (captured_ && !captured) captureEndFrame_ = Time::frameCount();
    captured_ = captured;
}

bool EventSystem::keysCaptured() const {
    return captured_ || captureEndFrame_ == Time::frameCount();
}

bool EventSystem::shortcutFiredThisFrame() const {
    return shortcutFrame_ == Time::frameCount();
}

// The direction held this frame: the arrow keys, or else the left stick past half way, along its
// larger axis.
Vector2 EventSystem::ReadMove(const InputWorld& input) {
    Vector2 d{0.f};
    if (input.held(KeyCode::UpArrow)) d.y += 1.f;
    if (input.held(KeyCode::DownArrow)) d.y -= 1.f;
    if (input.held(KeyCode::RightArrow)) d.x += 1.f;
    if (input.held(KeyCode::LeftArrow)) d.x -= 1.f;
    if (d.x != 0.f && d.y != 0.f) d.x = 0.f; // one axis at a time: up/down wins
    if (d != Vector2(0.f)) return d;
    const float x = input.stick(0), y = input.stick(1);
    constexpr float kPushed = 0.5f;
    if (std::max(std::abs(x), std::abs(y)) < kPushed) return d;
    if (std::abs(y) >= std::abs(x)) return {0.f, y > 0.f ? 1.f : -1.f};
    return {x > 0.f ? 1.f : -1.f, 0.f};
}

void EventSystem::Navigate(Vector2 direction) {
    GameObject* go = selected_.get();
    Selectable* current = nullptr;
    if (go && go->activeInHierarchy())
        for (Selectable* s : go->GetComponents<Selectable>())
            if (s->IsNavigable()) current = s;
    if (current) {
        if (current->OnMove(direction)) return;
        if (Selectable* next = current->FindSelectable(direction))
            SetSelectedGameObject(&next->gameObject());
        return;
    }
    // Nothing usable selected: the first selection, or the top-most, left-most reachable widget.
    if (GameObject* first = firstSelectedGameObject.get())
        for (Selectable* s : first->GetComponents<Selectable>())
            if (s->IsNavigable() && s->IsReachable()) {
                SetSelectedGameObject(first);
                return;
            }
    Selectable* best = nullptr;
    Vector2 bestAt{0.f};
    for (Selectable* s : FindObjectsOfType<Selectable>()) {
        if (!s->IsNavigable()) continue;
        const Vector2 at = s->ScreenCentre();
        if (best && (at.y < bestAt.y || (at.y == bestAt.y && at.x >= bestAt.x))) continue;
        if (!s->IsReachable()) continue;
        best = s;
        bestAt = at;
    }
    if (best) SetSelectedGameObject(&best->gameObject());
}

void EventSystem::FireShortcut(const InputWorld& input) {
    // Shortcuts answer key presses only: a frame without one looks for none (and allocates
    // nothing).
    if (!input.anyDown()) return;
    const uint64_t version = Engine::Current().structureVersion();
    if (!shortcutsFound_ || version != shortcutsVersion_) {
        FindObjectsOfType(shortcuts_);
        shortcutsVersion_ = version;
        shortcutsFound_ = true;
    }
    std::vector<Graphic*> order;
    std::vector<std::pair<Graphic*, Button*>> pressed;
    for (KeyShortcut* k : shortcuts_) {
        if (!k->isActiveAndEnabled() || !k->Pressed()) continue;
        Button* b = k->UsableButton();
        Graphic* g = b ? b->targetGraphic.get() : nullptr;
        if (!g) g = b ? b->GetComponent<Graphic>() : nullptr;
        if (b) pressed.emplace_back(g, b);
    }
    if (pressed.empty()) return;
    // The top-most: last in drawing order (a button without a graphic counts as bottom-most).
    Button* chosen = pressed.front().second;
    for (auto& [g, b] : pressed)
        if (g) order.push_back(g);
    if (!order.empty()) {
        SortInDrawOrder(order);
        for (auto& [g, b] : pressed)
            if (g == order.back()) chosen = b;
    }
    shortcutFrame_ = Time::frameCount();
    chosen->Click();
}

void EventSystem::Update() {
    HandleKeys();
}

void EventSystem::HandleKeys() {
    if (!sendNavigationEvents || keysCaptured()) {
        heldMove_ = Vector2{0.f};
        return;
    }
    if (GameObject* go = selected_.get())
        if (auto* field = go->GetComponent<InputField>(); field && field->isFocused()) return;

    const InputWorld& input = InputWorld::Current();
    const Vector2 move = ReadMove(input);
    if (move != heldMove_) {
        heldMove_ = move;
        repeatIn_ = repeatDelay;
        if (move != Vector2(0.f)) Navigate(move);
    } else if (move != Vector2(0.f)) {
        repeatIn_ -= Time::unscaledDeltaTime();
        if (repeatIn_ <= 0.f) {
            repeatIn_ += repeatInterval;
            Navigate(move);
        }
    }
    // Submit is read only while there is a selection it could reach.
    if (GameObject* go = selected_.get();
        go && go->activeInHierarchy() && Input::GetButtonDown("Submit"))
        for (Selectable* s : go->GetComponents<Selectable>())
            if (s->IsNavigable() && s->OnSubmit()) break;
    FireShortcut(input);
}

void EventSystem::Reflect(Visitor& v) {
    v.Field("firstSelectedGameObject", firstSelectedGameObject);
    v.Field("sendNavigationEvents", sendNavigationEvents);
    v.Field("pixelDragThreshold", pixelDragThreshold);
    v.Field("repeatDelay", repeatDelay);
    v.Field("repeatInterval", repeatInterval);
}

} // namespace engine
