/*
 * Passes one registry through seven library functions in turn and keeps no state itself, so a
 * library's components become known to scene files only once its function is called from here.
 */
#include "engine/all/EngineComponents.h"

#include "engine/anim/AnimRegistration.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderRegistration.h"
#include "engine/ui/UiRegistration.h"
#include "engine/video/VideoRegistration.h"

namespace engine {

void RegisterEngineComponents(Registry& registry) {
    RegisterRenderComponents(registry);
    RegisterVideoComponents(registry);
    RegisterAudioComponents(registry);
    RegisterUiComponents(registry);
    RegisterAnimComponents(registry);
    RegisterPhysicsComponents(registry);
    RegisterNavComponents(registry);
}

} // namespace engine
