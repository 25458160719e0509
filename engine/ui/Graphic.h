#pragma once
// Graphic: the base of every drawable UI element (Text, Image, RawImage). It carries the colour,
// whether taps can hit it, and the canvas-renderer alpha that toggles and fades use without
// touching `color`.
#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
public:
    // ---- Settings ----
    Color color = Color::white();
    bool raycastTarget = true; // taps can hit this graphic

    // Run-time fade applied on top of `color` (a toggle's checkmark, CrossFadeAlpha).
    float canvasAlpha = 1.f;
    void CrossFadeAlpha(float alpha) { canvasAlpha = Clamp01(alpha); }

    // Derived graphics list these through Graphic::Reflect, then their own fields.
    void Reflect(Visitor& v) override;

    // ---- Queries ----
    Canvas* canvas() const; // nearest canvas above (or on) this object
    RectTransform* rectTransform() const;
    // Enabled, active, under a canvas, and every canvas above shown.
    bool isShown() const;
    // Alpha as drawn: color.a x canvasAlpha x the canvas groups above.
    float EffectiveAlpha() const;
    // Whether a tap at this screen point hits the graphic (shown, a raycast target, not blocked
    // by a canvas group, inside the rectangle).
    bool IsRaycastHit(Vector2 screenPoint) const;

protected:
    Graphic() = default;
};

} // namespace engine
