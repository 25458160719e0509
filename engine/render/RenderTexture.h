#pragma once
// RenderTexture: a drawing target (a camera's targetTexture, the images an image effect reads
// and writes). Its pixels live in the render backend; the null backend keeps none.
#include "engine/render/Texture.h"

namespace engine {

class RenderTexture : public Texture {
public:
    // width x height pixels with a depth buffer of `depth` bits (0, 16 or 24).
    RenderTexture(int width, int height, int depth = 24);

    // Changes the size (clamped to at least 1 x 1); the backend drops the old contents.
    void Resize(int width, int height);
    int depth() const { return depth_; }

private:
    int depth_;
};

} // namespace engine
