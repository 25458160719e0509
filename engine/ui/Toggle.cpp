/*
 * Keeps an on/off value and its checkmark in step, with clicks and submits both arriving through
 * Click.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Engine.h"
#include "engine/reflect/Visitor.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    UpdateGraphic();
    // Runs last, so a listener that reads isOn already gets the new value.
    Engine::Current().Guarded(this, "onValueChanged", [&] { onValueChanged.Invoke(on); });
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    // Has no equality check, so the checkmark is refreshed even when the value stays the same.
    isOn_ = on;
    UpdateGraphic();
}

bool Toggle::Click() {
    if (!CanReceiveInput()) return false;
    SetIsOn(!isOn_);
    return true;
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.get()) g->CrossFadeAlpha(isOn_ ? 1.f : 0.f);
}

void Toggle::Reflect(Visitor& v) {
    Selectable::Reflect(v);
    v.Field("graphic", graphic);
    v.Field("onValueChanged", onValueChanged);
    v.Field("isOn", isOn_); // the checkmark follows when the toggle is enabled
}

} // namespace engine
