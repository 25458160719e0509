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
#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {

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
    float ScaleFor(float width, float height) const;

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
    mutable ScaleInputs lastInputs_{};
    mutable float lastScale_ = 0.f; // 0: none worked out yet
};

} // namespace engine
