#include <algorithm>
#include <SDL.h>
#include <SDL_mixer.h>
#include <unordered_map>
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/window/Audio.h"

namespace engine {

namespace {

class MixerAudioBackend final : public AudioBackend {
public:
    MixerAudioBackend() {
        Mix_AllocateChannels(32);
        Mix_ChannelFinished(nullptr);
    }
    ~MixerAudioBackend() override {
        Mix_HaltChannel(-1);
        for (auto& [file, chunk] : chunks_)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    const char* name() const override { return "sdl2_mixer"; }

    VoiceId Play(const PlayRequest& request) override {
        const VoiceId id = ++next_;
        Mix_Chunk* chunk = request.clip ? ChunkOf(request.clip->sourceFile) : nullptr;
        if (!chunk) return id; // silent: a clip without samples
        const int channel = Mix_PlayChannel(-1, chunk, request.loop ? -1 : 0);
        if (channel < 0) return id; // every channel busy: this voice stays silent
        // A channel taken over by this voice no longer belongs to the one before.
        for (auto it = voices_.begin(); it != voices_.end();)
            it = it->second == channel ? voices_.erase(it) : std::next(it);
        voices_[id] = channel;
        Mix_Volume(channel, Volume(request.volume));
        return id;
    }
    void Stop(VoiceId voice) override {
        if (auto it = voices_.find(voice); it != voices_.end()) {
            Mix_HaltChannel(it->second);
            voices_.erase(it);
        }
    }
    void SetPaused(VoiceId voice, bool paused) override {
        if (auto it = voices_.find(voice); it != voices_.end()) {
            if (paused)
                Mix_Pause(it->second);
            else
                Mix_Resume(it->second);
        }
    }
    void SetVolume(VoiceId voice, float volume) override {
        if (auto it = voices_.find(voice); it != voices_.end())
            Mix_Volume(it->second, Volume(volume));
    }
    void SetPitch(VoiceId, float) override {}
    void SetAllPaused(bool paused) override {
        if (paused)
            Mix_Pause(-1);
        else
            Mix_Resume(-1);
    }
    void Update() override {
        // Voices whose sound has ended let go of their channel.
        for (auto it = voices_.begin(); it != voices_.end();)
            it = Mix_Playing(it->second) ? std::next(it) : voices_.erase(it);
    }

    // Voices that hold a mixer channel now.
    size_t audibleVoices() const { return voices_.size(); }

private:
    static int Volume(float v) { return int(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f); }
    Mix_Chunk* ChunkOf(const std::string& file) {
        if (file.empty()) return nullptr;
        auto it = chunks_.find(file);
        if (it != chunks_.end()) return it->second;
        Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
        if (!chunk) Debug::LogError("Sound " + file + " cannot be played: " + Mix_GetError());
        return chunks_.emplace(file, chunk).first->second;
    }

    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::unordered_map<VoiceId, int> voices_;
    VoiceId next_ = 0;
};

bool OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

} // namespace

std::unique_ptr<AudioBackend> OpenMixerAudio(std::string& driver, std::string& error) {
    if (!OpenDevice()) {
        // No sound card (or no access to it): the dummy driver.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (!OpenDevice()) {
            error = std::string("cannot open audio, not even the dummy driver: ") + Mix_GetError();
            return nullptr;
        }
    }
    const char* current = SDL_GetCurrentAudioDriver();
    driver = current ? current : "";
    return std::make_unique<MixerAudioBackend>();
}

} // namespace engine
