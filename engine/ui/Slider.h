#pragma once
// Slider: a value between minValue and maxValue. Every write is clamped to the range (and rounded
// to a whole number when wholeNumbers is set); onValueChanged runs only when the stored value
// really changes, with the new value. Changing minValue / maxValue afterwards re-clamps the value
// as read, silently.
//
// The fill and handle rectangles, when set, follow the value through their anchors.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    // ---- Settings ----
    float minValue = 0.f;
    float maxValue = 1.f;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Event<float> onValueChanged;

    // The settings, then the value (read back clamped to the range, as value() reads).
    void Reflect(Visitor& v) override;

    // ---- Value ----
    float value() const { return ClampValue(value_); }
    void SetValue(float v);              // clamps, rounds, notifies on change; NaN is ignored
    void SetValueWithoutNotify(float v); // the same without onValueChanged
    // The value as a fraction of the range (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    // A tap sets the value from where it lands along the slider; a press sets it from where it
    // goes down and then follows the pointer while it is dragged.
    bool HandlesPointerClick() const override { return true; }
    bool OnPointerClick(Vector2 screenPoint) override;
    void OnPointerDown(Vector2 screenPoint) override { OnPointerClick(screenPoint); }
    void OnDrag(Vector2 screenPoint) override { OnPointerClick(screenPoint); }
    // Navigation along the slider's own axis steps the value by a tenth of the range (by 1 for
    // whole numbers) towards that end; moves across it leave the slider.
    bool OnMove(Vector2 direction) override;

protected:
    void OnEnable() override { UpdateVisuals(); }

private:
    float ClampValue(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    float value_ = 0.f;
};

} // namespace engine
