#pragma once
// The SDL2_mixer audio backend: plays the WAV files named by the clips' `sourceFile` (clips made
// in code, without a file, play silently and still run their course in the model). Volumes follow
// the model; pitch is not changed (the mixer has no pitch control).
//
// Without a sound card, opening the device fails on the system's driver: the backend then runs on
// SDL's "dummy" driver, which consumes the sound without playing it, so the game behaves the same.
#include <memory>
#include <string>
#include "engine/audio/AudioBackend.h"

namespace engine {

// Opens the audio device (or the dummy one); null with the reason in `error` when neither opens.
// `driver` tells which SDL audio driver plays.
std::unique_ptr<AudioBackend> OpenMixerAudio(std::string& driver, std::string& error);

} // namespace engine
