#pragma once
// Texture2D: an RGBA8 picture asset (icons, thumbnails, sprite sheets, render targets read back).
// Textures are engine Objects registered with Resources ("textures/..."), or created at run time
// from downloaded bytes; Refs to them read as null once their engine is gone.
//
// Pixel layout: `pixels()` holds rows from top to bottom, 4 bytes per pixel, exactly as image
// files and the image decoder store them. Pixel *coordinates* (GetPixel/SetPixel, sprite rects)
// follow the usual engine convention instead: (0, 0) is the bottom-left pixel, y grows upwards.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>
#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Texture2D : public Texture {
public:
    // Larger pictures are refused by LoadImage: a small hostile file claiming huge dimensions
    // must not allocate gigabytes.
    static constexpr std::size_t kMaxPixels = std::size_t{4096} * 4096;

    // ---- Creation ----
    // An empty 0x0 texture (fill it with LoadImage), or width x height of transparent black
    // (a negative size or more than kMaxPixels throws std::invalid_argument).
    Texture2D() = default;
    Texture2D(int width, int height);
    // A texture from RGBA8 rows (top to bottom). `pixels` must hold width * height * 4 bytes;
    // otherwise (or for a negative size) throws std::invalid_argument.
    static std::unique_ptr<Texture2D> CreateFromRgba(int width, int height,
                                                     std::vector<std::uint8_t> pixels);

    // ---- Contents ----
    // Decodes PNG or JPEG (ImageDecoder) and replaces size and pixels.
    // Returns false and leaves the texture unchanged when the bytes are not a picture or the
    // picture exceeds kMaxPixels.
    bool LoadImage(std::span<const std::uint8_t> bytes);
    // Replaces every pixel: `rgba` must hold width * height * 4 bytes in the layout above
    // (throws std::invalid_argument otherwise).
    void SetPixels(std::span<const std::uint8_t> rgba);
    // Replaces every pixel from colours, bottom row first (the usual engine order for colour
    // arrays); `colors.size()` must be width * height.
    void SetPixels(std::span<const Color> colors);
    // Changes the size; contents become transparent black.
    void Reinitialize(int width, int height);

    // Single pixels; coordinates outside the texture are clamped (as in the usual engines).
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);

    // Tells backends that the pixels changed (bumps `version()`). LoadImage, SetPixels and
    // Reinitialize do it themselves; call it after a run of SetPixel calls.
    void Apply() { Touch(); }

    // ---- Reading ----
    // width(), height() and version() come from Texture.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; } // rows top to bottom

private:
    std::size_t OffsetOf(int x, int y) const; // clamped, y from the bottom
    void Store(std::size_t offset, const Color& color);

    std::vector<std::uint8_t> pixels_;
};

} // namespace engine
