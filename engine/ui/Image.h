#pragma once
// Image: a sprite (or a plain coloured rectangle when there is none), drawn by type:
//   Simple  the sprite stretched over the rectangle (or fitted inside it with preserveAspect)
//   Sliced  nine cells cut by the sprite's border: the corners keep their size, the edges
//           stretch along one axis, the centre (unless fillCenter is off) along both
//   Tiled   the sprite repeated at its own size from the bottom-left corner, the last row and
//           column cut off at the rectangle's edges
//   Filled  only `fillAmount` of the sprite (health, stamina and progress bars, cool-down rings):
//           Horizontal from the left (fillOrigin 0) or the right (1); Vertical from the bottom
//           (0) or the top (1); Radial360 around the centre starting at the bottom, right, top
//           or left (0..3); Radial180 around the middle of the bottom, left, top or right edge
//           (0..3); Radial90 around the bottom-left, top-left, top-right or bottom-right corner
//           (0..3). Radial fills sweep clockwise or anticlockwise as fillClockwise says; the
//           angles are those of the rectangle squashed to a square, so a quarter of a Radial360
//           fill is exactly one quarter of the rectangle.
// The amount is kept within 0..1 on every write, so a bar fed "hp / maxHp" with hp above the
// maximum reads back as full.
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    // ---- Settings ----
    Ref<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    bool fillCenter = true; // Sliced: draw the middle cell

    // The settings, then fillAmount (through SetFillAmount).
    void Reflect(Visitor& v) override;

    // ---- Fill ----
    // Clamped to 0..1; NaN (0 / 0 upstream) is stored as 0.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    // ---- Sizing ----
    // Sizes the RectTransform to the sprite's pixel size (no-op without sprite or rectangle).
    void SetNativeSize();

private:
    float fillAmount_ = 1.f;
};

} // namespace engine
