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

// Turns PNG or JPEG bytes into RGBA pixels, through libpng and libjpeg-turbo: pictures come from
// the network, so they are decoded by libraries kept and fuzzed for hostile input. The size in
// the header is checked against the pixel limit before anything is allocated, and a damaged
// picture fails instead of decoding to something partial. Used by texture web requests on their
// worker thread and by Texture2D; safe to call from several threads at once.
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
