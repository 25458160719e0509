#pragma once
// AudioWorld: the audio service of an engine. It holds the listener settings, advances every
// sounding source at the start of each frame by the real frame time, ends clips that ran out and
// keeps the backend's voices in line with the model. Sources register themselves while they
// sound; game code uses AudioSource and AudioListener instead.
#include <cstdint>
#include <memory>
#include <vector>
#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"

namespace engine {

class AudioSource;
class NullAudioBackend;

class AudioWorld : public EngineService {
public:
    explicit AudioWorld(Engine& engine);
    ~AudioWorld() override;

    // The current engine's audio world (made on first use).
    static AudioWorld& Current();
    // The current engine's audio world if it exists.
    static AudioWorld* Find();

    // ---- Backend ----
    AudioBackend& backend() { return *backend_; }
    // Installs a backend (null: the null backend). Call before anything plays.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    NullAudioBackend* nullBackend(); // the installed backend if it is the null one

    // ---- Listener ----
    float listenerVolume() const { return volume_; }
    void SetListenerVolume(float volume); // clamped to 0..1
    bool listenerPaused() const { return paused_; }
    void SetListenerPaused(bool paused);

    size_t soundingSources() const { return sources_.size(); }

    void BeginFrame() override;
    void OnPause(bool paused) override;

private:
    friend class AudioSource;
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    void Sync(AudioSource& source); // pause and volume of its voices

    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_; // sounding sources (swap-removed)
    float volume_ = 1.f;
    bool paused_ = false;
};

} // namespace engine
