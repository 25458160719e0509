/*
 * Resolves nested canvases by walking up the parent chain, and fits a canvas's rectangle to a
 * screen size in pixels. Root, sorting order and visibility are worked out afresh on each query,
 * so they follow reparenting without any invalidation. Fitting and the check for it share one
 * scale calculation, which keeps the two in agreement.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/reflect/Visitor.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiOverlay.h"

namespace engine {

namespace {
// The search starts at the parent so that a canvas cannot find itself, which would keep the upward
// loops from ending.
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

// A child with order 5 under a root with order 2 yields 2; with overrideSorting set on the child
// it yields 5.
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
// Lists parents before their children and also descends through objects that have no
// RectTransform.
void CollectRects(Transform& t, std::vector<std::pair<RectTransform*, Vector2>>& out) {
    for (Transform* c : t.children()) {
        if (auto* rt = c->gameObject().GetComponent<RectTransform>())
            out.emplace_back(rt, rt->anchoredPosition());
        CollectRects(*c, out);
    }
}
} // namespace

namespace {
float ScaleOf(const Canvas& canvas, float width, float height) {
    const auto* scaler = canvas.GetComponent<CanvasScaler>();
    // Callers divide by the result, so a zero, negative or non-finite scale falls back to 1.
    const float s =
        scaler && scaler->enabled ? scaler->ScaleFor(width, height) : canvas.scaleFactor;
    return std::isfinite(s) && s > 0.f ? s : 1.f;
}
// The tolerance is 0.001 while b is within 1 of zero and grows with b beyond that: against 1920, a
// difference of 1.92 still passes.
bool Close(float a, float b) {
    return std::abs(a - b) <= 1e-3f * std::max(1.f, std::abs(b));
}
} // namespace

bool Canvas::IsFittedTo(float width, float height) const {
    const auto* rt = GetComponent<RectTransform>();
    if (!rt) return false;
    const float s = ScaleOf(*this, width, height);
    const Transform& t = transform();
    const Vector3& scale = t.localScale();
    const Vector3& at = t.localPosition();
    return rt->anchorMin == Vector2(0.f) && rt->anchorMax == Vector2(0.f) &&
           rt->pivot == Vector2(0.5f) && Close(rt->sizeDelta.x, width / s) &&
           Close(rt->sizeDelta.y, height / s) && Close(scale.x, s) && Close(scale.y, s) &&
           Close(at.x, width * 0.5f) && Close(at.y, height * 0.5f) &&
           t.localRotation() == Identity();
}

void Canvas::FitToScreen(float width, float height) {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) rt = gameObject().AddComponent<RectTransform>();
    const float s = ScaleOf(*this, width, height);
    // Without an enabled scaler, scaleFactor is an input and stays as set, even where ScaleOf used
    // 1 in its place.
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled) scaleFactor = s;
    // Everything below keeps its anchored position, so it moves with its anchors.
    std::vector<std::pair<RectTransform*, Vector2>> kept;
    // Positions have to be read before the rectangle changes, since they are written back against
    // the new one.
    CollectRects(transform(), kept);
    rt->anchorMin = rt->anchorMax = {0.f, 0.f};
    rt->pivot = {0.5f, 0.5f};
    // Size times scale gives back the pixels: 1920 x 1080 at scale 2 becomes 960 x 540 units,
    // centred at (960, 540).
    rt->sizeDelta = {width / s, height / s};
    transform().SetLocalRotation(Identity());
    transform().SetLocalScale({s, s, 1.f});
    transform().SetLocalPosition({width * 0.5f, height * 0.5f, 0.f});
    for (auto& [child, position] : kept)
        child->SetAnchoredPosition(position);
}

void Canvas::OnEnable() {
    // The returned service is not needed here; the request itself is the point.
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
