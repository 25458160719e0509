/*
 * Lays out a group's active children in a row or a column by writing their anchors, sizes and
 * local positions. Rebuild collects the children into `children_`, then runs ArrangeAxis for the
 * width and for the height. One of those axes runs along the line, where children share the space
 * one after another; the other runs across it, where each child is fitted on its own. SizesOf
 * supplies what a child asks for and PlaceChild writes the result.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>
#include "engine/core/GameObject.h"
#include "engine/reflect/Visitor.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
using ChildSizes = HorizontalOrVerticalLayoutGroup::ChildSizes;

const LayoutElement* ElementOf(const RectTransform& rt) {
    // A disabled LayoutElement counts as none, so its ignoreLayout has no effect either.
    const LayoutElement* e = rt.GetComponent<LayoutElement>();
    return e && e->enabled ? e : nullptr;
}

ChildSizes SizesOf(const RectTransform& child, int axis, bool controlSize, bool forceExpand) {
    ChildSizes s;
    if (!controlSize) {
        s.min = s.preferred = child.sizeDelta[axis];
    } else if (const LayoutElement* e = ElementOf(child)) {
        s.min = e->min(axis);
        // Keeps min <= preferred, which the blending between the two in ArrangeAxis relies on.
        s.preferred = std::max(s.min, e->preferred(axis));
        s.flexible = e->flexible(axis);
    }
    if (forceExpand) s.flexible = std::max(s.flexible, 1.f);
    return s;
}

// Anchors the child to the group's top-left corner and places it along one axis: its rectangle
// starts `pos` in from the left (axis 0) or down from the top (axis 1) of the group's rectangle
// `group`. Writes only what changes, so a settled layout leaves the transforms untouched.
void PlaceChild(RectTransform& child, const Rect& group, int axis, float pos, float size,
                bool setSize) {
    const Vector2 topLeft{0.f, 1.f};
    if (child.anchorMin != topLeft || child.anchorMax != topLeft) {
        // One call places one axis only, so the position is put back after the anchors change to
        // keep the other axis's value.
        const Vector3 keep = child.localPosition();
        child.anchorMin = child.anchorMax = topLeft; // the local position is set below
        child.SetLocalPosition(keep);
    }
    // The local position is the pivot's, so `size` matters below even when it isn't written. With
    // xMin -100, pos 10, size 40 and pivot 0.5, x is -70; with yMax 50 and the same values, y is
    // 20.
    if (setSize) child.sizeDelta[axis] = size;
    // The anchor point is the group's top-left corner.
    const float local = axis == 0 ? group.xMin() + pos + size * child.pivot.x
                                  : group.yMax() - pos - size * (1.f - child.pivot.y);
    Vector3 lp = child.localPosition();
    if (lp[axis] != local) {
        lp[axis] = local;
        child.SetLocalPosition(lp);
    }
}
} // namespace

void HorizontalOrVerticalLayoutGroup::Rebuild() {
    RectTransform* self = GetComponent<RectTransform>();
    if (!self) return;
    children_.clear();
    for (Transform* t : transform().children()) {
        GameObject& go = t->gameObject();
        if (!go.activeSelf()) continue;
        RectTransform* rt = go.GetComponent<RectTransform>();
        if (!rt) continue;
        if (const LayoutElement* e = ElementOf(*rt); e && e->ignoreLayout) continue;
        children_.push_back(rt);
    }
    // Reversed before either pass, so both axes and `sizes_` see the same order.
    if (reverseArrangement) std::reverse(children_.begin(), children_.end());
    const Rect rect = self->rect();
    ArrangeAxis(0, rect);
    ArrangeAxis(1, rect);
}

void HorizontalOrVerticalLayoutGroup::ArrangeAxis(int axis, const Rect& rect) {
    const bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    const bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignment =
        axis == 0 ? HorizontalFraction(childAlignment) : VerticalFraction(childAlignment);
    const float size = rect.size()[axis];
    const float padStart = float(axis == 0 ? padding.left : padding.top);
    const float padTotal = float(axis == 0 ? padding.horizontal() : padding.vertical());
    // Shares out the free space by alignment: size 200, padding 10 + 10 and 100 required at 0.5
    // start at 10 + 80 * 0.5 = 50.
    const auto startOffset = [&](float requiredWithoutPadding) {
        return padStart + (size - (requiredWithoutPadding + padTotal)) * alignment;
    };

    // True for the width of a column and for the height of a row.
    const bool acrossLine = vertical_ != (axis == 1);
    if (acrossLine) {
        const float inner = size - padTotal;
        for (RectTransform* child : children_) {
            const ChildSizes s = SizesOf(*child, axis, controlSize, forceExpand);
            // With 180 inside the padding, a child of min 50 and preferred 100 gets 100, or 180 if
            // flexible. The min holds even when it overflows the group, and the inner max keeps
            // std::clamp's bounds in order.
            const float required =
                std::clamp(inner, s.min, std::max(s.min, s.flexible > 0.f ? size : s.preferred));
            const float start = startOffset(required);
            if (controlSize) {
                PlaceChild(*child, rect, axis, start, required, true);
            } else {
                const float own = child->sizeDelta[axis];
                PlaceChild(*child, rect, axis, start + (required - own) * alignment, own, false);
            }
        }
        return;
    }

    float totalMin = padTotal, totalPreferred = padTotal, totalFlexible = 0.f;
    sizes_.resize(children_.size());
    for (size_t i = 0; i < children_.size(); ++i) {
        const ChildSizes s = sizes_[i] = SizesOf(*children_[i], axis, controlSize, forceExpand);
        const float gap = i == 0 ? 0.f : spacing;
        totalMin += s.min + gap;
        totalPreferred += s.preferred + gap;
        totalFlexible += s.flexible;
    }
    float pos = padStart;
    float flexibleShare = 0.f;
    // How far children grow from min to preferred: totals of 100 and 200 in a size of 150 give
    // 0.5. Equal totals would divide by zero, and there min and preferred are the same for each
    // child anyway.
    const float minToPreferred =
        totalMin != totalPreferred ? Clamp01((size - totalMin) / (totalPreferred - totalMin)) : 0.f;
    const float surplus = size - totalPreferred;
    // Space beyond the preferred total either moves the whole line by alignment or, if a child is
    // flexible, is split by weight: a surplus of 60 over weights 1 and 2 adds 20 and 40.
    if (surplus > 0.f) {
        if (totalFlexible == 0.f)
            pos = startOffset(totalPreferred - padTotal);
        else
            flexibleShare = surplus / totalFlexible;
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        RectTransform* child = children_[i];
        const ChildSizes& s = sizes_[i];
        const float childSize =
            LerpUnclamped(s.min, s.preferred, minToPreferred) + s.flexible * flexibleShare;
        if (controlSize) {
            PlaceChild(*child, rect, axis, pos, childSize, true);
        } else {
            // The child keeps its size and is aligned inside its slot: 60 wide in a slot of 100 at
            // 0.5, it starts 20 in.
            const float own = child->sizeDelta[axis];
            PlaceChild(*child, rect, axis, pos + (childSize - own) * alignment, own, false);
        }
        // Steps by the slot rather than the child's own size, so uncontrolled children don't close
        // up.
        pos += childSize + spacing;
    }
}

void RectOffset::Reflect(Visitor& v) {
    v.Field("left", left);
    v.Field("right", right);
    v.Field("top", top);
    v.Field("bottom", bottom);
}

// Lists settings only; `children_` and `sizes_` are refilled by each layout pass that uses them.
void HorizontalOrVerticalLayoutGroup::Reflect(Visitor& v) {
    v.Field("padding", padding);
    v.Field("spacing", spacing);
    v.Field("childAlignment", childAlignment);
    v.Field("reverseArrangement", reverseArrangement);
    v.Field("childControlWidth", childControlWidth);
    v.Field("childControlHeight", childControlHeight);
    v.Field("childForceExpandWidth", childForceExpandWidth);
    v.Field("childForceExpandHeight", childForceExpandHeight);
}

} // namespace engine
