/*
 * Keeps the target at 1 x 1 or larger and stores pixels sent from the CPU.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

RenderTexture::RenderTexture(int width, int height, int depth) : depth_(depth) {
    Resize(width, height);
}

void RenderTexture::Resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Skipping equal sizes lets callers ask every frame, as the image effect buffers do.
    if (width != this->width() || height != this->height()) SetSize(width, height);
}

void RenderTexture::SetPixels(std::span<const std::uint8_t> rgba) {
    // Checked before the copy, so a throw leaves the old pixels and version untouched.
    if (rgba.size() != std::size_t(width()) * std::size_t(height()) * 4)
        throw std::invalid_argument("RenderTexture::SetPixels: expected width x height x 4 bytes");
    pixels_.assign(rgba.begin(), rgba.end());
    ++pixelsVersion_;
}

} // namespace engine
