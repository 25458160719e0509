#include "engine/ui/ImageMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Sprite pixels per canvas unit at a sprite's own size: a sprite of 100 pixels per unit shows
// one texture pixel per canvas unit.
constexpr float kReferencePixelsPerUnit = 100.f;
// A tiled image whose tiles would be tiny draws at most this many tiles (larger ones).
constexpr int kMaxTiles = 4096;

// Maps points of the unit square onto the image's rectangle and its texture rectangle.
struct Frame {
    Rect screen, uv;
    UiVertex At(float a, float b) const {
        return {{screen.x + a * screen.width, screen.y + b * screen.height},
                {uv.x + a * uv.width, uv.y + b * uv.height}};
    }
};

void AppendQuad(std::vector<UiVertex>& out, const UiVertex& lo, const UiVertex& hi) {
    const UiVertex loHi{{lo.position.x, hi.position.y}, {lo.uv.x, hi.uv.y}};
    const UiVertex hiLo{{hi.position.x, lo.position.y}, {hi.uv.x, lo.uv.y}};
    out.insert(out.end(), {lo, hiLo, hi, lo, hi, loHi});
}

// Screen size of one sprite pixel.
float SpritePixelSize(const Sprite& sprite, float pixelScale) {
    return kReferencePixelsPerUnit / sprite.pixelsPerUnit * pixelScale;
}

void AppendSliced(const Image& image, const Frame& f, float pixelScale,
                  std::vector<UiVertex>& out) {
    const Sprite* sprite = image.sprite.get();
    const Rect& r = f.screen;
    const Rect& uv = f.uv;
    if (!sprite || sprite->rect.width <= 0.f || sprite->rect.height <= 0.f) {
        AppendQuad(out, f.At(0.f, 0.f), f.At(1.f, 1.f));
        return;
    }
    const Vector4 b = glm::max(sprite->border, Vector4(0.f));
    const float px = SpritePixelSize(*sprite, pixelScale);
    // Borders on screen; where the rectangle is smaller than two borders, both shrink alike.
    float l = b.x * px, bottom = b.y * px, right = b.z * px, top = b.w * px;
    if (l + right > r.width && l + right > 0.f) {
        const float k = r.width / (l + right);
        l *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0.f) {
        const float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float uPerPixel = uv.width / sprite->rect.width;
    const float vPerPixel = uv.height / sprite->rect.height;
    const std::array<float, 4> xs{r.x, r.x + l, r.x + r.width - right, r.x + r.width};
    const std::array<float, 4> ys{r.y, r.y + bottom, r.y + r.height - top, r.y + r.height};
    const std::array<float, 4> us{uv.x, uv.x + b.x * uPerPixel, uv.x + uv.width - b.z * uPerPixel,
                                  uv.x + uv.width};
    const std::array<float, 4> vs{uv.y, uv.y + b.y * vPerPixel, uv.y + uv.height - b.w * vPerPixel,
                                  uv.y + uv.height};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !image.fillCenter) continue;
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            AppendQuad(out, {{xs[i], ys[j]}, {us[i], vs[j]}},
                       {{xs[i + 1], ys[j + 1]}, {us[i + 1], vs[j + 1]}});
        }
}

void AppendTiled(const Image& image, const Frame& f, float pixelScale, std::vector<UiVertex>& out) {
    const Sprite* sprite = image.sprite.get();
    const Rect& r = f.screen;
    if (!sprite || sprite->rect.width <= 0.f || sprite->rect.height <= 0.f || r.width <= 0.f ||
        r.height <= 0.f) {
        AppendQuad(out, f.At(0.f, 0.f), f.At(1.f, 1.f));
        return;
    }
    const float px = SpritePixelSize(*sprite, pixelScale);
    float tileW = sprite->rect.width * px, tileH = sprite->rect.height * px;
    const float tiles = std::ceil(r.width / tileW) * std::ceil(r.height / tileH);
    if (!(tiles <= float(kMaxTiles))) {
        const float grow = std::sqrt(tiles / float(kMaxTiles));
        tileW *= grow;
        tileH *= grow;
    }
    const Rect& uv = f.uv;
    for (float y = 0.f; y < r.height; y += tileH) {
        const float h = std::min(tileH, r.height - y);
        for (float x = 0.f; x < r.width; x += tileW) {
            const float w = std::min(tileW, r.width - x);
            // A cut tile shows the matching part of the sprite, from its bottom-left corner.
            AppendQuad(out, {{r.x + x, r.y + y}, {uv.x, uv.y}},
                       {{r.x + x + w, r.y + y + h},
                        {uv.x + uv.width * (w / tileW), uv.y + uv.height * (h / tileH)}});
        }
    }
}

// Where a ray from `p` (inside the unit square or on its edge) along angle `a` leaves the square.
Vector2 LeaveSquare(Vector2 p, float a) {
    const Vector2 d(std::cos(a), std::sin(a));
    constexpr float eps = 1e-6f;
    float t = 2.f; // longer than any way across
    if (d.x > eps) t = std::min(t, (1.f - p.x) / d.x);
    if (d.x < -eps) t = std::min(t, -p.x / d.x);
    if (d.y > eps) t = std::min(t, (1.f - p.y) / d.y);
    if (d.y < -eps) t = std::min(t, -p.y / d.y);
    return {std::clamp(p.x + t * d.x, 0.f, 1.f), std::clamp(p.y + t * d.y, 0.f, 1.f)};
}

void AppendRadial(const Image& image, const Frame& f, std::vector<UiVertex>& out) {
    // Centre of the sweep, the angle it starts from (anticlockwise) and its full angle.
    Vector2 centre;
    float start = 0.f, sweep = 2.f * kPi;
    const int origin = ((image.fillOrigin % 4) + 4) % 4;
    const float quarter = 0.5f * kPi;
    switch (image.fillMethod) {
    case Image::FillMethod::Radial90: {
        static constexpr Vector2 kCorners[4] = {{0.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f}};
        static constexpr float kFrom[4] = {0.f, -1.f, 2.f, 1.f}; // in quarter turns
        centre = kCorners[origin];
        start = kFrom[origin] * quarter;
        sweep = quarter;
        break;
    }
    case Image::FillMethod::Radial180: {
        static constexpr Vector2 kEdges[4] = {{0.5f, 0.f}, {0.f, 0.5f}, {0.5f, 1.f}, {1.f, 0.5f}};
        static constexpr float kFrom[4] = {0.f, -1.f, 2.f, 1.f};
        centre = kEdges[origin];
        start = kFrom[origin] * quarter;
        sweep = kPi;
        break;
    }
    default: {                                                   // Radial360
        static constexpr float kFrom[4] = {-1.f, 0.f, 1.f, 2.f}; // bottom, right, top, left
        centre = {0.5f, 0.5f};
        start = kFrom[origin] * quarter;
        sweep = 2.f * kPi;
        break;
    }
    }
    // Clockwise sweeps run from the other end of the range, downwards.
    const float dir = image.fillClockwise ? -1.f : 1.f;
    if (image.fillClockwise && image.fillMethod != Image::FillMethod::Radial360) start += sweep;
    const float swept = sweep * image.fillAmount();
    if (swept <= 0.f) return;

    // The outline: where the first ray leaves the square, the corners passed on the way (by
    // angle), where the last ray leaves it; then a fan from the centre.
    struct Passed {
        float along;
        Vector2 p;
    };
    std::array<Passed, 6> outline{};
    int n = 0;
    outline[n++] = {0.f, LeaveSquare(centre, start)};
    constexpr float eps = 1e-5f;
    for (const Vector2 c :
         {Vector2(0.f, 0.f), Vector2(1.f, 0.f), Vector2(1.f, 1.f), Vector2(0.f, 1.f)}) {
        const Vector2 d = c - centre;
        if (std::abs(d.x) < eps && std::abs(d.y) < eps) continue;
        float along = dir * (std::atan2(d.y, d.x) - start);
        along = std::fmod(along, 2.f * kPi);
        if (along < 0.f) along += 2.f * kPi;
        if (along > eps && along < swept - eps) outline[n++] = {along, c};
    }
    // At most four corners to order: an insertion sort (GCC 12's optimiser also reports
    // std::sort over this small array as out of bounds in release builds).
    for (int i = 2; i < n; ++i)
        for (int j = i; j > 1 && outline[j].along < outline[j - 1].along; --j)
            std::swap(outline[j], outline[j - 1]);
    outline[n++] = {swept, LeaveSquare(centre, start + dir * swept)};
    const UiVertex hub = f.At(centre.x, centre.y);
    for (int i = 0; i + 1 < n; ++i)
        out.insert(out.end(), {hub, f.At(outline[i].p.x, outline[i].p.y),
                               f.At(outline[i + 1].p.x, outline[i + 1].p.y)});
}

} // namespace

bool NeedsImageMesh(const Image& image) {
    switch (image.type) {
    case Image::Type::Sliced:
    case Image::Type::Tiled:
        return true;
    case Image::Type::Filled:
        return image.fillMethod != Image::FillMethod::Horizontal &&
               image.fillMethod != Image::FillMethod::Vertical;
    default:
        return false;
    }
}

void AppendImageMesh(const Image& image, const Rect& screenRect, const Rect& uvRect,
                     float pixelScale, std::vector<UiVertex>& out) {
    const Frame f{screenRect, uvRect};
    switch (image.type) {
    case Image::Type::Sliced:
        AppendSliced(image, f, pixelScale, out);
        break;
    case Image::Type::Tiled:
        AppendTiled(image, f, pixelScale, out);
        break;
    case Image::Type::Filled:
        AppendRadial(image, f, out);
        break;
    default:
        AppendQuad(out, f.At(0.f, 0.f), f.At(1.f, 1.f));
        break;
    }
}

} // namespace engine
