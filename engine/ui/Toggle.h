#pragma once
// Toggle: an on/off switch. Clicking flips isOn; every real change raises onValueChanged with the
// new value. The checkmark `graphic` is faded in and out through its canvasAlpha.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable {
public:
    // ---- Settings ----
    Ref<Graphic> graphic; // the checkmark
    Event<bool> onValueChanged;

    // The settings, then isOn.
    void Reflect(Visitor& v) override;

    // ---- Value ----
    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);              // raises onValueChanged when the value changes
    void SetIsOnWithoutNotify(bool on); // changes the value silently

    // Flips the toggle as a click would; false when it cannot take input.
    bool Click();

    bool HandlesPointerClick() const override { return true; }
    bool OnPointerClick(Vector2) override { return Click(); }
    bool OnSubmit() override { return Click(); }

protected:
    void OnEnable() override { UpdateGraphic(); }

private:
    void UpdateGraphic();
    bool isOn_ = true;
};

} // namespace engine
