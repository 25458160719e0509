#include "engine/ui/Canvas.h"

#include <utility>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/reflect/Visitor.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiOverlay.h"

namespace engine {

namespace {
Canvas* CanvasAbove(const Canvas& c) {
    const Transform* p = c.transform().parent();
    return p ? p->gameObject().GetComponentInParent<Canvas>() : nullptr;
}
} // namespace

bool Canvas::isRootCanvas() const {
    return CanvasAbove(*this) == nullptr;
}

Canvas* Canvas::rootCanvas() {
    Canvas* c = this;
    while (Canvas* up = CanvasAbove(*c))
        c = up;
    return c;
}

int Canvas::effectiveSortingOrder() const {
    const Canvas* c = this;
    while (!c->overrideSorting) {
        const Canvas* up = CanvasAbove(*c);
        if (!up) break;
        c = up;
    }
    return c->sortingOrder;
}

bool Canvas::isShown() const {
    for (const Canvas* c = this; c; c = CanvasAbove(*c))
        if (!c->isActiveAndEnabled()) return false;
    return true;
}

namespace {
void CollectRects(Transform& t, std::vector<std::pair<RectTransform*, Vector2>>& out) {
    for (Transform* c : t.children()) {
        if (auto* rt = c->gameObject().GetComponent<RectTransform>())
            out.emplace_back(rt, rt->anchoredPosition());
        CollectRects(*c, out);
    }
}
} // namespace

void Canvas::FitToScreen(float width, float height) {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) rt = gameObject().AddComponent<RectTransform>();
    // Everything below keeps its anchored position, so it moves with its anchors.
    std::vector<std::pair<RectTransform*, Vector2>> kept;
    CollectRects(transform(), kept);
    rt->anchorMin = rt->anchorMax = {0.f, 0.f};
    rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = {width, height};
    transform().SetLocalRotation(Identity());
    transform().SetLocalScale(Vec3::one);
    transform().SetLocalPosition({width * 0.5f, height * 0.5f, 0.f});
    for (auto& [child, position] : kept)
        child->SetAnchoredPosition(position);
}

void Canvas::OnEnable() {
    Engine::Current().GetService<UiOverlay>();
}

void Canvas::FitToScreen() {
    FitToScreen(float(Screen::width()), float(Screen::height()));
}

void Canvas::Reflect(Visitor& v) {
    v.Field("renderMode", renderMode);
    v.Field("sortingOrder", sortingOrder);
    v.Field("overrideSorting", overrideSorting);
    v.Field("scaleFactor", scaleFactor);
}

} // namespace engine
