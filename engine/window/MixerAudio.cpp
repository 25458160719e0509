#include <algorithm>
#include <cmath>
#include <map>
#include <SDL.h>
#include <SDL_mixer.h>
#include <unordered_map>
#include <vector>
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/window/Audio.h"

namespace engine {

namespace {

// Pitches are played in steps of 1/kPitchSteps, from kMinPitch to kMaxPitch: each step of a
// clip is resampled once and kept, so a few pitches cost a few copies, never one per shot.
constexpr float kPitchSteps = 20.f, kMinPitch = 0.25f, kMaxPitch = 4.f;

// A clip's samples played faster or slower: the chunk the mixer plays and the samples it reads.
struct PitchedChunk {
    std::vector<Uint8> samples;
    Mix_Chunk* chunk = nullptr;
};

class MixerAudioBackend final : public AudioBackend {
public:
    MixerAudioBackend() {
        Mix_AllocateChannels(32);
        Mix_ChannelFinished(nullptr);
        int frequency = 0;
        Mix_QuerySpec(&frequency, &format_, &channels_);
    }
    ~MixerAudioBackend() override {
        Mix_HaltChannel(-1);
        for (auto& [key, pitched] : pitched_)
            if (pitched.chunk) Mix_FreeChunk(pitched.chunk);
        for (auto& [file, chunk] : chunks_)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    const char* name() const override { return "sdl2_mixer"; }

    VoiceId Play(const PlayRequest& request) override {
        const VoiceId id = ++next_;
        if (!(request.pitch > 0.f)) return id; // speed 0: nothing to hear
        Mix_Chunk* chunk =
            request.clip ? ChunkOf(request.clip->sourceFile, request.pitch) : nullptr;
        if (!chunk) return id; // silent: a clip without samples
        const int channel = Mix_PlayChannel(-1, chunk, request.loop ? -1 : 0);
        if (channel < 0) return id; // every channel busy: this voice stays silent
        // A channel taken over by this voice no longer belongs to the one before.
        for (auto it = voices_.begin(); it != voices_.end();)
            it = it->second.channel == channel ? voices_.erase(it) : std::next(it);
        Mix_UnregisterAllEffects(channel); // the panning of the voice that played there before
        Voice& v = voices_[id];
        v.channel = channel;
        v.chunk = chunk;
        v.pitch = Step(request.pitch);
        v.source = Ref<AudioSource>(const_cast<AudioSource*>(request.source));
        Mix_Volume(channel, Volume(request.volume));
        Place(v);
        return id;
    }
    void Stop(VoiceId voice) override {
        if (auto it = voices_.find(voice); it != voices_.end()) {
            Mix_HaltChannel(it->second.channel);
            voices_.erase(it);
        }
    }
    void SetPaused(VoiceId voice, bool paused) override {
        if (auto it = voices_.find(voice); it != voices_.end()) {
            if (paused)
                Mix_Pause(it->second.channel);
            else
                Mix_Resume(it->second.channel);
        }
    }
    void SetVolume(VoiceId voice, float volume) override {
        if (auto it = voices_.find(voice); it != voices_.end())
            Mix_Volume(it->second.channel, Volume(volume));
    }
    // A voice keeps the speed it started with; a new pitch is heard from the next Play.
    void SetPitch(VoiceId, float) override {}
    void SetAllPaused(bool paused) override {
        if (paused)
            Mix_Pause(-1);
        else
            Mix_Resume(-1);
    }
    void Update() override {
        // Voices whose sound has ended let go of their channel; the others follow their source
        // and the listener around.
        listener_ = FindObjectOfType<AudioListener>();
        for (auto it = voices_.begin(); it != voices_.end();)
            if (!Mix_Playing(it->second.channel)) {
                it = voices_.erase(it);
            } else {
                Place(it->second);
                ++it;
            }
    }

    bool Inspect(VoiceId id, MixerVoice& out) const {
        auto it = voices_.find(id);
        if (it == voices_.end()) return false;
        out.sampleBytes = it->second.chunk->alen;
        out.pitch = it->second.pitch;
        out.left = it->second.left;
        out.right = it->second.right;
        out.distance = it->second.distance;
        return true;
    }

private:
    struct Voice {
        int channel = -1;
        Mix_Chunk* chunk = nullptr;
        float pitch = 1.f;
        Ref<AudioSource> source;
        Uint8 left = 255, right = 255, distance = 0;
    };

    static int Volume(float v) { return int(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f); }
    static float Step(float pitch) {
        return std::round(std::clamp(pitch, kMinPitch, kMaxPitch) * kPitchSteps) / kPitchSteps;
    }

    // Where a voice is heard: a positional source (spatialBlend above 0) is panned towards its
    // side of the listener and fades with distance (full up to minDistance, then falling as
    // minDistance / distance, silent beyond maxDistance); a flat one plays on both sides alike.
    void Place(Voice& v) {
        float pan = 0.f, gain = 1.f;
        const AudioSource* s = v.source.get();
        const AudioListener* ears = listener_.get();
        if (s && ears && float(s->spatialBlend) > 0.f) {
            const Transform& head = ears->transform();
            const Vector3 offset = s->transform().position() - head.position();
            const float d = Magnitude(offset);
            const float blend = s->spatialBlend;
            if (d > 1e-4f) pan = blend * Dot(offset / d, head.right());
            const float near = std::max(s->minDistance, 0.01f);
            float heard = d <= near ? 1.f : near / d;
            if (d >= s->maxDistance) heard = 0.f;
            gain = 1.f - blend * (1.f - heard);
        }
        const auto side = [](float g) { return Uint8(std::lround(std::clamp(g, 0.f, 1.f) * 255)); };
        const Uint8 left = side(1.f - pan), right = side(1.f + pan), distance = side(1.f - gain);
        if (left != v.left || right != v.right) Mix_SetPanning(v.channel, left, right);
        if (distance != v.distance) Mix_SetDistance(v.channel, distance);
        v.left = left;
        v.right = right;
        v.distance = distance;
    }

    Mix_Chunk* ChunkOf(const std::string& file, float pitch) {
        if (file.empty()) return nullptr;
        auto it = chunks_.find(file);
        if (it == chunks_.end()) {
            Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
            if (!chunk) Debug::LogError("Sound " + file + " cannot be played: " + Mix_GetError());
            it = chunks_.emplace(file, chunk).first;
        }
        Mix_Chunk* plain = it->second;
        const float step = Step(pitch);
        if (!plain || step == 1.f) return plain;
        PitchedChunk& pitched = pitched_[{file, int(std::lround(step * kPitchSteps))}];
        if (!pitched.chunk && !Resample(*plain, step, pitched)) return plain;
        return pitched.chunk;
    }

    // The chunk played `pitch` times as fast: 1/pitch as many sample frames, each read by linear
    // interpolation between the two source frames around it.
    // False when the device's sample format is not the 16-bit one opened (the clip is then heard
    // at normal speed).
    bool Resample(const Mix_Chunk& plain, float pitch, PitchedChunk& out) {
        const size_t frameBytes = sizeof(Sint16) * size_t(std::max(channels_, 1));
        const size_t frames = plain.alen / frameBytes;
        if (format_ != AUDIO_S16SYS || frames < 2) return false;
        const auto* in = reinterpret_cast<const Sint16*>(plain.abuf);
        const size_t count = std::max<size_t>(size_t(double(frames) / pitch), 1);
        out.samples.resize(count * frameBytes);
        auto* to = reinterpret_cast<Sint16*>(out.samples.data());
        for (size_t f = 0; f < count; ++f) {
            const double at = double(f) * pitch;
            const size_t a = std::min(size_t(at), frames - 1), b = std::min(a + 1, frames - 1);
            const double t = at - double(a);
            for (int c = 0; c < channels_; ++c) {
                const double x = in[a * size_t(channels_) + size_t(c)],
                             y = in[b * size_t(channels_) + size_t(c)];
                to[f * size_t(channels_) + size_t(c)] = Sint16(std::lround(x + (y - x) * t));
            }
        }
        out.chunk = Mix_QuickLoad_RAW(out.samples.data(), Uint32(out.samples.size()));
        if (!out.chunk) return false;
        out.chunk->volume = plain.volume;
        return true;
    }

    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::map<std::pair<std::string, int>, PitchedChunk> pitched_; // by file and pitch step
    std::unordered_map<VoiceId, Voice> voices_;
    Ref<AudioListener> listener_;
    VoiceId next_ = 0;
    int channels_ = 2;
    Uint16 format_ = AUDIO_S16SYS;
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

bool InspectMixerVoice(const AudioBackend& backend, AudioBackend::VoiceId voice, MixerVoice& out) {
    const auto* mixer = dynamic_cast<const MixerAudioBackend*>(&backend);
    return mixer && mixer->Inspect(voice, out);
}

} // namespace engine
