/*
 * Ties a renderer's enabled state to the engine's RenderWorld and gives it a private material on
 * demand. Enabling adds it to the world's list, and disabling or destroying it takes it out.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"
#include "engine/reflect/Visitor.h"

namespace engine {

// worldIndex_ is still 0 or more only if no removal has happened. The engine may already be gone,
// hence TryCurrent.
Renderer::~Renderer() {
    if (worldIndex_ >= 0)
        if (Engine* e = Engine::TryCurrent())
            if (auto* world = e->FindService<RenderWorld>()) world->RemoveRenderer(*this);
}

void Renderer::Reflect(Visitor& v) {
    v.Field("sharedMaterial", sharedMaterial);
    v.Field("castShadows", castShadows);
    v.Field("receiveShadows", receiveShadows);
    v.Field("sortingOrder", sortingOrder);
}

// Assigning another sharedMaterial later makes the next call copy that one and drop the old copy.
Material* Renderer::material() {
    if (instance_ && sharedMaterial == instance_.get()) return instance_.get();
    const Material* source = sharedMaterial.get();
    instance_ = Material::Instantiate(source ? *source : *Material::Default());
    sharedMaterial = instance_.get();
    return instance_.get();
}

bool Renderer::hasMaterialInstance() const {
    return instance_ && sharedMaterial == instance_.get();
}

bool Renderer::isVisible() const {
    Engine* e = Engine::TryCurrent();
    auto* world = e ? e->FindService<RenderWorld>() : nullptr;
    return world && world->DrawnInLatestFrame(*this);
}

void Renderer::OnEnable() {
    RenderWorld::Current().AddRenderer(*this);
}

// FindService is used so that disabling does not create a world.
void Renderer::OnDisable() {
    if (auto* world = Engine::Current().FindService<RenderWorld>()) world->RemoveRenderer(*this);
}

} // namespace engine
