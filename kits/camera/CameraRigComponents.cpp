/*
 * Makes FollowCameraRig known to the registry by name, with no methods bound to it.
 */
#include "kits/camera/CameraRigComponents.h"

#include "engine/reflect/Registry.h"
#include "kits/camera/FollowCameraRig.h"

namespace camerarig {

void RegisterCameraRigComponents(engine::Registry& registry) {
    registry.Add<FollowCameraRig>("FollowCameraRig");
}

} // namespace camerarig
