/*
 * Registers a light with the render world when it is enabled, removes it when disabled, and
 * exposes its settings to reflection.
 */
#include "engine/render/Light.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"
#include "engine/reflect/Visitor.h"

namespace engine {

void Light::Reflect(Visitor& v) {
    v.Field("type", type);
    v.Field("color", color);
    v.Field("intensity", intensity);
    v.Field("range", range);
    v.Field("spotAngle", spotAngle);
    v.Field("shadows", shadows);
    // The layer bits as a signed 32-bit number: -1 is every layer.
    v.Property(
        "cullingMask", [this] { return std::int32_t(cullingMask); },
        [this](std::int32_t mask) { cullingMask = std::uint32_t(mask); });
}

void Light::OnEnable() {
    RenderWorld::Current().AddLight(*this);
}

void Light::OnDisable() {
    // The lookup can yield null, so disabling a light when no render world exists does nothing.
    if (auto* world = Engine::Current().FindService<RenderWorld>()) world->RemoveLight(*this);
}

} // namespace engine
