#pragma once
// UiOverlay: draws the shown UI graphics of screen-space canvases on top of every camera, each
// frame, in drawing order (see DrawOrder.h): images and raw images as textured quads (sliced,
// tiled and radially filled images as triangles, see ImageMesh.h), texts as labels for the
// backend to lay out, with the blinking caret of a focused input field. Colours carry the canvas
// groups' alpha, the canvas-renderer alpha and the tint of the widget state (a pressed or disabled
// button).
//
// Made by the first enabled Canvas of an engine; it registers itself with the render world.
// When the screen changes size, root screen-space canvases are fitted to the new size, so the UI
// scales with the window (anchored elements keep their corners).
#include <string>
#include <string_view>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Canvas.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class Image;
class InputField;
class RawImage;
class RectTransform;
class Selectable;
class Text;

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
    // What decides which graphics a canvas shows and in what order, besides the structure.
    struct CanvasState {
        int sortingOrder;
        RenderMode renderMode;
        bool operator==(const CanvasState&) const = default;
    };
    // A graphic to draw with what its object and the objects above hold, found when gathered:
    // its rectangle, its kind, the selectables beside it or tinting it from elsewhere (their
    // targetGraphic when gathered) and the canvas groups from it upwards
    // (nearest first), as ranges of selectables_ and groups_.
    struct Entry {
        Graphic* graphic = nullptr;
        const RectTransform* rect = nullptr;
        Text* text = nullptr;
        Image* image = nullptr;
        RawImage* raw = nullptr;
        InputField* field = nullptr; // the input field this text shows, if any
        uint32_t selectablesBegin = 0, selectablesEnd = 0;
        uint32_t groupsBegin = 0, groupsEnd = 0;
    };
    void FindUi();
    bool CanvasesChanged();
    void Gather();
    float GroupAlpha(const Entry& e) const;
    bool GroupsAllowInteraction(const Entry& e) const;
    void Draw(RenderBackend& backend, const Entry& e);
    Engine& engine_;
    int screenW_ = 0, screenH_ = 0;
    int drawn_ = 0;
    // The shown screen-space graphics in drawing order, and the canvases, gathered again only
    // when the engine's structure version or a canvas's sorting or render mode changed.
    std::vector<Graphic*> graphics_;
    std::vector<Entry> entries_; // graphics_ in the same order
    std::vector<Selectable*> selectables_;
    std::vector<CanvasGroup*> groups_;
    std::vector<Canvas*> canvases_;
    std::vector<CanvasState> canvasStates_;
    // The canvases above each of canvases_ (nearest first), as ranges ending at aboveEnds_.
    std::vector<Canvas*> canvasesAbove_;
    std::vector<uint32_t> aboveEnds_;
    uint64_t gatheredVersion_ = 0;
    bool gathered_ = false;
    std::string plain_;          // a rich text without its tags
    std::vector<UiVertex> mesh_; // the triangles of the image being drawn
    // The canvases_, graphics, input fields and selectables of the active objects, found again
    // when the structure changed.
    std::vector<Graphic*> allGraphics_;
    std::vector<InputField*> fields_;
    std::vector<Selectable*> allSelectables_;
};

} // namespace engine
