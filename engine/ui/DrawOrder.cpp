#include "engine/ui/DrawOrder.h"

#include <algorithm>
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {
struct DrawKey {
    int sortingOrder = 0;
    size_t rootSeq = 0;
    std::vector<int> path;
};

bool DrawnBelow(const DrawKey& a, const DrawKey& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.rootSeq != b.rootSeq) return a.rootSeq < b.rootSeq;
    return std::lexicographical_compare(a.path.begin(), a.path.end(), b.path.begin(), b.path.end());
}
} // namespace

void SortInDrawOrder(std::vector<Graphic*>& graphics) {
    std::vector<std::pair<DrawKey, Graphic*>> keyed;
    keyed.reserve(graphics.size());
    std::vector<const GameObject*> roots; // in the order first met, for a stable root order
    for (Graphic* g : graphics) {
        DrawKey key;
        const Canvas* canvas = g->canvas();
        key.sortingOrder = canvas ? canvas->effectiveSortingOrder() : 0;
        const Transform* t = &g->transform();
        for (; t->parent(); t = t->parent())
            key.path.push_back(t->GetSiblingIndex());
        std::reverse(key.path.begin(), key.path.end());
        const GameObject* root = &t->gameObject();
        auto it = std::find(roots.begin(), roots.end(), root);
        key.rootSeq = size_t(it - roots.begin());
        if (it == roots.end()) roots.push_back(root);
        keyed.emplace_back(std::move(key), g);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return DrawnBelow(a.first, b.first); });
    for (size_t i = 0; i < keyed.size(); ++i)
        graphics[i] = keyed[i].second;
}

} // namespace engine
