/*
 * Publishes the two audio components and the source's callable methods to the registry by name.
 * PlayOneShot goes through a lambda because a member pointer cannot carry its default volume
 * scale, so registered calls play at scale 1.
 */
#include "engine/audio/AudioRegistration.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace engine {

void RegisterAudioComponents(Registry& registry) {
    registry.Add<AudioSource>("AudioSource")
        .Method("Play", &AudioSource::Play)
        .Method("PlayDelayed", &AudioSource::PlayDelayed)
        .Method("PlayOneShot",
                [](AudioSource& s, const Ref<AudioClip>& clip) { s.PlayOneShot(clip); })
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause);
    registry.Add<AudioListener>("AudioListener");
}

} // namespace engine
