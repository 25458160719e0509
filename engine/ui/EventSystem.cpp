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

GameObject* EventSystem::Tap(Vector2 p) {
    if (!isActiveAndEnabled()) return nullptr;
    Graphic* hit = Raycast(p);
    if (!hit) {
        SetSelectedGameObject(nullptr);
        return nullptr;
    }
    GameObject& hitObject = hit->gameObject();
    Ref<GameObject> keep(&hitObject);
    // The nearest handler at or above the graphic takes the tap (enabled or not: a disabled
    // handler swallows it, as a locked button does).
    Selectable* handler = nullptr;
    for (Transform* t = &hitObject.transform(); t && !handler; t = t->parent())
        for (Selectable* s : t->gameObject().GetComponents<Selectable>())
            if (s->HandlesPointerClick()) {
                handler = s;
                break;
            }
    if (!handler) {
        SetSelectedGameObject(nullptr);
        return &hitObject;
    }
    if (handler->CanReceiveInput()) SetSelectedGameObject(&handler->gameObject());
    handler->OnPointerClick(p);
    return keep.get();
}

void EventSystem::Reflect(Visitor& v) {
    v.Field("firstSelectedGameObject", firstSelectedGameObject);
    v.Field("sendNavigationEvents", sendNavigationEvents);
    v.Field("pixelDragThreshold", pixelDragThreshold);
}

} // namespace engine
