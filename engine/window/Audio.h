#pragma once
// The SDL2_mixer audio backend: plays the WAV files named by the clips' `sourceFile` (clips made
// in code, without a file, play silently and still run their course in the model). Volumes follow
// the model. A pitch other than 1 plays a copy of the clip resampled to that speed (in steps of
// 0.05 from 0.25 to 4, each made once and kept); a voice keeps the pitch it started with.
// Positional sources (spatialBlend above 0) are panned to their side of the AudioListener and
// fade with distance beyond minDistance (silent past maxDistance), followed every frame.
//
// Without a sound card, opening the device fails on the system's driver: the backend then runs on
// SDL's "dummy" driver, which consumes the sound without playing it, so the game behaves the same.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include "engine/audio/AudioBackend.h"

namespace engine {

// Opens the audio device (or the dummy one); null with the reason in `error` when neither opens.
// `driver` tells which SDL audio driver plays.
std::unique_ptr<AudioBackend> OpenMixerAudio(std::string& driver, std::string& error);

// What the mixer makes of a voice: the bytes of the samples it plays (after the resampling for
// its pitch), the pitch step, and the left/right gains and distance attenuation it applies
// (0..255, as the mixer takes them).
struct MixerVoice {
    std::size_t sampleBytes = 0;
    float pitch = 1.f;
    std::uint8_t left = 255, right = 255, distance = 0;
};
// False when `backend` is not the mixer backend or the voice holds no mixer channel (silent,
// ended, stopped).
bool InspectMixerVoice(const AudioBackend& backend, AudioBackend::VoiceId voice, MixerVoice& out);

} // namespace engine
