#pragma once
// The order UI graphics are drawn in: canvases by sorting order, then roots in the order first met,
// then hierarchy order inside a root (a child over its parent, a later sibling over an earlier
// one). Drawing walks it from the bottom; taps hit from the top.
#include <vector>

namespace engine {

class Graphic;

// Sorts bottom-most first (stable for graphics that tie).
void SortInDrawOrder(std::vector<Graphic*>& graphics);

} // namespace engine
