/*
 * Makes the static volume and pause read and assign like plain fields, while the values live in
 * the current audio world. The two objects hold no state, so every read or assignment goes through
 * AudioWorld::Current() at that moment.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioWorld.h"

namespace engine {

AudioListener::VolumeProperty AudioListener::volume;
AudioListener::PauseProperty AudioListener::pause;

AudioListener::VolumeProperty::operator float() const {
    return AudioWorld::Current().listenerVolume();
}

AudioListener::VolumeProperty& AudioListener::VolumeProperty::operator=(float v) {
    AudioWorld::Current().SetListenerVolume(v);
    return *this;
}

AudioListener::PauseProperty::operator bool() const {
    return AudioWorld::Current().listenerPaused();
}

AudioListener::PauseProperty& AudioListener::PauseProperty::operator=(bool paused) {
    AudioWorld::Current().SetListenerPaused(paused);
    return *this;
}

} // namespace engine
