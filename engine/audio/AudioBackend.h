#pragma once
// AudioBackend: what makes the audio model audible. The audio world starts one voice per playing
// clip or one-shot and keeps it in line with the model; voices never outlive their model. The
// null backend (headless) records what it was asked; the SDL2_mixer backend of the windowed
// runner plays the samples named by AudioClip::sourceFile.
#include <cstdint>

namespace engine {

class AudioClip;
class AudioSource;

class AudioBackend {
public:
    using VoiceId = std::uint64_t; // never 0

    struct PlayRequest {
        const AudioClip* clip = nullptr;
        const AudioSource* source = nullptr;
        float volume = 1.f; // effective: source volume x one-shot scale x listener volume, 0 muted
        float pitch = 1.f;
        bool loop = false;
        bool oneShot = false;
        float startTime = 0.f; // seconds into the clip
    };

    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;

    virtual VoiceId Play(const PlayRequest& request) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    // Application pause (the platform sends the game to the background).
    virtual void SetAllPaused(bool paused) {}
    virtual void Update() {} // once per frame, after the model advanced
};

} // namespace engine
