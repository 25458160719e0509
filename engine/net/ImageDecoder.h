#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A decoded picture: 8-bit RGBA, rows from top to bottom, width * height * 4 bytes.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    bool empty() const { return pixels.empty(); }
};

// Turns PNG or JPEG bytes (and the other formats stb_image reads) into RGBA pixels. Used by
// texture web requests on their worker thread; safe to call from any one thread at a time.
class ImageDecoder {
public:
    // 4096 x 4096: far above any thumbnail, and it keeps a small hostile file that claims huge
    // dimensions from allocating gigabytes.
    static constexpr std::size_t kDefaultMaxPixels = std::size_t{4096} * 4096;

    // Decodes `bytes` into `out`. On failure returns false, leaves `out` empty and sets `error`
    // ("Could not decode image", or the pixel limit that was exceeded).
    static bool DecodeRgba8(std::span<const std::uint8_t> bytes, DecodedImage& out,
                            std::string& error, std::size_t maxPixels = kDefaultMaxPixels);
};

} // namespace engine
