#pragma once
// TextAtlas: the glyphs of one font face at one pixel size, rendered by SDL2_ttf into a single
// OpenGL texture on first use and kept there (private to engine/window).
#include <SDL_ttf.h>
#include <epoxy/gl.h>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class TextAtlas {
public:
    struct Glyph {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0; // texture coordinates, v0 at the glyph's top
        int width = 0, height = 0;            // pixels of the rendered glyph box
        int advance = 0;
    };

    // Opens `file` at `pixelSize`; `ok()` tells whether that worked.
    TextAtlas(const std::string& file, int pixelSize, int style);
    ~TextAtlas();
    TextAtlas(const TextAtlas&) = delete;
    TextAtlas& operator=(const TextAtlas&) = delete;

    bool ok() const { return font_ != nullptr; }
    int lineHeight() const { return lineHeight_; }
    GLuint texture() const { return texture_; }
    // The glyph of a code point (a missing one draws as nothing, with the font's advance).
    const Glyph& Get(char32_t codePoint);

private:
    static constexpr int kSize = 1024;
    TTF_Font* font_ = nullptr;
    GLuint texture_ = 0;
    int lineHeight_ = 0;
    int penX_ = 0, penY_ = 0, rowHeight_ = 0; // shelf packing
    std::unordered_map<char32_t, Glyph> glyphs_;
};

// Decodes UTF-8, replacing broken sequences by U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

} // namespace engine
