#pragma once
// RectTransform: the 2D layout rectangle of a user-interface object.
//
// Every GameObject already owns a Transform (position, rotation, scale, hierarchy), so the
// rectangle is a separate component added beside it. The Transform stays the one source of truth
// for placement: `localPosition` here *is* the Transform's local position, and
// `anchoredPosition` is derived from it on every read and written through it on every write.
// What the RectTransform adds is the rectangle itself:
//
//   anchorMin / anchorMax   where the rectangle hangs in the parent's rectangle (normalised,
//                           (0,0) bottom-left, (1,1) top-right); equal anchors pin a point,
//                           different anchors stretch with the parent
//   sizeDelta               the size, or for stretched anchors the size beyond the anchor span
//   pivot                   the point of the rectangle that sits at the Transform's position
//
// The reference point the anchored position is measured from is
//     parentRect.min + lerp(anchorMin, anchorMax, pivot) * parentRect.size
// (zero when the parent has no RectTransform), so
//     localPosition.xy = reference + anchoredPosition.
// Assigning the anchor fields directly keeps the local position (the anchored position follows);
// SetAnchors keeps the anchored position instead, as a layout change is expected to. Resizing a
// canvas with Canvas::FitToScreen keeps every anchored position below it, so corner-anchored HUD
// elements stay in their corners.
//
// World space of a screen-space overlay canvas is screen pixels (x right, y up); see
// Canvas::FitToScreen. Hit tests use the rectangle's four world corners, so scale (a panel
// tweened to scale 0) and rotation are honoured.
#include <bit>
#include <cstdint>
#include <string>
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/render/Rect.h"

namespace engine {

class Engine;

class RectTransform : public Component {
public:
    // ---- Creating UI objects ----
    // A new object with a RectTransform, parented under `parent` keeping its local placement.
    static RectTransform* CreateObject(std::string name, Transform* parent = nullptr,
                                       bool active = true);

    // ---- Layout settings ----
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100.f, 100.f};
    // Changes both anchors, keeping the anchored position.
    void SetAnchors(Vector2 min, Vector2 max);

    // ---- Placement (read and written through the Transform) ----
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    Vector3 localPosition() const;
    void SetLocalPosition(const Vector3& position);

    // ---- The rectangle ----
    // In local space, relative to the pivot (x/y at the minimum corner).
    Rect rect() const;
    // Bottom-left, top-left, top-right, bottom-right in world space.
    void GetWorldCorners(Vector3 corners[4]) const;
    // The x/y bounds of the world corners: for an element of a screen-space canvas, whose world
    // space is screen pixels, the screen rectangle it covers.
    Rect worldBounds() const {
        // Pinned anchors: the rectangle follows from the layout settings alone, so the kept
        // bounds still hold while those and the placement do (the common case, read for every
        // element drawn each frame).
        if (!(keptPinned_ && LayoutBits() == keptLayout_ &&
              gameObject().transform().placementVersion() == keptPlacement_))
            KeepCorners();
        return keptBounds_;
    }
    // Whether a world / screen point lies inside the transformed rectangle, looking along z
    // (minimum edges inside, maximum edges outside).
    bool ContainsPoint(Vector2 worldPoint) const;
    // Sets sizeDelta so that the rectangle has `size` along an axis (0 = x, 1 = y) for the
    // current anchors and parent.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The parent's RectTransform, if any.
    RectTransform* parentRect() const;

    // The layout settings (anchors, pivot, size) as bits, for caches: the same bits under the
    // same parent rectangle give the same rectangle.
    struct Layout {
        uint64_t anchorMin = 0, anchorMax = 0, pivot = 0, sizeDelta = 0;
        bool operator==(const Layout& o) const {
            return ((anchorMin ^ o.anchorMin) | (anchorMax ^ o.anchorMax) | (pivot ^ o.pivot) |
                    (sizeDelta ^ o.sizeDelta)) == 0;
        }
    };
    Layout LayoutBits() const {
        return {std::bit_cast<uint64_t>(anchorMin), std::bit_cast<uint64_t>(anchorMax),
                std::bit_cast<uint64_t>(pivot), std::bit_cast<uint64_t>(sizeDelta)};
    }

    // The layout settings, then anchoredPosition: a view of the Transform's position, which
    // scene files may set; dumps and Instantiate keep the Transform's position instead.
    void Reflect(Visitor& v) override;

private:
    Vector2 ReferencePoint() const;
    // Brings keptCorners_ and keptBounds_ up to date.
    void KeepCorners() const;

    // The parent's RectTransform as found at the structure version `parentVersion_` of the
    // engine `parentEngine_` (reparenting and adding or destroying components move it on).
    mutable RectTransform* parent_ = nullptr;
    mutable const Engine* parentEngine_ = nullptr;
    mutable uint64_t parentVersion_ = 0;

    // The world corners and their bounds last computed, with the rectangle and the placement they
    // came from: the UI draws and hit-tests every rectangle each frame, and most stand still.
    mutable Vector3 keptCorners_[4];
    mutable Rect keptBounds_;
    mutable Rect keptRect_;
    mutable uint64_t keptPlacement_ = 0;
    // Whether keptRect_ came from pinned anchors, the layout settings it came from and, for
    // stretched anchors, the parent and its rectangle (the parent is compared, never followed).
    mutable bool keptPinned_ = false;
    mutable Layout keptLayout_{};
    mutable const RectTransform* keptParent_ = nullptr;
    mutable Rect keptParentRect_;
};

} // namespace engine
