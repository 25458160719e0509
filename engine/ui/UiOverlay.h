#pragma once
// UiOverlay: draws the shown UI graphics of screen-space canvases on top of every camera, each
// frame, in drawing order (see DrawOrder.h): images and raw images as textured quads, texts as
// labels for the backend to lay out. Colours carry the canvas groups' alpha, the canvas-renderer
// alpha and the tint of the widget state (a pressed or disabled button).
//
// Made by the first enabled Canvas of an engine; it registers itself with the render world.
// When the screen changes size, root screen-space canvases are fitted to the new size, so the UI
// scales with the window (anchored elements keep their corners).
#include <string>
#include <string_view>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Graphic;

class UiOverlay : public EngineService, public RenderOverlay {
public:
    explicit UiOverlay(Engine& engine);
    ~UiOverlay() override;

    void DrawOverlay(RenderBackend& backend) override;

    // Graphics drawn in the last frame.
    int drawnGraphics() const { return drawn_; }

    // Text as shown: rich-text tags (<b>, <i>, <color=...>, <size=...> and their ends) removed.
    static std::string PlainText(std::string_view text);
    // The same into `out` (emptied first, its storage kept).
    static void PlainTextInto(std::string& out, std::string_view text);

private:
    void Draw(RenderBackend& backend, Graphic& graphic);
    Engine& engine_;
    int screenW_ = 0, screenH_ = 0;
    int drawn_ = 0;
    std::vector<Graphic*> graphics_; // this frame's, kept between frames
    std::string plain_;              // a rich text without its tags
};

} // namespace engine
