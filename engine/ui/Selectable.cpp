#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Visitor.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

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
    Color c = !IsInteractable()                ? colors.disabledColor
              : pointerDown_ && pointerInside_ ? colors.pressedColor
              : pointerInside_                 ? colors.highlightedColor
              : IsSelected()                   ? colors.selectedColor
                                               : colors.normalColor;
    const float m = colors.colorMultiplier;
    return {Clamp01(c.r * m), Clamp01(c.g * m), Clamp01(c.b * m), Clamp01(c.a * m)};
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
}

} // namespace engine
