/*
 * Decodes an image held in memory with stb_image in two passes, the header first and the pixels
 * second, then copies the pixels into a vector the caller owns.
 */
#include "engine/net/ImageDecoder.h"

#include <climits>
#include <cstring>

#include <stb_image.h>

namespace engine {

bool ImageDecoder::DecodeRgba8(std::span<const std::uint8_t> bytes, DecodedImage& out,
                               std::string& error, std::size_t maxPixels) {
    out = {};
    // Stands for every early return except the pixel limit, which words its own error.
    error = "Could not decode image";
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return false;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());

    // Read the header first so an oversized picture is refused before anything is allocated.
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)) return false;
    if (width <= 0 || height <= 0) return false;
    // Widened before multiplying: 65536 x 65536 is 4294967296, too big for a 32-bit int.
    const std::size_t pixelCount =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (pixelCount > maxPixels) {
        error = "Image of " + std::to_string(width) + "x" + std::to_string(height) +
                " pixels exceeds the limit of " + std::to_string(maxPixels) + " pixels";
        return false;
    }

    // The final 4 forces RGBA, so a 3-channel JPEG also yields 4 bytes per pixel.
    stbi_uc* decoded = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (decoded == nullptr) return false;
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    std::memcpy(out.pixels.data(), decoded, out.pixels.size());
    stbi_image_free(decoded);
    error.clear();
    return true;
}

} // namespace engine
