/*
 * Feeds in-memory PNG and JPEG pictures to ImageDecoder::DecodeRgba8 and checks the three things
 * it hands back: the return value, the DecodedImage and the error text. Whole pictures must give
 * exact or near pixels. Damaged ones must give an empty image and a fixed message. The helpers in
 * the middle build the damaged files by cutting a good one apart and putting it together again,
 * with chunk lengths and checksums that match the new contents, so each case differs from a valid
 * file in one chosen way.
 */
#include "engine/render/ImageDecoder.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/engine/net/TestImages.h"

namespace {

using engine::DecodedImage;
using engine::ImageDecoder;

// The span only points into the string, so the string must live until the decode call returns. A
// temporary passed within the same full expression, as the later tests do, lives long enough.
std::span<const std::uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(ImageDecoder, PngDecodesToExactRgbaRowsTopToBottom) {
    const std::string png = testimages::Png(3, 2);
    DecodedImage image;
    // Starts non-empty so that the check below proves a successful decode clears the text, rather
    // than finding it empty by luck.
    std::string error = "stale";
    ASSERT_TRUE(ImageDecoder::DecodeRgba8(Bytes(png), image, error)) << error;
    EXPECT_TRUE(error.empty());
    ASSERT_EQ(image.width, 3);
    ASSERT_EQ(image.height, 2);
    ASSERT_EQ(image.pixels.size(), 3u * 2u * 4u);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            // Rows are packed without padding, four bytes to a pixel. The last pixel, x = 2 and y
            // = 1, starts at (1 * 3 + 2) * 4 = 20 and ends at byte 23 of 24.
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
    // Pixel x = 5, y = 3 of the 16-wide picture, at byte (3 * 16 + 5) * 4 = 212.
    const std::uint8_t* p = &image.pixels[(3 * 16 + 5) * 4];
    // JPEG is lossy, so the colours may be off by a few steps. It stores no alpha, so that byte
    // must be exactly 255.
    EXPECT_NEAR(p[0], 200, 6);
    EXPECT_NEAR(p[1], 40, 6);
    EXPECT_NEAR(p[2], 90, 6);
    EXPECT_EQ(p[3], 255);
}

TEST(ImageDecoder, CorruptInputFailsCleanly) {
    const std::string png = testimages::Png(8, 8);
    // The explicit lengths matter for the binary strings: the JPEG header holds a zero byte, at
    // which a plain C string would end after four bytes instead of ten.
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
        // Every kind of damage gives the same message, the empty input included, so callers can't
        // tell the cases apart by the text.
        EXPECT_EQ(error, "Could not decode image");
        EXPECT_TRUE(image.empty());
        EXPECT_EQ(image.width, 0);
    }
}

// The limit is inclusive and counts pixels, not bytes: 16 * 16 = 256 is refused at 255 and
// accepted at 256. The last call reuses the image and error of the failed one, so a refusal must
// leave both fit for another try.
TEST(ImageDecoder, RefusesPicturesOverThePixelLimitBeforeDecoding) {
    const std::string png = testimages::Png(16, 16);
    DecodedImage image;
    std::string error;
    EXPECT_FALSE(ImageDecoder::DecodeRgba8(Bytes(png), image, error, 255));
    EXPECT_EQ(error, "Image of 16x16 pixels exceeds the limit of 255 pixels");
    EXPECT_TRUE(image.empty());
    EXPECT_TRUE(ImageDecoder::DecodeRgba8(Bytes(png), image, error, 256)) << error;
}

// ---- Hostile pictures: made to break decoders, they fail cleanly (checked under ASan too) ----

std::uint32_t Crc32(std::string_view bytes) {
    // The CRC-32 that PNG uses, worked bit by bit from the low end. The register starts with all
    // bits set and is inverted at the end, so empty input gives 0.
    std::uint32_t c = 0xffffffffu;
    for (unsigned char b : bytes) {
        c ^= b;
        // The term 0u - (c & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in only when a set bit is shifted out.
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

std::string BigEndian(std::uint32_t v) {
    // The highest byte goes first, as PNG stores its numbers: 100000 is 0x000186a0 and becomes 00
    // 01 86 a0.
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string Chunk(const std::string& type, const std::string& data) {
    // The length counts the data alone, while the checksum covers the type and the data. An empty
    // chunk is therefore still 12 bytes long: length 0, type and checksum.
    return BigEndian(std::uint32_t(data.size())) + type + data + BigEndian(Crc32(type + data));
}

// The PNG with `chunk` inserted before its first IDAT.
std::string InsertBeforeIdat(const std::string& png, const std::string& chunk) {
    // A chunk begins with its four length bytes, ahead of the type name, so the cut must fall four
    // bytes before "IDAT" to keep that chunk whole.
    const std::size_t idat = png.find("IDAT") - 4;
    return png.substr(0, idat) + chunk + png.substr(idat);
}

// The PNG with its IHDR saying width x height (CRC fixed).
std::string WithSize(const std::string& png, std::uint32_t width, std::uint32_t height) {
    const std::size_t ihdr = png.find("IHDR");
    // IHDR always holds 13 bytes. Width and height take the first eight; the five after them, bit
    // depth and colour type among them, are kept.
    std::string data = png.substr(ihdr + 4, 13);
    data.replace(0, 8, BigEndian(width) + BigEndian(height));
    // The tail starts after the old type (4), data (13) and checksum (4), because Chunk writes all
    // of these anew, along with the length.
    return png.substr(0, ihdr - 4) + Chunk("IHDR", data) + png.substr(ihdr + 4 + 13 + 4);
}

// The JPEG with the code counts of its first Huffman table raised to sum above 256 (a table
// can hold at most 256 codes).
std::string WithOverfullHuffmanTable(std::string jpeg) {
    // The marker's two bytes are followed by a two-byte length and one byte for the table's class
    // and number, so the 16 code counts begin at offset 5. Setting each to 17 gives 16 * 17 = 272
    // codes. The argument is taken by value, so the caller's picture stays intact.
    const std::size_t dht = jpeg.find("\xff\xc4");
    for (int i = 0; i < 16; ++i)
        jpeg[dht + 5 + std::size_t(i)] = char(17);
    return jpeg;
}

TEST(ImageDecoder, HostilePicturesFailCleanly) {
    const std::string png = testimages::Png(8, 8);
    const std::string jpeg = testimages::Jpeg(16, 16, 10, 200, 30);
    // WithOverfullHuffmanTable doesn't check its search, so the marker must be known to exist
    // before the cases are built.
    ASSERT_NE(jpeg.find("\xff\xc4"), std::string::npos);
    // No limit is passed for these, so the default of 16777216 pixels (4096 * 4096) applies. The 8
    // x 4000 picture has only 32000 pixels and passes it, which leaves the missing rows as the
    // reason to fail.
    const struct {
        const char* what;
        std::string bytes;
        std::string error;
    } cases[] = {
        {"a JPEG Huffman table of more than 256 codes", WithOverfullHuffmanTable(jpeg),
         "Could not decode image"},
        {"a PNG claiming 100000 x 100000 pixels", WithSize(png, 100000, 100000),
         "Image of 100000x100000 pixels exceeds the limit of 16777216 pixels"},
        {"a PNG claiming 0 x 8 pixels", WithSize(png, 0, 8), "Could not decode image"},
        {"a PNG claiming more rows than its data holds", WithSize(png, 8, 4000),
         "Could not decode image"},
        {"a PNG whose IDAT is not zlib data",
         InsertBeforeIdat(png, Chunk("IDAT", std::string(64, '\x7f'))), "Could not decode image"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DecodedImage image;
        std::string error;
        EXPECT_FALSE(ImageDecoder::DecodeRgba8(Bytes(c.bytes), image, error));
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(image.empty());
    }

    // An empty first IDAT is valid PNG: the picture decodes whole.
    DecodedImage image;
    std::string error;
    ASSERT_TRUE(
        ImageDecoder::DecodeRgba8(Bytes(InsertBeforeIdat(png, Chunk("IDAT", ""))), image, error))
        << error;
    // Pixel 9 of an 8-wide picture is x = 1, y = 1, stored in bytes 36 to 39.
    EXPECT_EQ(
        std::vector<std::uint8_t>(image.pixels.begin() + 4 * 9, image.pixels.begin() + 4 * 10),
        testimages::PatternPixel(1, 1));
}

TEST(ImageDecoder, PicturesCutAtAnyByteDecodeOrFailCleanly) {
    for (const std::string& whole : {testimages::Png(5, 4), testimages::Jpeg(24, 16, 1, 2, 3)}) {
        // Stops one byte short of the whole file, so each input lacks at least its last byte; n =
        // 0 is the empty input.
        for (std::size_t n = 0; n < whole.size(); ++n) {
            SCOPED_TRACE(n);
            DecodedImage image;
            std::string error;
            // Either result is accepted for a given cut, but it must be consistent: success with a
            // full-size pixel buffer, or failure with the message and an empty image.
            if (ImageDecoder::DecodeRgba8(Bytes(whole.substr(0, n)), image, error)) {
                // A JPEG cut in its last scan still decodes (the rest grey), at its full size.
                EXPECT_EQ(image.pixels.size(), std::size_t(image.width) * image.height * 4);
                EXPECT_GT(image.width, 0);
            } else {
                EXPECT_EQ(error, "Could not decode image");
                EXPECT_TRUE(image.empty());
            }
        }
    }
}

} // namespace
