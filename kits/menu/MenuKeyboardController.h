#pragma once
// MenuKeyboardController: keyboard (and game pad) navigation of the menu panels. Put it on the
// object whose panels it serves; code that opens a panel hands it the element to select first:
//
//   if (auto* keys = GetComponent<menukit::MenuKeyboardController>()) keys->SetNextSelected(item);
//
// The element becomes the selection of the current user-interface event system (so the arrow
// keys and Submit act from there). A null element is ignored; without an event system nothing
// happens.
#include "engine/core/Behaviour.h"

namespace engine {
class GameObject;
}

namespace menukit {

class MenuKeyboardController : public engine::Behaviour {
public:
    // Makes `next` the selected element of the event system.
    void SetNextSelected(engine::GameObject* next);

    void Reflect(engine::Visitor& v) override;
};

} // namespace menukit
