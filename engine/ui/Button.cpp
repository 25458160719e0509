#include "engine/ui/Button.h"

#include "engine/core/Engine.h"

namespace engine {

bool Button::Click() {
    if (!CanReceiveInput()) return false;
    Engine::Current().Guarded(this, "onClick", [&] { onClick.Invoke(); });
    return true;
}

} // namespace engine
