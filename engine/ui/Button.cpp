/*
 * Gates clicks on input state and runs listeners under the engine's guard, so true means they were
 * invoked, not that they succeeded.
 */
#include "engine/ui/Button.h"

#include "engine/core/Engine.h"
#include "engine/reflect/Visitor.h"

namespace engine {

bool Button::Click() {
    if (!CanReceiveInput()) return false;
    Engine::Current().Guarded(this, "onClick", [&] { onClick.Invoke(); });
    return true;
}

void Button::Reflect(Visitor& v) {
    Selectable::Reflect(v);
    v.Field("onClick", onClick);
}

} // namespace engine
