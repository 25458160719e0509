#pragma once
// TextAnchor: where text sits in its rectangle, and where a layout group packs its children.

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// 0, 0.5 or 1 along x (left to right) and along y (top to bottom).
inline float HorizontalFraction(TextAnchor a) {
    return float(int(a) % 3) * 0.5f;
}
inline float VerticalFraction(TextAnchor a) {
    return float(int(a) / 3) * 0.5f;
}

} // namespace engine
