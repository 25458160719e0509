#include "engine/ui/DrawOrder.h"

#include <algorithm>
#include <cstdint>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {
// A graphic's place in the drawing order: its canvas's sorting order, its root (in the order
// first met), then its path of sibling indices from the root; ties keep the incoming order.
struct Keyed {
    int sortingOrder = 0;
    size_t rootSeq = 0;
    uint32_t pathBegin = 0, pathEnd = 0; // in Scratch::paths
    size_t seq = 0;
    Graphic* graphic = nullptr;
};

// Reused by every sort (UI drawing and hit tests run each frame, one at a time), so a sort
// allocates nothing once the buffers have grown.
struct Scratch {
    std::vector<Keyed> keyed;
    std::vector<int> paths;
    std::vector<const GameObject*> roots;
};
Scratch& TheScratch() {
    static Scratch scratch;
    return scratch;
}
} // namespace

void SortInDrawOrder(std::vector<Graphic*>& graphics) {
    Scratch& s = TheScratch();
    s.keyed.clear();
    s.paths.clear();
    s.roots.clear();
    for (size_t i = 0; i < graphics.size(); ++i) {
        Graphic* g = graphics[i];
        Keyed key;
        const Canvas* canvas = g->canvas();
        key.sortingOrder = canvas ? canvas->effectiveSortingOrder() : 0;
        key.pathBegin = uint32_t(s.paths.size());
        const Transform* t = &g->transform();
        for (; t->parent(); t = t->parent())
            s.paths.push_back(t->GetSiblingIndex());
        std::reverse(s.paths.begin() + key.pathBegin, s.paths.end());
        key.pathEnd = uint32_t(s.paths.size());
        const GameObject* root = &t->gameObject();
        auto it = std::find(s.roots.begin(), s.roots.end(), root);
        key.rootSeq = size_t(it - s.roots.begin());
        if (it == s.roots.end()) s.roots.push_back(root);
        key.seq = i;
        key.graphic = g;
        s.keyed.push_back(key);
    }
    const std::vector<int>& paths = s.paths;
    std::sort(s.keyed.begin(), s.keyed.end(), [&paths](const Keyed& a, const Keyed& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.rootSeq != b.rootSeq) return a.rootSeq < b.rootSeq;
        const auto pa = paths.begin() + a.pathBegin, pb = paths.begin() + b.pathBegin;
        const auto ea = paths.begin() + a.pathEnd, eb = paths.begin() + b.pathEnd;
        if (std::lexicographical_compare(pa, ea, pb, eb)) return true;
        if (std::lexicographical_compare(pb, eb, pa, ea)) return false;
        return a.seq < b.seq;
    });
    for (size_t i = 0; i < s.keyed.size(); ++i)
        graphics[i] = s.keyed[i].graphic;
}

} // namespace engine
