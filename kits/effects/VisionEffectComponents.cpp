/*
 * Registers two filter components and the GLSL source of their shaders. Each shader is a common
 * text, which turns a source pixel into a level, followed by a filter text that defines Shade.
 * Shade calls Level, so the common text has to come first. The constants and formulas are written
 * out again in C++ in VisionShaders.cpp, and a change on one side must be made on the other to
 * keep the pictures alike.
 */
#include "kits/effects/VisionEffectComponents.h"

#include "engine/reflect/Registry.h"
#include "engine/render/EffectShaders.h"
#include "kits/effects/NightVisionEffect.h"
#include "kits/effects/ThermalVisionEffect.h"
#include "kits/effects/VisionShaders.h"

namespace visionfx {

namespace {
// The GPU versions of the pixel rules in VisionShaders.cpp (same luminance, grain and palette).
constexpr const char* kCommon = R"(
uniform float _Brightness;
uniform float _Noise;
uniform float _Seed;
float Luminance(vec4 c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }
float Grain(vec2 pixel) {
    uint h = (uint(pixel.x) * 73856093u) ^ (uint(pixel.y) * 19349663u) ^ (uint(_Seed) * 83492791u);
    h ^= h >> 13u;
    h *= 0x5bd1e995u;
    h ^= h >> 15u;
    return float(h & 0xFFFFFFu) / 16777216.0 - 0.5;
}
float Level(vec4 source, vec2 pixel) {
    float level = Luminance(source) * _Brightness;
    if (_Noise != 0.0) level += _Noise * Grain(pixel);
    return clamp(level, 0.0, 1.0);
}
)";

// A level of 0.5 with a tint green of 1.0 gives green 0.5; alpha is fixed at 1 whatever the source
// holds.
constexpr const char* kNight = R"(
uniform vec4 _Tint;
vec4 Shade(vec4 source, vec2 pixel) { return vec4(_Tint.rgb * Level(source, pixel), 1.0); }
)";

// Each branch divides by the width of its own segment so that the mix factor runs from 0 to 1: h =
// 0.475 gives 0.125 / 0.25 = 0.5, midway between s1 and s2.
constexpr const char* kThermal = R"(
uniform vec4 _ColdColor;
uniform vec4 _HotColor;
vec4 Shade(vec4 source, vec2 pixel) {
    float h = Level(source, pixel);
    vec3 s1 = vec3(0.55, 0.0, 0.65), s2 = vec3(0.95, 0.1, 0.05), s3 = vec3(1.0, 0.8, 0.0);
    vec3 c;
    if (h <= 0.35) c = mix(_ColdColor.rgb, s1, h / 0.35);
    else if (h <= 0.6) c = mix(s1, s2, (h - 0.35) / 0.25);
    else if (h <= 0.85) c = mix(s2, s3, (h - 0.6) / 0.25);
    else c = mix(s3, _HotColor.rgb, (h - 0.85) / 0.15);
    return vec4(c, 1.0);
}
)";
} // namespace

void RegisterVisionEffectComponents(engine::Registry& registry) {
    registry.Add<NightVisionEffect>("NightVisionEffect");
    registry.Add<ThermalVisionEffect>("ThermalVisionEffect");
    // The effects' constructors pass these same name constants to their base class, so source and
    // material must keep sharing them.
    engine::RegisterEffectShader(std::string(kNightVisionShader), std::string(kCommon) + kNight);
    engine::RegisterEffectShader(std::string(kThermalVisionShader),
                                 std::string(kCommon) + kThermal);
}

} // namespace visionfx
