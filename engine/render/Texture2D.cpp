/*
 * Keeps an RGBA8 pixel buffer in step with the texture's size and version. Whole-image changes
 * check their input before touching the buffer, then move the version on through SetSize or Apply.
 * Single-pixel access goes through OffsetOf, which turns bottom-up coordinates into top-down
 * storage.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/render/ImageDecoder.h"

namespace engine {

namespace {
// Widening before the multiplication keeps large sizes from overflowing int.
std::size_t ByteCount(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

// Negatives are refused first, since the casts would turn them into huge values. Exactly 4096 x
// 4096 still passes.
void CheckSize(int width, int height) {
    if (width < 0 || height < 0) throw std::invalid_argument("Texture2D: negative size");
    if (static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > Texture2D::kMaxPixels)
        throw std::invalid_argument("Texture2D: too many pixels");
}

// Rounds to nearest: 0.5 gives 127.5 and is stored as 128, while 1.2 is clamped and stored as 255.
std::uint8_t ToByte(float c) {
    return static_cast<std::uint8_t>(std::lround(Clamp01(c) * 255.f));
}
} // namespace

Texture2D::Texture2D(int width, int height) {
    Reinitialize(width, height);
}

std::unique_ptr<Texture2D> Texture2D::CreateFromRgba(int width, int height,
                                                     std::vector<std::uint8_t> pixels) {
    CheckSize(width, height);
    if (pixels.size() != ByteCount(width, height))
        throw std::invalid_argument("Texture2D: pixel data does not match the size");
    auto texture = std::make_unique<Texture2D>();
    texture->pixels_ = std::move(pixels);
    texture->SetSize(width, height);
    return texture;
}

// Decoding goes into a local image, so a failure leaves the old pixels and version alone.
bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes) {
    DecodedImage image;
    std::string error;
    if (!ImageDecoder::DecodeRgba8(bytes, image, error, kMaxPixels)) return false;
    pixels_ = std::move(image.pixels);
    SetSize(image.width, image.height);
    return true;
}

void Texture2D::SetPixels(std::span<const std::uint8_t> rgba) {
    if (rgba.size() != pixels_.size())
        throw std::invalid_argument("Texture2D::SetPixels: data does not match the size");
    std::copy(rgba.begin(), rgba.end(), pixels_.begin());
    Apply();
}

void Texture2D::SetPixels(std::span<const Color> colors) {
    if (colors.size() != static_cast<std::size_t>(width()) * static_cast<std::size_t>(height()))
        throw std::invalid_argument("Texture2D::SetPixels: colour count does not match the size");
    std::size_t i = 0;
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x)
            Store(OffsetOf(x, y), colors[i++]);
    Apply();
}

void Texture2D::Reinitialize(int width, int height) {
    CheckSize(width, height);
    pixels_.assign(ByteCount(width, height), 0);
    SetSize(width, height);
}

// In a 3 x 4 texture, (1, 0) lies in storage row 3, so its offset is (3 * 3 + 1) * 4 = 40. The
// texture must not be empty, because the clamp needs an upper bound of at least 0; callers check
// that.
std::size_t Texture2D::OffsetOf(int x, int y) const {
    x = std::clamp(x, 0, width() - 1);
    y = std::clamp(y, 0, height() - 1);
    const int row = height() - 1 - y; // storage runs top to bottom
    return (static_cast<std::size_t>(row) * static_cast<std::size_t>(width()) +
            static_cast<std::size_t>(x)) *
           4;
}

void Texture2D::Store(std::size_t offset, const Color& c) {
    std::uint8_t* p = &pixels_[offset];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

Color Texture2D::GetPixel(int x, int y) const {
    if (pixels_.empty()) return Color::clear();
    const std::uint8_t* p = &pixels_[OffsetOf(x, y)];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

// Leaves the version alone, so a run of calls costs one Apply.
void Texture2D::SetPixel(int x, int y, const Color& color) {
    if (pixels_.empty()) return;
    Store(OffsetOf(x, y), color);
}

} // namespace engine
