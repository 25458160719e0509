/*
 * Passes the element a newly opened panel wants focused to the event system; it keeps no state to
 * reflect.
 */
#include "kits/menu/MenuKeyboardController.h"

#include "engine/ui/EventSystem.h"

namespace menukit {

void MenuKeyboardController::SetNextSelected(engine::GameObject* next) {
    if (!next) return;
    if (engine::EventSystem* events = engine::EventSystem::current())
        events->SetSelectedGameObject(next);
}

void MenuKeyboardController::Reflect(engine::Visitor&) {}

} // namespace menukit
