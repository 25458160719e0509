#pragma once
// Registers the camera rig's component types (scene files, prefabs, Instantiate).
namespace engine {
class Registry;
}

namespace camerarig {

void RegisterCameraRigComponents(engine::Registry& registry);

} // namespace camerarig
