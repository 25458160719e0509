#include "engine/ui/EventSystem.h"

#include <algorithm>
#include "engine/core/GameObject.h"
#include "engine/reflect/Visitor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {
// Enabled systems in the order they were enabled. Refs read as null once their engine is gone.
std::vector<Ref<EventSystem>>& EnabledSystems() {
    static std::vector<Ref<EventSystem>> systems;
    return systems;
}

// Draw order of a graphic: canvas sorting order, then the path of sibling indices from its root.
struct DrawKey {
    int sortingOrder = 0;
    size_t rootSeq = 0;
    std::vector<int> path;
};

bool DrawnAbove(const DrawKey& a, const DrawKey& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (a.rootSeq != b.rootSeq) return a.rootSeq > b.rootSeq;
    // A child draws over its parent; a later sibling over an earlier one.
    return std::lexicographical_compare(b.path.begin(), b.path.end(), a.path.begin(), a.path.end());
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
    std::vector<std::pair<DrawKey, Graphic*>> hits;
    std::vector<const GameObject*> roots; // in the order first met, for a stable root order
    for (Graphic* g : FindObjectsOfType<Graphic>()) {
        if (!g->IsRaycastHit(p)) continue;
        DrawKey key;
        key.sortingOrder = g->canvas()->effectiveSortingOrder();
        const Transform* t = &g->transform();
        for (; t->parent(); t = t->parent())
            key.path.push_back(t->GetSiblingIndex());
        std::reverse(key.path.begin(), key.path.end());
        const GameObject* root = &t->gameObject();
        auto it = std::find(roots.begin(), roots.end(), root);
        key.rootSeq = size_t(it - roots.begin());
        if (it == roots.end()) roots.push_back(root);
        hits.emplace_back(std::move(key), g);
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const auto& a, const auto& b) { return DrawnAbove(a.first, b.first); });
    std::vector<Graphic*> out;
    out.reserve(hits.size());
    for (auto& h : hits)
        out.push_back(h.second);
    return out;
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
