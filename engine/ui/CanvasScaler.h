#pragma once
// CanvasScaler: scales a root screen-space canvas with the window. The canvas is kept covering the
// screen (Canvas::FitToScreen) at a scale this component chooses, so a screen laid out for the
// reference resolution looks the same, only larger or smaller, in any window:
//   ConstantPixelSize    one canvas unit is `scaleFactor` pixels whatever the window's size
//   ScaleWithScreenSize  the scale that fits the reference resolution into the screen: by width,
//                        by height or between them (MatchWidthOrHeight: 0 width, 1 height, in
//                        between on a logarithmic scale), or the smaller (Expand) or larger
//                        (Shrink) of the two ratios
// Anchored elements keep their corners and the texts grow with the canvas. The fit is checked
// every frame and redone when the screen or the canvas changed.
#include <cstdint>
#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;
class Engine;

class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    // ---- Settings ----
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.f; // ConstantPixelSize
    Vector2 referenceResolution{800.f, 600.f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.f;

    void Reflect(Visitor& v) override;

    // Pixels per canvas unit on a screen of width x height pixels (always above 0).
    float ScaleFor(float width, float height) const {
        if (lastScale_ > 0.f && InputsFor(width, height) == lastInputs_) return lastScale_;
        return WorkOutScale(width, height);
    }

protected:
    void OnEnable() override { Fit(); }
    void Update() override { Fit(); }

private:
    void Fit();

    // The last scale worked out and what it was worked out from: the fit is checked every frame
    // and the settings and the screen rarely change.
    struct ScaleInputs {
        ScaleMode mode;
        float factor;
        Vector2 reference;
        ScreenMatchMode match;
        float matchWidthOrHeight, width, height;
        bool operator==(const ScaleInputs&) const = default;
    };
    ScaleInputs InputsFor(float width, float height) const {
        return {uiScaleMode, scaleFactor, referenceResolution, screenMatchMode, matchWidthOrHeight,
                width,       height};
    }
    float WorkOutScale(float width, float height) const; // and keeps it
    mutable ScaleInputs lastInputs_{};
    mutable float lastScale_ = 0.f; // 0: none worked out yet

    // The components Fit works on, found at the structure version `foundVersion_` of the engine
    // `foundEngine_` (adding, destroying and reparenting move it on).
    const Engine* foundEngine_ = nullptr;
    uint64_t foundVersion_ = 0;
    Canvas* canvas_ = nullptr;
    bool rootCanvas_ = false;
    const RectTransform* canvasRect_ = nullptr;
    const CanvasScaler* firstScaler_ = nullptr; // the one the canvas takes its scale from
    // Everything the fit of the canvas depends on, as it was when last found fitted: while it
    // stays the same, the canvas still is.
    struct FitInputs {
        float width = 0.f, height = 0.f, scale = 0.f;
        uint64_t placement = 0;
        RectTransform::Layout layout; // of the canvas's rectangle
    };
    // The scale the canvas is fitted at (Canvas::FitToScreen's).
    float CanvasScaleFor(float width, float height) const;
    bool StillFitted(float width, float height) const;
    void KeepFit(float width, float height);
    FitInputs fitted_;
    bool fittedKnown_ = false;
};

} // namespace engine
