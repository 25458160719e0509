#pragma once
// Canvas: the root of a tree of UI graphics. A graphic is shown (drawn and hit by taps) only while
// every Canvas above it is enabled and its object active, so game code hides a whole screen either
// by disabling the Canvas component or by deactivating the canvas's object; both are used.
//
// Draw order: canvases by sortingOrder (a nested canvas inherits the order of its root unless it
// sets overrideSorting); inside a canvas, hierarchy order, later siblings on top.
#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Behaviour {
public:
    // ---- Settings ----
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false; // nested canvases: use own sortingOrder
    float scaleFactor = 1.f;      // pixels per canvas unit; set by a CanvasScaler when there is one

    void Reflect(Visitor& v) override;

    // ---- Queries ----
    // No other Canvas above this one.
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // The sorting order that applies to graphics of this canvas.
    int effectiveSortingOrder() const;
    // Enabled and active, and every canvas above as well.
    bool isShown() const;

    // ---- Screen fitting ----
    // Makes a screen-space canvas's rectangle cover a screen of width x height pixels, so that
    // its world space is screen pixels (bottom-left origin), at scaleFactor pixels per canvas
    // unit (the scale of an enabled CanvasScaler on the same object, which stores it there).
    // Adds a RectTransform if needed.
    void FitToScreen(float width, float height);
    void FitToScreen(); // to the current Screen size
    // Whether the canvas covers such a screen as FitToScreen leaves it.
    bool IsFittedTo(float width, float height) const;

protected:
    void OnEnable() override; // makes sure the engine draws its canvases (UiOverlay)
};

} // namespace engine
