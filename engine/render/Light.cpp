#include "engine/render/Light.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void Light::OnEnable() {
    RenderWorld::Current().AddLight(*this);
}

void Light::OnDisable() {
    if (auto* world = Engine::Current().FindService<RenderWorld>()) world->RemoveLight(*this);
}

} // namespace engine
