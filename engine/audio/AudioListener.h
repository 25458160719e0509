#pragma once
// AudioListener: the ears of the scene, usually on the main camera. The global `volume` and
// `pause` apply to every source of the current engine:
//   AudioListener::volume = 0.f;         // mutes the game (clamped to 0..1)
//   AudioListener::pause = true;         // holds every source that does not ignore it
// Both belong to the current engine (a new engine starts at volume 1, not paused).
#include "engine/core/Behaviour.h"

namespace engine {

class AudioListener : public Behaviour {
public:
    // Reads and assigns like a static float field.
    class VolumeProperty {
    public:
        operator float() const;
        VolumeProperty& operator=(float volume);
    };
    // Reads and assigns like a static bool field.
    class PauseProperty {
    public:
        operator bool() const;
        PauseProperty& operator=(bool paused);
    };

    static VolumeProperty volume;
    static PauseProperty pause;
};

} // namespace engine
