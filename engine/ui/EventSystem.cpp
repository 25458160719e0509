#include "engine/ui/EventSystem.h"

#include <algorithm>
#include "engine/core/GameObject.h"
#include "engine/reflect/Visitor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Graphic.h"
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
        return &hitObject;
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

void EventSystem::Reflect(Visitor& v) {
    v.Field("firstSelectedGameObject", firstSelectedGameObject);
    v.Field("sendNavigationEvents", sendNavigationEvents);
    v.Field("pixelDragThreshold", pixelDragThreshold);
}

} // namespace engine
