#pragma once
// RenderTexture: a drawing target (a camera's targetTexture, the images an image effect reads
// and writes, the screen a video player shows its frames on). What is drawn into it lives in the
// render backend; the null backend keeps none.
#include <cstdint>
#include <span>
#include <vector>
#include "engine/render/Texture.h"

namespace engine {

class RenderTexture : public Texture {
public:
    // width x height pixels with a depth buffer of `depth` bits (0, 16 or 24).
    RenderTexture(int width, int height, int depth = 24);

    // Changes the size (clamped to at least 1 x 1); the backend drops the old contents.
    void Resize(int width, int height);
    int depth() const { return depth_; }

    // ---- Pixels from the CPU (a video frame) ----
    // Replaces the contents with `rgba`: width * height * 4 bytes, rows from top to bottom
    // (throws std::invalid_argument otherwise). The backend copies them in before the texture is
    // next sampled. The one copy is kept here and reused by the next frame of the same size.
    void SetPixels(std::span<const std::uint8_t> rgba);
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Moves on with every SetPixels (0 while none came); backends upload when it changed.
    std::uint64_t pixelsVersion() const { return pixelsVersion_; }

private:
    int depth_;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t pixelsVersion_ = 0;
};

} // namespace engine
