/*
 * Places a rectangle relative to its parent's rectangle. The transform's local position is what is
 * stored; the anchored position is worked out from it and the anchors' reference point. Size comes
 * from sizeDelta plus the anchors' share of the parent. World corners and bounds are kept between
 * calls and recomputed when the layout, the placement or the parent's rectangle changes, and hit
 * tests start from those corners.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Visitor.h"

namespace engine {

RectTransform* RectTransform::CreateObject(std::string name, Transform* parent, bool active) {
    GameObject* go = GameObject::Create(std::move(name), false);
    if (parent) go->transform().SetParent(parent, false);
    auto* rt = go->AddComponent<RectTransform>();
    // Activated last, once the parent and the RectTransform are in place.
    if (active) go->SetActive(true);
    return rt;
}

RectTransform* RectTransform::parentRect() const {
    const Engine* engine = Engine::TryCurrent();
    const uint64_t version = engine ? engine->structureVersion() : 0;
    // The parent lookup is reused until the structure version or the engine changes; without an
    // engine it is repeated on each call.
    if (!engine || engine != parentEngine_ || version != parentVersion_) {
        Transform* p = transform().parent();
        parent_ = p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
        parentEngine_ = engine;
        parentVersion_ = version;
    }
    return parent_;
}

Vector2 RectTransform::ReferencePoint() const {
    const RectTransform* p = parentRect();
    if (!p) return {0.f, 0.f};
    const Rect pr = p->rect();
    // The pivot picks a point between the anchors: with anchors 0 and 1 and pivot 0.5 it is the
    // parent's middle.
    const Vector2 anchor = anchorMin + (anchorMax - anchorMin) * pivot;
    return pr.position() + anchor * pr.size();
}

Vector2 RectTransform::anchoredPosition() const {
    const Vector3& lp = transform().localPosition();
    return Vector2(lp.x, lp.y) - ReferencePoint();
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    const Vector2 p = ReferencePoint() + position;
    transform().SetLocalPosition({p.x, p.y, transform().localPosition().z});
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    // Read before the anchors change, since it depends on them. The object moves so that its
    // offset stays the same: in a parent spanning -100 to 100, offset 10 goes from local -90 to
    // 110 when both anchors go from 0 to 1.
    const Vector2 kept = anchoredPosition();
    anchorMin = min;
    anchorMax = max;
    SetAnchoredPosition(kept);
}

Vector3 RectTransform::localPosition() const {
    return transform().localPosition();
}

void RectTransform::SetLocalPosition(const Vector3& position) {
    transform().SetLocalPosition(position);
}

Rect RectTransform::rect() const {
    // Pinned anchors with the layout the kept rectangle came from: it is still this one.
    if (keptPinned_ && LayoutBits() == keptLayout_) return keptRect_;
    Vector2 size = sizeDelta;
    // Pinned anchors (the common case) take nothing from the parent's size.
    if (anchorMin != anchorMax)
        if (const RectTransform* p = parentRect())
            size += (anchorMax - anchorMin) * p->rect().size();
    // The local origin is the pivot, so a width of 180 with pivot 0.5 starts at -90.
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::KeepCorners() const {
    const Transform& t = transform();
    const uint64_t placement = t.placementVersion();
    const Layout layout = LayoutBits();
    if (layout == keptLayout_ && placement == keptPlacement_) {
        // Pinned anchors: the rectangle follows from the layout settings alone; stretched
        // ones: from those and the parent's rectangle.
        if (keptPinned_) return;
        const RectTransform* p = parentRect();
        if (p == keptParent_ && (!p || p->rect() == keptParentRect_)) return;
    }
    // Must run before keptPinned_ and keptLayout_ are updated, or rect() could take its shortcut
    // and return the old keptRect_.
    const Rect r = rect();
    keptPinned_ = anchorMin == anchorMax;
    keptLayout_ = layout;
    keptParent_ = parentRect();
    keptParentRect_ = keptParent_ ? keptParent_->rect() : Rect{};
    // A parent can change without altering this rectangle; the corners then still hold and the
    // matrix work is skipped.
    if (placement == keptPlacement_ && r == keptRect_) return;
    const Matrix4x4 m = t.localToWorldMatrix();
    // The order is min-min, min-max, max-max, max-min; ContainsPoint relies on corners 1 and 3
    // being the neighbours of corner 0.
    keptCorners_[0] = MultiplyPoint(m, {r.xMin(), r.yMin(), 0.f});
    keptCorners_[1] = MultiplyPoint(m, {r.xMin(), r.yMax(), 0.f});
    keptCorners_[2] = MultiplyPoint(m, {r.xMax(), r.yMax(), 0.f});
    keptCorners_[3] = MultiplyPoint(m, {r.xMax(), r.yMin(), 0.f});
    // Rotation can put any corner at an extreme, so the bounds are taken over all four.
    float x0 = keptCorners_[0].x, x1 = x0, y0 = keptCorners_[0].y, y1 = y0;
    for (const Vector3& p : keptCorners_) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    keptBounds_ = {x0, y0, x1 - x0, y1 - y0};
    keptRect_ = r;
    keptPlacement_ = placement;
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    KeepCorners();
    for (int i = 0; i < 4; ++i)
        corners[i] = keptCorners_[i];
}

bool RectTransform::ContainsPoint(Vector2 p) const {
    // Follow the view ray (along z) to the rectangle's plane, then test in local space. A
    // rectangle seen edge-on or collapsed (scale 0 on an axis) contains nothing.
    Vector3 c[4];
    GetWorldCorners(c);
    // The cross product of two edges is the plane's normal; its z is near 0 when the view ray runs
    // along the plane.
    const Vector3 n = Cross(c[1] - c[0], c[3] - c[0]);
    if (std::abs(n.z) < 1e-12f) return false;
    // Solves the plane equation for z at p, dividing by the n.z tested above. With no tilt, n.x
    // and n.y are 0 and z is that of corner 0.
    const float z = c[0].z - (n.x * (p.x - c[0].x) + n.y * (p.y - c[0].y)) / n.z;
    const Vector3 local = transform().InverseTransformPoint({p.x, p.y, z});
    return rect().Contains({local.x, local.y});
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    float parentSize = 0.f;
    if (const RectTransform* p = parentRect()) parentSize = p->rect().size()[axis];
    // Inverts the sum in rect(): size 150 with anchors 0 to 1 in a parent 200 wide needs a
    // sizeDelta of -50. Without a parent the size is used as it is.
    sizeDelta[axis] = size - (anchorMax[axis] - anchorMin[axis]) * parentSize;
}

void RectTransform::Reflect(Visitor& v) {
    v.Field("anchorMin", anchorMin);
    v.Field("anchorMax", anchorMax);
    v.Field("pivot", pivot);
    v.Field("sizeDelta", sizeDelta);
    // Comes after the anchors and pivot because the setter turns the offset into a local position
    // using them.
    v.Property(
        "anchoredPosition", [this] { return anchoredPosition(); },
        [this](Vector2 p) { SetAnchoredPosition(p); }, PropertyKind::Derived);
}

} // namespace engine
