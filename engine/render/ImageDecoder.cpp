/*
 * Decodes PNG or JPEG bytes held in memory into RGBA8, choosing the decoder by the leading magic
 * bytes. DecodeRgba8 clears the output and presets a general error; the format decoders replace
 * that text only when the header's size breaks the pixel limit. Both check the size before they
 * allocate the pixel buffer. libpng reports failure through return values, while libjpeg's fatal
 * errors jump back into DecodeJpegInto, so the JPEG pixels travel through malloc memory that
 * DecodeJpeg copies and frees.
 */
#include "engine/render/ImageDecoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include <jpeglib.h>
#include <png.h>

namespace engine {

namespace {

constexpr const char* kCannotDecode = "Could not decode image";

bool StartsWith(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> magic) {
    return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

std::string TooLarge(std::size_t width, std::size_t height, std::size_t maxPixels) {
    return "Image of " + std::to_string(width) + "x" + std::to_string(height) +
           " pixels exceeds the limit of " + std::to_string(maxPixels) + " pixels";
}

bool Fits(std::size_t width, std::size_t height, std::size_t maxPixels) {
    // Dividing avoids the overflow that width * height could cause, and the zero checks before it
    // protect the division. With a limit of 100 and height 30, the widest accepted picture is 100
    // / 30 = 3.
    return width > 0 && height > 0 && width <= maxPixels / height;
}

// ---- PNG: libpng's simplified reader (its errors come back as a zero return) ----

bool DecodePng(std::span<const std::uint8_t> bytes, DecodedImage& out, std::string& error,
               std::size_t maxPixels) {
    png_image image;
    // libpng expects the struct zeroed and its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
    if (!Fits(image.width, image.height, maxPixels)) {
        if (image.width > 0 && image.height > 0)
            error = TooLarge(image.width, image.height, maxPixels);
        png_image_free(&image);
        return false;
    }
    // Must be set before PNG_IMAGE_SIZE is evaluated: it makes the macro count four bytes per
    // pixel and has libpng convert other layouts to RGBA.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, top row first.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    out.width = int(image.width);
    out.height = int(image.height);
    out.pixels = std::move(pixels);
    return true;
}

// ---- JPEG: libjpeg-turbo; its fatal errors long-jump back here ----

struct JpegErrors {
    // Must stay the first member: JpegFail casts the pointer to it in cinfo->err back to
    // JpegErrors.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

[[noreturn]] void JpegFail(j_common_ptr cinfo) {
    // libjpeg requires error_exit not to return, so control leaves by the jump, and setjmp then
    // yields 1.
    std::longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1);
}
// Warnings (stray bytes before a marker, a file cut short) are the library's to recover from,
// as every viewer does: they are not printed.
void JpegMessage(j_common_ptr, int) {}

// A progressive picture may hold any number of scans, each costing a pass over the whole
// picture; real ones have about ten.
constexpr int kMaxJpegScans = 100;
void JpegProgress(j_common_ptr cinfo) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    // Scan 101 is the first one refused, and it ends the decode by the same jump as a fatal error.
    if (d->is_decompressor && d->input_scan_number > kMaxJpegScans) JpegFail(cinfo);
}

// No C++ object with a destructor lives across setjmp: the pixel buffer is plain memory that
// the caller owns.
bool DecodeJpegInto(jpeg_decompress_struct& cinfo, JpegErrors& errors,
                    std::span<const std::uint8_t> bytes, std::size_t maxPixels, int& width,
                    int& height, std::uint8_t*& pixels) {
    // Armed before the first library call that can fail. The direct call yields 0; a later
    // JpegFail returns here with 1, and this branch releases the decoder.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_progress_mgr progress{};
    progress.progress_monitor = JpegProgress;
    // Attached after creation, because jpeg_create_decompress zeroes the struct apart from its
    // error manager.
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Stored through the caller's references before the limit check, so that DecodeJpeg can name a
    // refused size.
    width = int(cinfo.image_width);
    height = int(cinfo.image_height);
    if (!Fits(cinfo.image_width, cinfo.image_height, maxPixels)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    // The buffer is sized from the output dimensions but DecodeJpeg copies by the header's, so the
    // two must agree.
    if (cinfo.output_components != 4 || cinfo.output_width != cinfo.image_width ||
        cinfo.output_height != cinfo.image_height) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const std::size_t stride = std::size_t(cinfo.output_width) * 4;
    pixels = static_cast<std::uint8_t*>(std::malloc(stride * cinfo.output_height));
    if (!pixels) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = pixels + stride * cinfo.output_scanline;
        // No row delivered means no progress: leave the loop and let the row count below report
        // failure.
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) break;
    }
    const bool complete = cinfo.output_scanline == cinfo.output_height;
    // Finishing before every row has been read is itself a fatal error in libjpeg, so a partial
    // picture is only destroyed.
    if (complete) jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return complete;
}

bool DecodeJpeg(std::span<const std::uint8_t> bytes, DecodedImage& out, std::string& error,
                std::size_t maxPixels) {
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    cinfo.err = jpeg_std_error(&errors.mgr);
    errors.mgr.error_exit = JpegFail;
    errors.mgr.emit_message = JpegMessage;
    int width = 0, height = 0;
    std::uint8_t* pixels = nullptr;
    const bool ok = DecodeJpegInto(cinfo, errors, bytes, maxPixels, width, height, pixels);
    if (ok) {
        out.width = width;
        out.height = height;
        out.pixels.assign(pixels, pixels + std::size_t(width) * std::size_t(height) * 4);
    } else if (width > 0 && height > 0 &&
               !Fits(std::size_t(width), std::size_t(height), maxPixels)) {
        // Width and height are still 0 if the header was never read, and a size within the limit
        // failed for another reason; both cases keep the general message.
        error = TooLarge(std::size_t(width), std::size_t(height), maxPixels);
    }
    // After a jump out of the row loop this still points to the buffer; if none was allocated it
    // is null, which free accepts.
    std::free(pixels);
    return ok;
}

} // namespace

bool ImageDecoder::DecodeRgba8(std::span<const std::uint8_t> bytes, DecodedImage& out,
                               std::string& error, std::size_t maxPixels) {
    out = {};
    error = kCannotDecode;
    bool ok = false;
    if (StartsWith(bytes, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}))
        ok = DecodePng(bytes, out, error, maxPixels);
    else if (StartsWith(bytes, {0xff, 0xd8, 0xff}))
        ok = DecodeJpeg(bytes, out, error, maxPixels);
    if (!ok) {
        out = {};
        return false;
    }
    error.clear();
    return true;
}

} // namespace engine
