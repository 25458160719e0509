/*
 * Encodes small pictures to PNG or JPEG bytes in memory. Both encoders build a packed pixel array
 * and let stb_image_write deliver the result through Append into a string.
 */
#include "tests/engine/net/TestImages.h"

#include <stb_image_write.h>

namespace testimages {

namespace {

// The encoder may deliver its output in several pieces, so each one is added to the end; context
// must be the std::string that collects them.
void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}

} // namespace

std::vector<std::uint8_t> PatternPixel(int x, int y) {
    // Pixel (2, 1) is {90, 95, 140, 195}. The casts wrap modulo 256, so at x = 7 the first value
    // 290 becomes 34.
    return {static_cast<std::uint8_t>(40 * x + 10), static_cast<std::uint8_t>(90 * y + 5),
            static_cast<std::uint8_t>(200 - 30 * x), static_cast<std::uint8_t>(255 - 60 * y)};
}

std::string Png(int width, int height) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto p = PatternPixel(x, y);
            pixels.insert(pixels.end(), p.begin(), p.end());
        }
    std::string png;
    stbi_write_png_to_func(&Append, &png, width, height, 4, pixels.data(), width * 4);
    return png;
}

std::string Jpeg(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < width * height; ++i)
        pixels.insert(pixels.end(), {r, g, b});
    std::string jpeg;
    // Quality 95 keeps the loss small enough for the tests' narrow tolerances.
    stbi_write_jpg_to_func(&Append, &jpeg, width, height, 3, pixels.data(), 95);
    return jpeg;
}

} // namespace testimages
