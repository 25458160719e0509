#pragma once
// RenderBackend: what turns the render model into pixels. The render world calls it once per
// frame, after LateUpdate:
//
//   BeginFrame(screen size)
//   for each camera by depth:  DrawCamera(...)  then, when it has image effects, the effects'
//                              Blit calls, then a final Blit into the camera's target
//   DrawQuad(...) / DrawTriangles(...) / DrawText(...) for screen-space overlays (UI, fades), in
//                              submission order
//   EndFrame()                 (present)
//
// The null backend (headless) records what would have been drawn; the OpenGL backend of the
// windowed runner draws it. Backends keep their GPU copies keyed by the objects' instance ids and
// refresh them when an object's version() moves on.
#include <cstdint>
#include <span>
#include <string_view>
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/render/Rect.h"

namespace engine {

class Camera;
class ImageEffect;
class Light;
class Material;
class Renderer;
class RenderTexture;
class Texture;

// One camera's share of a frame.
struct CameraDraw {
    const Camera* camera = nullptr;
    std::span<Renderer* const> renderers;  // enabled, on active objects, in the culling mask
    std::span<Light* const> lights;        // enabled lights on active objects
    std::span<ImageEffect* const> effects; // the image effects that will run after drawing
    RenderTexture* target = nullptr;       // null: the screen
};

// A screen-space rectangle: `screenRect` in pixels from the bottom-left corner.
struct QuadDraw {
    Rect screenRect;
    Rect uvRect{0.f, 0.f, 1.f, 1.f};
    Color color = Color::white();
    const Texture* texture = nullptr; // null: flat colour
    const Material* material = nullptr;
};

// A corner of a screen-space triangle: `position` in pixels from the bottom-left corner, `uv` in
// normalised texture coordinates.
struct UiVertex {
    Vector2 position;
    Vector2 uv;
};

// Screen-space triangles sharing one colour and texture (sliced, tiled and radially filled UI
// images): every three vertices make a triangle.
struct TrianglesDraw {
    std::span<const UiVertex> vertices;
    Color color = Color::white();
    const Texture* texture = nullptr; // null: flat colour
};

// A label drawn in a screen-space rectangle: the backend lays it out with the named font, wrapping
// at the rectangle's width and aligning it by `alignment` (fractions 0, 0.5 or 1 along x from the
// left and along y from the top). Text outside the rectangle is still drawn (it overflows).
struct TextDraw {
    Rect screenRect;
    std::string_view text;
    std::string_view font; // "DejaVuSans"
    int fontSize = 14;     // pixels
    bool bold = false;
    bool italic = false;
    Vector2 alignment{0.f, 0.f};
    float lineSpacing = 1.f;
    Color color = Color::white();
    // The insertion point of a focused input field: a bar `caretWidth` pixels wide drawn before
    // the character at this byte offset of `text` (at its end when it equals the size); -1 none.
    // An empty text with a caret draws only the caret, where the text would start.
    int caretIndex = -1;
    float caretWidth = 1.f;
    Color caretColor = Color::white();
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;

    virtual void BeginFrame(int screenWidth, int screenHeight) {}
    virtual void DrawCamera(const CameraDraw& draw) = 0;
    virtual void Blit(const Texture& source, RenderTexture* destination, const Material* material,
                      int pass) = 0;
    virtual void DrawQuad(const QuadDraw& quad) = 0;
    virtual void DrawTriangles(const TrianglesDraw& triangles) {}
    virtual void DrawText(const TextDraw& text) {}
    virtual void EndFrame() {}
    virtual void OnScreenResized(int width, int height, bool fullScreen) {}
    // The size in pixels of the picture a camera without a target texture draws into during
    // this frame (a window's drawable may differ from the screen's size); the image effects'
    // buffers take it. Leaves the given screen size when the picture is the screen.
    virtual void GetPictureSize(int& width, int& height) const {}
};

// Something that draws on top of every camera each frame (the UI canvases, screen fades).
// Register with RenderWorld::AddOverlay and remove before it goes away.
class RenderOverlay {
public:
    virtual ~RenderOverlay() = default;
    virtual void DrawOverlay(RenderBackend& backend) = 0;
};

} // namespace engine
