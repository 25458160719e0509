#pragma once
// CanvasGroup: fades and locks a whole subtree of UI. Groups multiply down the hierarchy: the
// alpha of a graphic is the product of the alphas of the enabled groups above it, and a widget is
// interactable (or hit by taps) only if no enabled group above it says otherwise. A group with
// ignoreParentGroups stops the walk upwards. A disabled group has no effect.
#include "engine/core/Behaviour.h"

namespace engine {

class GameObject;

class CanvasGroup : public Behaviour {
public:
    // ---- Settings ----
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void Reflect(Visitor& v) override;

    // ---- What the groups above an object allow ----
    static bool AllowsInteraction(const GameObject& go);
    static bool AllowsRaycasts(const GameObject& go);
    static float CombinedAlpha(const GameObject& go);
};

} // namespace engine
