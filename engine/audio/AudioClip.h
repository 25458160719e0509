#pragma once
// AudioClip: a sound asset ("sounds/alarm"). The model knows its length and format; the samples
// live with the audio backend, which finds them through `sourceFile` (empty for clips made in
// code, which the null backend plays silently just the same).
#include <memory>
#include <string>
#include "engine/core/Object.h"

namespace engine {

class AudioClip : public Object {
public:
    // A clip of `lengthSeconds` (negative becomes 0).
    static std::unique_ptr<AudioClip> Create(std::string name, float lengthSeconds,
                                             int channels = 2, int frequency = 44100);

    float length = 0.f; // seconds
    int channels = 2;
    int frequency = 44100;  // samples per second
    std::string sourceFile; // where the backend reads the samples, if anywhere

    int samples() const { return int(length * float(frequency)); }

    // Loads "sounds/<name>" from <content>/sounds/<name>.wav (16-bit PCM WAV): length and format
    // from its header, `sourceFile` naming the file for the backend. A file that is missing or
    // not such a WAV gives no clip (a broken one logs why).
    static void RegisterLoader();
    // The clip of a WAV file's bytes, or null when they are not 16-bit PCM WAV.
    static std::unique_ptr<AudioClip> FromWav(std::string name, const std::string& bytes);
};

} // namespace engine
