#pragma once
// Rect: an axis-aligned rectangle in pixels or screen units, x/y at its minimum corner
// (bottom-left where y points up, as in texture and screen coordinates).
#include "engine/math/Math.h"

namespace engine {

class Visitor;

struct Rect {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;

    void Reflect(Visitor& v); // {"x", "y", "width", "height"} in scene files

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 position() const { return {x, y}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Min edges inclusive, max edges exclusive.
    bool Contains(Vector2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }

    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace engine
