#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Pictures made in memory for the decoding tests (stb_image_write).
namespace testimages {

// RGBA pixel (x, y) of the test pattern: every pixel differs, and alpha varies too.
std::vector<std::uint8_t> PatternPixel(int x, int y);

// The test pattern as PNG bytes.
std::string Png(int width, int height);

// A solid RGB colour as JPEG bytes (lossy: compare with a tolerance).
std::string Jpeg(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b);

} // namespace testimages
