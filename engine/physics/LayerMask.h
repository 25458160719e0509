#pragma once
// Layers: every game object sits on one of 32 layers (GameObject::layer()). Ray casts and overlap
// queries take a mask of layers to consider; the collision matrix (Physics::IgnoreLayerCollision)
// says which layers touch each other.
//
// The names table is project-wide, like the project's tag list: it starts with the usual defaults
// (0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI") and the game names its
// own layers once at start-up with SetLayerName.
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    int value = 0; // bit n set = layer n included

    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}
    constexpr operator int() const { return value; }

    // ---- Names ----
    // The layer with that name, or -1 when none has it.
    static int NameToLayer(std::string_view name);
    // The name of a layer, or "" for an unnamed layer or one outside 0..31.
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    template <class... Names> static int GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }

    // ---- Project set-up ----
    // Names a layer (0..31, throws std::out_of_range otherwise); "" leaves it unnamed.
    static void SetLayerName(int layer, std::string name);
    // Back to the default names (tests that rename layers call this when done).
    static void ResetLayerNames();
};

} // namespace engine
