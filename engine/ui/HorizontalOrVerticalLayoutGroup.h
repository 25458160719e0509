#pragma once
// HorizontalOrVerticalLayoutGroup: lines up the active children of its object, left to right
// (HorizontalLayoutGroup) or top to bottom (VerticalLayoutGroup), inside its rectangle minus the
// padding, with `spacing` between them. It runs every frame after Update (LateUpdate) and on
// demand through Rebuild(); the cost is one pass over the children.
//
// Along the line each child takes its preferred size (its own size when the group does not
// control it); space left over goes to flexible children (childForceExpand makes every child
// flexible), or else shifts the whole line by childAlignment. Across the line a child is placed
// by childAlignment, or stretched to the inner size when the group controls that size and forces
// expansion. Placed children are anchored to the group's top-left corner.
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/render/Rect.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class RectTransform;

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }

    void Reflect(Visitor& v);
};

class HorizontalOrVerticalLayoutGroup : public Behaviour {
public:
    // ---- Settings ----
    RectOffset padding;
    float spacing = 0.f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool reverseArrangement = false;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    // Horizontal and vertical groups share these fields.
    void Reflect(Visitor& v) override;

    // Arranges the children now.
    void Rebuild();

    bool isVertical() const { return vertical_; }

    struct ChildSizes {
        float min = 0.f, preferred = 0.f, flexible = 0.f;
    };

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    void LateUpdate() override { Rebuild(); }

private:
    void ArrangeAxis(int axis, const Rect& rect);
    bool vertical_;
    std::vector<RectTransform*> children_; // reused between rebuilds
    std::vector<ChildSizes> sizes_;
};

} // namespace engine
