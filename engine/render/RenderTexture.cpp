#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace engine {

RenderTexture::RenderTexture(int width, int height, int depth) : depth_(depth) {
    Resize(width, height);
}

void RenderTexture::Resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width != this->width() || height != this->height()) SetSize(width, height);
}

} // namespace engine
