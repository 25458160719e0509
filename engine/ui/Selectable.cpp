/*
 * Decides whether a widget may take input, which tint it shows and which widget a directional move
 * selects next. Hover and press flags combine with the current EventSystem's selection to pick the
 * tint, which is worked out on each call rather than cached. Navigation filters candidates with
 * IsNavigable, ranks them by screen position and confirms them with IsReachable, which asks the
 * EventSystem what sits at a point.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <limits>
#include "engine/core/GameObject.h"
#include "engine/reflect/Visitor.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

// Without this reset, a widget disabled in the middle of a press would still count as held and
// hovered when enabled again, and would show the pressed tint.
void Selectable::OnDisable() {
    pointerInside_ = pointerDown_ = false;
}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(gameObject());
}

bool Selectable::CanReceiveInput() const {
    return isActiveAndEnabled() && gameObject().activeInHierarchy() && IsInteractable();
}

bool Selectable::IsSelected() const {
    const EventSystem* es = EventSystem::current();
    return es && es->currentSelectedGameObject() == &gameObject();
}

void Selectable::Select() {
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(&gameObject());
}

Color Selectable::CurrentTint() const {
    if (transition != Transition::ColorTint) return Color::white();
    return CurrentTint(interactable && CanvasGroup::AllowsInteraction(gameObject()));
}

Color Selectable::CurrentTint(bool groupsAllowInteraction) const {
    if (transition != Transition::ColorTint) return Color::white();
    // Order decides the state. A press dragged off the widget matches neither pressed nor
    // highlighted, so it shows the selected or normal colour until the pointer returns.
    Color c = !(interactable && groupsAllowInteraction) ? colors.disabledColor
              : pointerDown_ && pointerInside_          ? colors.pressedColor
              : pointerInside_                          ? colors.highlightedColor
              : IsSelected()                            ? colors.selectedColor
                                                        : colors.normalColor;
    // The multiplier scales alpha as well as colour: at 2, a disabled colour of 0.78 with alpha
    // 0.5 becomes 1 with alpha 1.
    const float m = colors.colorMultiplier;
    // Asked for every tinted graphic drawn each frame: clamped here rather than by a call each.
    auto clamp01 = [](float v) { return v < 0.f ? 0.f : v > 1.f ? 1.f : v; };
    return {clamp01(c.r * m), clamp01(c.g * m), clamp01(c.b * m), clamp01(c.a * m)};
}

// ---- Navigation ------------------------------------------------------------------------------

namespace {
// The screen rectangle of a widget: centre and half size (from its four world corners).
struct ScreenBox {
    Vector2 centre{0.f}, half{0.f};
};
ScreenBox BoxOf(const Selectable& s) {
    const RectTransform* rt = s.GetComponent<RectTransform>();
    // Without a rectangle the widget counts as a point at its position, so navigation can still
    // start from it or land on it.
    if (!rt) {
        const Vector3 p = s.transform().position();
        return {{p.x, p.y}, {0.f, 0.f}};
    }
    Vector3 c[4];
    rt->GetWorldCorners(c);
    // Rotation or negative scale can put any corner at the extremes, so all four are folded into
    // an axis-aligned box instead of trusting c[0] and c[2].
    Vector2 lo{c[0].x, c[0].y}, hi = lo;
    for (const Vector3& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

} // namespace

bool Selectable::IsReachable() const {
    const Vector2 c = ScreenCentre();
    // The test is on the centre alone: a widget half off screen still passes while its centre lies
    // on screen, and the screen borders count as inside.
    if (c.x < 0.f || c.y < 0.f || c.x > float(Screen::width()) || c.y > float(Screen::height()))
        return false;
    // With no current EventSystem there is nothing to hit-test against, so being on screen is
    // enough.
    const EventSystem* es = EventSystem::current();
    return !es || es->HandlerAt(c) == this;
}

bool Selectable::IsNavigable() const {
    return navigation.mode != Navigation::Mode::None && CanReceiveInput();
}

Vector2 Selectable::ScreenCentre() const {
    return BoxOf(*this).centre;
}

Selectable* Selectable::FindSelectable(Vector2 dir) const {
    using Mode = Navigation::Mode;
    switch (navigation.mode) {
    case Mode::None:
        return nullptr;
    case Mode::Explicit: {
        // The vertical component is checked first, so a diagonal direction resolves to up or down.
        const Ref<Selectable>& next = dir.y > 0.f   ? navigation.selectOnUp
                                      : dir.y < 0.f ? navigation.selectOnDown
                                      : dir.x < 0.f ? navigation.selectOnLeft
                                                    : navigation.selectOnRight;
        Selectable* s = next.get();
        // An unusable neighbour ends the move; the search below is not tried as a fallback.
        // IsReachable is not asked either, so an explicit link can lead to a covered or off-screen
        // widget.
        return s && s->IsNavigable() ? s : nullptr;
    }
    case Mode::Horizontal:
        if (dir.y != 0.f) return nullptr;
        break;
    case Mode::Vertical:
        if (dir.x != 0.f) return nullptr;
        break;
    case Mode::Automatic:
        break;
    }
    // The nearest widget beyond this one's edge in the direction: the one with the largest
    // distance along the direction over squared distance, so a close widget slightly off the
    // line beats a far one right on it, and one far to the side loses to both.
    const ScreenBox box = BoxOf(*this);
    // Start from the middle of the edge facing the move: a box centred at (100, 50) with half size
    // (40, 10) moving right starts at (140, 50).
    const Vector2 from = box.centre + Vector2(dir.x * box.half.x, dir.y * box.half.y);
    Selectable* best = nullptr;
    float bestScore = -std::numeric_limits<float>::infinity();
    for (Selectable* s : FindObjectsOfType<Selectable>()) {
        if (s == this || !s->IsNavigable()) continue;
        const Vector2 to = s->ScreenCentre() - from;
        const float along = to.x * dir.x + to.y * dir.y;
        // Drops widgets behind or level with the edge. It also keeps the division below from
        // seeing a zero distance, since a positive projection needs a non-zero offset.
        if (along <= 0.f) continue;
        // Moving right, an offset of (10, 5) scores 10/125 = 0.08, (40, 0) scores 40/1600 = 0.025
        // and (10, 60) scores 10/3700, about 0.003.
        const float score = along / (to.x * to.x + to.y * to.y);
        // On equal scores the widget found first stays. Reachability is asked last, only of a
        // widget that would take the lead; a covered one leaves best unchanged, so a lower-scoring
        // widget can still win.
        if (score <= bestScore || !s->IsReachable()) continue;
        best = s;
        bestScore = score;
    }
    return best;
}

void Navigation::Reflect(Visitor& v) {
    v.Field("mode", mode);
    v.Field("selectOnUp", selectOnUp);
    v.Field("selectOnDown", selectOnDown);
    v.Field("selectOnLeft", selectOnLeft);
    v.Field("selectOnRight", selectOnRight);
}

void ColorBlock::Reflect(Visitor& v) {
    v.Field("normalColor", normalColor);
    v.Field("highlightedColor", highlightedColor);
    v.Field("pressedColor", pressedColor);
    v.Field("selectedColor", selectedColor);
    v.Field("disabledColor", disabledColor);
    v.Field("colorMultiplier", colorMultiplier);
    v.Field("fadeDuration", fadeDuration);
}

void Selectable::Reflect(Visitor& v) {
    v.Field("interactable", interactable);
    v.Field("targetGraphic", targetGraphic);
    v.Field("transition", transition);
    v.Field("colors", colors);
    v.Field("navigation", navigation);
}

} // namespace engine
