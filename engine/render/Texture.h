#pragma once
// Texture: what materials sample and cameras draw into. Texture2D holds pixels; RenderTexture is
// a drawing target whose contents live in the render backend.
#include <cstdint>
#include "engine/core/Object.h"

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture : public Object {
public:
    int width() const { return width_; }
    int height() const { return height_; }
    // Moves on whenever the contents or the size change, so backends know to upload again.
    std::uint64_t version() const { return version_; }

    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

protected:
    Texture() = default;
    void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
        ++version_;
    }
    void Touch() { ++version_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::uint64_t version_ = 0;
};

} // namespace engine
