#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/reflect/Visitor.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

float CanvasScaler::ScaleFor(float width, float height) const {
    const ScaleInputs inputs{uiScaleMode,     scaleFactor,        referenceResolution,
                             screenMatchMode, matchWidthOrHeight, width,
                             height};
    if (lastScale_ > 0.f && inputs == lastInputs_) return lastScale_;
    float s = scaleFactor;
    if (uiScaleMode == ScaleMode::ScaleWithScreenSize && referenceResolution.x > 0.f &&
        referenceResolution.y > 0.f && width > 0.f && height > 0.f) {
        const float byWidth = width / referenceResolution.x;
        const float byHeight = height / referenceResolution.y;
        switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            s = std::min(byWidth, byHeight);
            break;
        case ScreenMatchMode::Shrink:
            s = std::max(byWidth, byHeight);
            break;
        default: {
            const float t = Clamp01(matchWidthOrHeight);
            s = std::exp2(Lerp(std::log2(byWidth), std::log2(byHeight), t));
            break;
        }
        }
    }
    lastInputs_ = inputs;
    lastScale_ = std::isfinite(s) && s > 0.f ? s : 1.f;
    return lastScale_;
}

void CanvasScaler::Fit() {
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas || !canvas->isRootCanvas() || canvas->renderMode == RenderMode::WorldSpace) return;
    const float w = float(Screen::width()), h = float(Screen::height());
    if (!canvas->IsFittedTo(w, h)) canvas->FitToScreen(w, h);
}

void CanvasScaler::Reflect(Visitor& v) {
    v.Field("uiScaleMode", uiScaleMode);
    v.Field("scaleFactor", scaleFactor);
    v.Field("referenceResolution", referenceResolution);
    v.Field("screenMatchMode", screenMatchMode);
    v.Field("matchWidthOrHeight", matchWidthOrHeight);
}

} // namespace engine
