/*
 * Makes VideoPlayer known to the registry, with the methods that can be called by name, and pairs
 * each enum name with the number of its enumerator.
 */
#include "engine/video/VideoRegistration.h"

#include "engine/video/VideoPlayer.h"

namespace engine {

void RegisterVideoComponents(Registry& registry) {
    registry.Add<VideoPlayer>("VideoPlayer")
        .Method("Play", &VideoPlayer::Play)
        .Method("Pause", &VideoPlayer::Pause)
        .Method("Stop", &VideoPlayer::Stop);
    registry.Enum<VideoRenderMode>(
        {{"CameraFarPlane", 0}, {"CameraNearPlane", 1}, {"RenderTexture", 2}, {"APIOnly", 3}});
    registry.Enum<VideoTimeUpdateMode>({{"UnscaledGameTime", 0}, {"GameTime", 1}});
}

} // namespace engine
