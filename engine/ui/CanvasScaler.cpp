/*
 * Keeps a root screen-space canvas covering the window at a scale worked out from the settings.
 * Fit runs on enable and every frame: it finds the components again when the engine's structure
 * version has moved, then calls Canvas::FitToScreen only if the canvas no longer fits. The
 * `fitted_` snapshot, written by KeepFit and compared by StillFitted, lets an unchanged frame stop
 * early.
 */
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

// ScaleFor comes here when it has no scale kept for its inputs. With a reference of 800 x 600 and
// a screen of 1600 x 900 the ratios are 2 and 1.5: Expand gives 1.5, Shrink gives 2, and a match
// of 0.5 gives exp2((1 + 0.585) / 2), about 1.73.
float CanvasScaler::WorkOutScale(float width, float height) const {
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
    lastInputs_ = InputsFor(width, height);
    // A zero, negative or non-finite result becomes 1, so a kept scale is above 0 and can't be
    // mistaken for the 0 that means none yet.
    lastScale_ = std::isfinite(s) && s > 0.f ? s : 1.f;
    return lastScale_;
}

float CanvasScaler::CanvasScaleFor(float width, float height) const {
    const CanvasScaler* s = firstScaler_;
    return s && s->enabled ? s->ScaleFor(width, height) : canvas_->scaleFactor;
}

bool CanvasScaler::StillFitted(float width, float height) const {
    const FitInputs& f = fitted_;
    if (width != f.width || height != f.height ||
        canvas_->gameObject().transform().placementVersion() != f.placement)
        return false;
    if (const RectTransform* rt = canvasRect_; rt && !(rt->LayoutBits() == f.layout)) return false;
    return CanvasScaleFor(width, height) == f.scale;
}

// Runs after the fit, so the snapshot holds the placement and rectangle the fit left behind.
void CanvasScaler::KeepFit(float width, float height) {
    FitInputs& f = fitted_;
    f.width = width;
    f.height = height;
    f.scale = CanvasScaleFor(width, height);
    f.placement = canvas_->transform().placementVersion();
    if (const RectTransform* rt = canvasRect_) f.layout = rt->LayoutBits();
    fittedKnown_ = true;
}

void CanvasScaler::Fit() {
    const Engine* engine = Engine::TryCurrent();
    const uint64_t version = engine ? engine->structureVersion() : 0;
    // The kept pointers may dangle once components come or go, so they are looked up again before
    // use; without an engine, on every call.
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
    const Resolution screen = Screen::currentResolution();
    const float w = float(screen.width), h = float(screen.height);
    // The full check only when something it reads changed since the canvas was last found
    // fitted: the screen, the scale, the canvas's placement or its rectangle.
    if (fittedKnown_ && StillFitted(w, h)) return;
    if (!canvas->IsFittedTo(w, h)) canvas->FitToScreen(w, h);
    // Fitting adds a RectTransform to a canvas without one: find the components again then.
    if (engine && engine->structureVersion() != foundVersion_) return;
    KeepFit(w, h);
}

void CanvasScaler::Reflect(Visitor& v) {
    v.Field("uiScaleMode", uiScaleMode);
    v.Field("scaleFactor", scaleFactor);
    v.Field("referenceResolution", referenceResolution);
    v.Field("screenMatchMode", screenMatchMode);
    v.Field("matchWidthOrHeight", matchWidthOrHeight);
}

} // namespace engine
