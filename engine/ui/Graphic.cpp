/*
 * Answers what drawing and hit testing ask of a UI element: its canvas, visibility, alpha and
 * whether a point hits it. The canvas, rectangle and groups are looked up on each call, so
 * reparenting needs no update here.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Visitor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Canvas* Graphic::canvas() const {
    return GetComponentInParent<Canvas>();
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

bool Graphic::isShown() const {
    if (!isActiveAndEnabled()) return false;
    const Canvas* c = canvas();
    return c && c->isShown();
}

float Graphic::EffectiveAlpha() const {
    return color.a * canvasAlpha * CanvasGroup::CombinedAlpha(gameObject());
}

bool Graphic::IsRaycastHit(Vector2 screenPoint) const {
    if (!raycastTarget || !isShown()) return false;
    const RectTransform* rt = rectTransform();
    // No rectangle means no hit; the groups are asked only about a point inside it.
    if (!rt || !rt->ContainsPoint(screenPoint)) return false;
    return CanvasGroup::AllowsRaycasts(gameObject());
}

void Graphic::Reflect(Visitor& v) {
    v.Field("color", color);
    v.Field("raycastTarget", raycastTarget);
    v.Field("canvasAlpha", canvasAlpha);
}

} // namespace engine
