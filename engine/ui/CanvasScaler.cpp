#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Visitor.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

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

CanvasScaler::FitInputs CanvasScaler::FitInputsNow(float width, float height) const {
    const CanvasScaler* s = firstScaler_;
    FitInputs in;
    in.width = width;
    in.height = height;
    in.scale = s && s->enabled ? s->ScaleFor(width, height) : canvas_->scaleFactor;
    in.placement = canvas_->transform().placementVersion();
    const RectTransform* rt = canvasRect_;
    in.anchorMin = rt ? rt->anchorMin : Vector2(0.f);
    in.anchorMax = rt ? rt->anchorMax : Vector2(0.f);
    in.pivot = rt ? rt->pivot : Vector2(0.f);
    in.sizeDelta = rt ? rt->sizeDelta : Vector2(0.f);
    return in;
}

void CanvasScaler::Fit() {
    const Engine* engine = Engine::TryCurrent();
    const uint64_t version = engine ? engine->structureVersion() : 0;
    if (!engine || engine != foundEngine_ || version != foundVersion_) {
        canvas_ = GetComponent<Canvas>();
        rootCanvas_ = canvas_ && canvas_->isRootCanvas();
        canvasRect_ = GetComponent<RectTransform>();
        firstScaler_ = GetComponent<CanvasScaler>();
        foundEngine_ = engine;
        foundVersion_ = version;
        fittedKnown_ = false;
    }
    Canvas* canvas = canvas_;
    if (!canvas || !rootCanvas_ || canvas->renderMode == RenderMode::WorldSpace) return;
    const float w = float(Screen::width()), h = float(Screen::height());
    // The full check only when something it reads changed since the canvas was last found
    // fitted: the screen, the scale, the canvas's placement or its rectangle.
    if (fittedKnown_ && FitInputsNow(w, h) == fitted_) return;
    if (!canvas->IsFittedTo(w, h)) canvas->FitToScreen(w, h);
    // Fitting adds a RectTransform to a canvas without one: find the components again then.
    if (engine && engine->structureVersion() != foundVersion_) return;
    fitted_ = FitInputsNow(w, h);
    fittedKnown_ = true;
}

void CanvasScaler::Reflect(Visitor& v) {
    v.Field("uiScaleMode", uiScaleMode);
    v.Field("scaleFactor", scaleFactor);
    v.Field("referenceResolution", referenceResolution);
    v.Field("screenMatchMode", screenMatchMode);
    v.Field("matchWidthOrHeight", matchWidthOrHeight);
}

} // namespace engine
