/*
 * Combines the canvas groups on and above an object into one answer for interaction, raycasts or
 * alpha. The three queries share one upward walk: the flag queries stop at the first group that
 * refuses, while alpha multiplies through all the groups reached.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Visitor.h"

namespace engine {

namespace {
// Visits the enabled groups from `go` upwards until one ignores its parents; stops early when
// `visit` returns false.
template <class F> void ForEachGroup(const GameObject& go, F&& visit) {
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            auto* g = detail::ComponentAs<const CanvasGroup>(c.get());
            if (!g || g->isDestroyed() || !g->enabled) continue;
            // The group is visited before its ignoreParentGroups is tested, so its own settings
            // still count.
            if (!visit(*g) || g->ignoreParentGroups) return;
        }
    }
}
} // namespace

bool CanvasGroup::AllowsInteraction(const GameObject& go) {
    bool allowed = true;
    // The assignment is deliberate: it records the flag and returns it, so false ends the walk.
    ForEachGroup(go, [&](const CanvasGroup& g) { return allowed = g.interactable; });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& go) {
    bool allowed = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { return allowed = g.blocksRaycasts; });
    return allowed;
}

float CanvasGroup::CombinedAlpha(const GameObject& go) {
    float a = 1.f;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        // Two nested groups at 0.5 give 0.25; with no group the result stays 1.
        a *= g.alpha;
        return true;
    });
    return a;
}

void CanvasGroup::Reflect(Visitor& v) {
    v.Field("alpha", alpha);
    v.Field("interactable", interactable);
    v.Field("blocksRaycasts", blocksRaycasts);
    v.Field("ignoreParentGroups", ignoreParentGroups);
}

} // namespace engine
