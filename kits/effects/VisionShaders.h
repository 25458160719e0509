#pragma once
// VisionShaders: what the night-vision and thermal-vision filters do to a pixel, and the same
// applied to a whole picture on the CPU for software drawing (tests, screenshots). A GPU
// backend draws the filters' materials with shaders of the same names computing the same.
//
// Both filters read a pixel's luminance, amplify it (`_Brightness`) and add film grain
// (`_Noise`, amplitude; `_Seed` changes the grain every frame), clamped to 0..1:
//   night vision    the level times the tint colour `_Tint` (green by default)
//   thermal vision  the level looked up in a heat palette from `_ColdColor` through purple,
//                   red and yellow to `_HotColor`
// The result is opaque.
#include <string_view>
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

namespace visionfx {

inline constexpr std::string_view kNightVisionShader = "Hidden/VisionFX/NightVision";
inline constexpr std::string_view kThermalVisionShader = "Hidden/VisionFX/ThermalVision";

// ---- Pieces ----
// Perceived brightness (Rec. 601 weights); 0..1 for ordinary colours.
float Luminance(const engine::Color& c);
// The heat palette at `heat` (clamped to 0..1).
engine::Color HeatColor(float heat, const engine::Color& cold, const engine::Color& hot);
// Film grain in [-0.5, 0.5) for pixel (x, y) (from the bottom-left) and a frame seed.
float Grain(int x, int y, int seed);

// ---- Whole filters ----
// Whether `material` is drawn with one of the vision filter shaders.
bool IsVisionShader(const engine::Material& material);
// One pixel through the material's filter; other shaders leave it unchanged.
engine::Color ShadePixel(const engine::Material& material, const engine::Color& source, int x,
                         int y);
// Every pixel of `source` through the material's filter into `destination` (resized to the
// source). Returns false, leaving destination alone, when the material is not a vision filter.
bool ShadeOnCpu(const engine::Material& material, const engine::Texture2D& source,
                engine::Texture2D& destination);

} // namespace visionfx
