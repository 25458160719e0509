/*
 * Renders glyphs on demand into one shared texture and decodes UTF-8 into the code points they are
 * looked up by. Get returns a remembered glyph or rasterises it, copies its alpha into the next
 * free place and remembers the result. The constructor, Get and the destructor make OpenGL calls,
 * so the context that owns the texture must be current for them.
 */
#include "engine/window/TextAtlas.h"

#include <algorithm>
#include <cstring>

namespace engine {

TextAtlas::TextAtlas(const std::string& file, int pixelSize, int style) {
    font_ = TTF_OpenFont(file.c_str(), pixelSize);
    // Without a font no texture is made either, so the destructor has nothing to release and ok()
    // is false.
    if (!font_) return;
    TTF_SetFontStyle(font_, style);
    lineHeight_ = TTF_FontLineSkip(font_);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // The zeroed texels keep the gaps between glyphs empty, which linear filtering may read at a
    // glyph's edge.
    std::vector<std::uint8_t> clear(size_t(kSize) * kSize, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, clear.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

TextAtlas::~TextAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
    if (font_) TTF_CloseFont(font_);
}

const TextAtlas::Glyph& TextAtlas::Get(char32_t codePoint) {
    auto it = glyphs_.find(codePoint);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font_, Uint32(codePoint), &minx, &maxx, &miny, &maxy, &advance) == 0)
        g.advance = advance;
    SDL_Surface* rendered = nullptr;
    // The space and the control codes get an advance but no bitmap.
    if (codePoint > 32) {
        const SDL_Color white{255, 255, 255, 255};
        rendered = TTF_RenderGlyph32_Blended(font_, Uint32(codePoint), white);
    }
    if (rendered) {
        // RGBA32 puts alpha in byte 3 of each pixel on any byte order, which the copy below relies
        // on.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        if (s) {
            const int w = std::min(s->w, kSize), h = std::min(s->h, kSize);
            // One texel stays free after each glyph. With penX_ at 1000, a glyph 30 wide would
            // need 1031 of 1024 texels and starts a new row, below the tallest glyph of the last
            // one.
            if (penX_ + w + 1 > kSize) {
                penX_ = 0;
                penY_ += rowHeight_ + 1;
                rowHeight_ = 0;
            }
            // A glyph that no longer fits below keeps its zero size and is remembered with its
            // advance alone.
            if (penY_ + h <= kSize) {
                std::vector<std::uint8_t> alpha(size_t(w) * size_t(h));
                for (int y = 0; y < h; ++y) {
                    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
                    for (int x = 0; x < w; ++x)
                        alpha[size_t(y) * size_t(w) + size_t(x)] = row[x * 4 + 3];
                }
                glBindTexture(GL_TEXTURE_2D, texture_);
                // Rows are w bytes long without padding, while OpenGL expects multiples of four by
                // default.
                glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                glTexSubImage2D(GL_TEXTURE_2D, 0, penX_, penY_, w, h, GL_RED, GL_UNSIGNED_BYTE,
                                alpha.data());
                g.width = w;
                g.height = h;
                g.u0 = float(penX_) / kSize;
                g.v0 = float(penY_) / kSize;
                g.u1 = float(penX_ + w) / kSize;
                g.v1 = float(penY_ + h) / kSize;
                penX_ += w + 1;
                rowHeight_ = std::max(rowHeight_, h);
            }
            SDL_FreeSurface(s);
        }
    }
    // References handed out earlier stay valid, since an unordered_map does not move its elements
    // when it grows.
    return glyphs_.emplace(codePoint, g).first->second;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0x80           ? 0
                          : (lead >> 5) == 0x06 ? 1
                          : (lead >> 4) == 0x0E ? 2
                          : (lead >> 3) == 0x1E ? 3
                                                : -1;
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
        // three extra bytes. C3 A9 gives 3, then (3 << 6) | 0x29 = U+00E9.
        char32_t cp = extra <= 0 ? lead : char32_t(lead & (0x3F >> extra));
        bool good = extra >= 0 && i + size_t(extra) < text.size();
        for (int k = 1; good && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + size_t(k)]);
            good = (next >> 6) == 0x02;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (good) {
            out.push_back(cp);
            i += size_t(extra) + 1;
        } else {
            out.push_back(U'\uFFFD');
            // Only the lead is skipped, so decoding picks up again at the very next byte: C3 41
            // becomes U+FFFD and then "A".
            ++i;
        }
    }
    return out;
}

} // namespace engine
