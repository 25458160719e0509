#pragma once
// Registers AudioSource (listener methods Play, PlayDelayed, PlayOneShot with a clip, Stop,
// Pause, UnPause) and AudioListener. Called once, before scene files are read, by
// RegisterEngineComponents (engine/all).
#include "engine/reflect/Registry.h"

namespace engine {

void RegisterAudioComponents(Registry& registry);

} // namespace engine
