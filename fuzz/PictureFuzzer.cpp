// Pictures as they arrive from the network (PNG and JPEG). A picture either decodes to exactly
// width x height RGBA pixels or fails with an error text; nothing else.
#include <cstdint>
#include <cstdlib>
#include "engine/render/ImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::DecodedImage image;
    std::string error;
    // A smaller pixel cap than the game's keeps each run quick; the code paths are the same.
    const bool ok = engine::ImageDecoder::DecodeRgba8({data, size}, image, error, 1 << 20);
    if (ok != error.empty()) std::abort();
    if (ok && image.pixels.size() != std::size_t(image.width) * std::size_t(image.height) * 4)
        std::abort();
    return 0;
}
