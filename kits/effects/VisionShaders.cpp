/*
 * Runs the vision filters on the CPU, pixel by pixel. Read gathers a material's parameters, and
 * Shade turns luminance into a level with gain and grain, then maps it to a colour. ShadePixel and
 * ShadeOnCpu both go through this pair, so a single pixel and a whole picture follow the same
 * rule. ShadeOnCpu reads the parameters once for the picture, ShadePixel anew on each call.
 */
#include "kits/effects/VisionShaders.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace visionfx {

namespace {
// Holds the parameters of both filters side by side; thermal tells Shade whether to use cold and
// hot or the tint.
struct Params {
    bool thermal = false;
    engine::Color tint, cold, hot;
    float brightness = 1.f, noise = 0.f;
    int seed = 0;
};

// Callers check IsVisionShader first, because a shader name other than the thermal one is taken
// here as night vision.
Params Read(const engine::Material& m) {
    Params p;
    p.thermal = m.shader == kThermalVisionShader;
    p.tint = m.GetColor("_Tint");
    p.cold = m.GetColor("_ColdColor");
    p.hot = m.GetColor("_HotColor");
    p.brightness = m.GetFloat("_Brightness");
    p.noise = m.GetFloat("_Noise");
    p.seed = int(m.GetFloat("_Seed"));
    return p;
}

engine::Color Shade(const Params& p, const engine::Color& c, int x, int y) {
    float level = Luminance(c) * p.brightness;
    if (p.noise != 0.f) level += p.noise * Grain(x, y, p.seed);
    // Clamping has to follow gain and grain, since either can push the level out of range:
    // luminance 0.6 at brightness 2 gives 1.2, which becomes 1.
    level = engine::Clamp01(level);
    if (p.thermal) return HeatColor(level, p.cold, p.hot);
    return {p.tint.r * level, p.tint.g * level, p.tint.b * level, 1.f};
}

std::uint8_t ToByte(float v) {
    // Rounds to the nearest byte instead of cutting off: 0.5 gives 127.5 and is stored as 128.
    return std::uint8_t(std::lround(engine::Clamp01(v) * 255.f));
}
} // namespace

float Luminance(const engine::Color& c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

engine::Color HeatColor(float heat, const engine::Color& cold, const engine::Color& hot) {
    struct Stop {
        float at;
        engine::Color color;
    };
    const std::array<Stop, 5> stops{{{0.f, cold},
                                     {0.35f, {0.55f, 0.f, 0.65f, 1.f}},
                                     {0.6f, {0.95f, 0.1f, 0.05f, 1.f}},
                                     {0.85f, {1.f, 0.8f, 0.f, 1.f}},
                                     {1.f, hot}}};
    heat = engine::Clamp01(heat);
    for (size_t i = 1; i < stops.size(); ++i) {
        // The first stop not below heat closes the segment: 0.7 lies between 0.6 and 0.85, so t =
        // 0.1 / 0.25 = 0.4.
        if (heat > stops[i].at) continue;
        const float t = (heat - stops[i - 1].at) / (stops[i].at - stops[i - 1].at);
        engine::Color c = engine::Lerp(stops[i - 1].color, stops[i].color, t);
        c.a = 1.f;
        return c;
    }
    return {hot.r, hot.g, hot.b, 1.f};
}

float Grain(int x, int y, int seed) {
    // Unsigned arithmetic wraps on overflow, so the products are well defined and the same pixel
    // and seed give the same grain.
    std::uint32_t h = std::uint32_t(x) * 73856093u ^ std::uint32_t(y) * 19349663u ^
                      std::uint32_t(seed) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // The low 24 bits fit a float exactly; divided by 2^24 they span 0 to just under 1, which the
    // subtraction centres on zero.
    return float(h & 0xFFFFFFu) / float(0x1000000u) - 0.5f;
}

bool IsVisionShader(const engine::Material& material) {
    return material.shader == kNightVisionShader || material.shader == kThermalVisionShader;
}

engine::Color ShadePixel(const engine::Material& material, const engine::Color& source, int x,
                         int y) {
    if (!IsVisionShader(material)) return source;
    return Shade(Read(material), source, x, y);
}

bool ShadeOnCpu(const engine::Material& material, const engine::Texture2D& source,
                engine::Texture2D& destination) {
    if (!IsVisionShader(material)) return false;
    const Params p = Read(material);
    const int w = source.width(), h = source.height();
    const std::vector<std::uint8_t>& in = source.pixels(); // rows from the top
    // Results collect in a separate buffer and destination is written only after the loop, so
    // passing one texture as both does not feed shaded pixels back in.
    std::vector<std::uint8_t> out(in.size());
    for (int row = 0; row < h; ++row) {
        // Rows are stored from the top but Grain counts y from the bottom: with h = 4, row 0 is y
        // = 3.
        const int y = h - 1 - row;
        for (int x = 0; x < w; ++x) {
            const size_t i = (size_t(row) * size_t(w) + size_t(x)) * 4;
            const engine::Color c{in[i] / 255.f, in[i + 1] / 255.f, in[i + 2] / 255.f,
                                  in[i + 3] / 255.f};
            const engine::Color o = Shade(p, c, x, y);
            out[i] = ToByte(o.r);
            out[i + 1] = ToByte(o.g);
            out[i + 2] = ToByte(o.b);
            out[i + 3] = ToByte(o.a);
        }
    }
    if (destination.width() != w || destination.height() != h) destination.Reinitialize(w, h);
    destination.SetPixels(std::span<const std::uint8_t>(out));
    return true;
}

} // namespace visionfx
