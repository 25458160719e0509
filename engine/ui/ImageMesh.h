#pragma once
// The triangles of the UI images that are more than one stretched rectangle: sliced, tiled and
// radially filled images (see Image.h for what each type shows). UiOverlay builds them each
// frame into a buffer it keeps, so a steady frame allocates nothing.
#include <vector>
#include "engine/render/Rect.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Image;

// Whether the image needs triangles (AppendImageMesh) rather than one quad.
bool NeedsImageMesh(const Image& image);

// Appends the image's triangles covering `screenRect` (screen pixels). `uvRect` is the sprite's
// place in its texture; `pixelScale` is screen pixels per canvas unit (how much the canvas is
// scaled), which sizes borders and tiles. Nothing is appended for an empty fill.
void AppendImageMesh(const Image& image, const Rect& screenRect, const Rect& uvRect,
                     float pixelScale, std::vector<UiVertex>& out);

} // namespace engine
