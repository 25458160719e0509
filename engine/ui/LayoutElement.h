#pragma once
// LayoutElement: a child's size wishes for the layout group above it. Negative values mean "not
// set". Without one, a child whose size the group does not control keeps its own size, and a
// controlled child has no minimum or preferred size (it only grows by flexible space).
#include "engine/core/Behaviour.h"

namespace engine {

class LayoutElement : public Behaviour {
public:
    bool ignoreLayout = false; // the group leaves this child alone
    float minWidth = -1.f, minHeight = -1.f;
    float preferredWidth = -1.f, preferredHeight = -1.f;
    float flexibleWidth = -1.f, flexibleHeight = -1.f;

    void Reflect(Visitor& v) override;

    // The settings along an axis (0 = width, 1 = height), unset ones as 0.
    float min(int axis) const;
    float preferred(int axis) const;
    float flexible(int axis) const;
};

} // namespace engine
