/*
 * Checks that the decoder turns PNG and JPEG bytes into tightly packed RGBA8 rows and reports
 * failures through a false return, an error text and an emptied image. The pictures are encoded in
 * memory by testimages, passed to DecodeRgba8 as a byte view and compared with the values they
 * were made from. PNG is compared exactly, JPEG within a tolerance.
 */
#include "engine/net/ImageDecoder.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/engine/net/TestImages.h"

namespace {

using engine::DecodedImage;
using engine::ImageDecoder;

// The view borrows the string's memory, so the string must outlive it.
std::span<const std::uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(ImageDecoder, PngDecodesToExactRgbaRowsTopToBottom) {
    const std::string png = testimages::Png(3, 2);
    DecodedImage image;
    // Filled beforehand to show that a successful decode clears an old error.
    std::string error = "stale";
    ASSERT_TRUE(ImageDecoder::DecodeRgba8(Bytes(png), image, error)) << error;
    EXPECT_TRUE(error.empty());
    ASSERT_EQ(image.width, 3);
    ASSERT_EQ(image.height, 2);
    ASSERT_EQ(image.pixels.size(), 3u * 2u * 4u);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            // Four bytes per pixel and no row padding: pixel (2, 1) starts at byte (1 * 3 + 2) * 4
            // = 20.
            const auto* p = &image.pixels[static_cast<std::size_t>((y * 3 + x) * 4)];
            EXPECT_EQ(std::vector<std::uint8_t>(p, p + 4), testimages::PatternPixel(x, y))
                << "pixel " << x << "," << y;
        }
}

TEST(ImageDecoder, JpegDecodesToOpaqueRgba) {
    const std::string jpeg = testimages::Jpeg(16, 8, 200, 40, 90);
    DecodedImage image;
    std::string error;
    ASSERT_TRUE(ImageDecoder::DecodeRgba8(Bytes(jpeg), image, error)) << error;
    ASSERT_EQ(image.width, 16);
    ASSERT_EQ(image.height, 8);
    // Pixel (5, 3), away from the edges of the solid picture; the source has no alpha, so 255 must
    // be filled in.
    const std::uint8_t* p = &image.pixels[(3 * 16 + 5) * 4];
    EXPECT_NEAR(p[0], 200, 6);
    EXPECT_NEAR(p[1], 40, 6);
    EXPECT_NEAR(p[2], 90, 6);
    EXPECT_EQ(p[3], 255);
}

TEST(ImageDecoder, CorruptInputFailsCleanly) {
    const std::string png = testimages::Png(8, 8);
    const std::string cases[] = {
        "",
        "not an image at all",
        std::string("\x89PNG\r\n\x1a\n", 8),           // signature only
        png.substr(0, png.size() / 2),                 // cut off in the middle of the data
        std::string("\xff\xd8\xff\xe0\0\x10JFIF", 10), // JPEG header only
    };
    for (const std::string& bytes : cases) {
        DecodedImage image;
        image.width = 7; // stale contents must not survive a failure
        std::string error;
        EXPECT_FALSE(ImageDecoder::DecodeRgba8(Bytes(bytes), image, error)) << bytes.size();
        EXPECT_EQ(error, "Could not decode image");
        EXPECT_TRUE(image.empty());
        EXPECT_EQ(image.width, 0);
    }
}

TEST(ImageDecoder, RefusesPicturesOverThePixelLimitBeforeDecoding) {
    const std::string png = testimages::Png(16, 16);
    DecodedImage image;
    std::string error;
    // 16 x 16 is 256 pixels: a limit of 255 refuses it and 256 accepts it, so the limit is
    // inclusive.
    EXPECT_FALSE(ImageDecoder::DecodeRgba8(Bytes(png), image, error, 255));
    EXPECT_EQ(error, "Image of 16x16 pixels exceeds the limit of 255 pixels");
    EXPECT_TRUE(image.empty());
    EXPECT_TRUE(ImageDecoder::DecodeRgba8(Bytes(png), image, error, 256)) << error;
}

} // namespace
