#pragma once
// Button: raises onClick when clicked. Click() is the one path for every caller (game code, the
// autoplay bot, tests, taps): it runs the listeners only if the button could take input now (see
// Selectable). A listener that throws is logged like any engine callback and Click returns.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
    Event<> onClick;

    void Reflect(Visitor& v) override;

    // Runs onClick once; false (and nothing runs) when the button is inactive, disabled, not
    // interactable or locked by a canvas group.
    bool Click();

    bool HandlesPointerClick() const override { return true; }
    bool OnPointerClick(Vector2) override { return Click(); }
    bool OnSubmit() override { return Click(); }
};

} // namespace engine
