#pragma once
// Renderer: the base of everything a camera draws (MeshRenderer, SpriteRenderer). Switching
// `enabled` off (or deactivating the object) takes it out of every camera's picture.
//
// Materials: `sharedMaterial` is the asset, possibly shared with many renderers. The first call
// to material() gives this renderer its own copy (and makes sharedMaterial point at that copy),
// so changing it changes this renderer only. The copy lives as long as the renderer.
#include <cstdint>
#include <memory>
#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"

namespace engine {

class Renderer : public Behaviour {
public:
    ~Renderer() override;

    // ---- Materials ----
    Ref<Material> sharedMaterial;
    // This renderer's own material (a copy of sharedMaterial, or of the default material when
    // there is none), made on first use. Never null.
    Material* material();
    // True once material() has made this renderer's copy and sharedMaterial still names it.
    bool hasMaterialInstance() const;

    // ---- Settings ----
    bool castShadows = true;
    bool receiveShadows = true;
    int sortingOrder = 0; // draw order among transparent and 2D renderers

    // Derived renderers list these through Renderer::Reflect, then their own fields.
    void Reflect(Visitor& v) override;

    // Drawn by at least one camera in the most recent rendered frame.
    bool isVisible() const;

protected:
    Renderer() = default;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
    std::unique_ptr<Material> instance_;
    std::uint64_t lastDrawnFrame_ = 0; // set for cameras without a bit, and on leaving the world
    std::uint64_t cameraBits_ = 0;     // the cameras whose kept list holds this renderer
    int worldIndex_ = -1;              // position in the render world's list while enabled
};

} // namespace engine
