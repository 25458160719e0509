/*
 * Hands out a reference into the current RenderWorld, so assignments act in place.
 */
#include "engine/render/RenderSettings.h"

#include "engine/render/RenderWorld.h"

namespace engine {

RenderSettings::State& RenderSettings::Get() {
    return RenderWorld::Current().renderSettings;
}

} // namespace engine
