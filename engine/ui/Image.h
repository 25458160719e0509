#pragma once
// Image: a sprite (or a plain coloured rectangle when there is none). Filled images show only
// `fillAmount` of the sprite (health, stamina and progress bars); the amount is kept within 0..1
// on every write, so a bar fed "hp / maxHp" with hp above the maximum reads back as full.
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
