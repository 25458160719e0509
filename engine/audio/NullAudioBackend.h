#pragma once
// NullAudioBackend: silent; records every request so tests can see what would have been heard.
// The event list keeps the most recent kMaxEvents entries.
#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include "engine/audio/AudioBackend.h"
#include "engine/core/Object.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
public:
    static constexpr std::size_t kMaxEvents = 4096;

    enum class EventKind { Play, Stop, Pause, Resume };
    struct Event {
        EventKind kind;
        VoiceId voice;
        std::string clip; // clip name
        Ref<AudioSource> source;
        float volume = 0.f;
        bool oneShot = false;
    };
    struct Voice {
        std::string clip;
        Ref<AudioSource> source;
        float volume = 0.f;
        float pitch = 1.f;
        bool loop = false;
        bool oneShot = false;
        bool paused = false;
    };

    const char* name() const override { return "null"; }

    // ---- What tests read ----
    const std::deque<Event>& events() const { return events_; }
    void ClearEvents() { events_.clear(); }
    // Play requests for the clip of that name since the start (or the last ClearEvents).
    int PlayCount(std::string_view clip) const;
    int StopCount(std::string_view clip) const;
    // Voices currently sounding (started and not stopped), by id.
    const std::map<VoiceId, Voice>& voices() const { return voices_; }
    bool allPaused() const { return allPaused_; }

    VoiceId Play(const PlayRequest& request) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetAllPaused(bool paused) override { allPaused_ = paused; }

private:
    int Count(EventKind kind, std::string_view clip) const;
    void Record(EventKind kind, VoiceId id, const Voice& v);

    std::deque<Event> events_;
    std::map<VoiceId, Voice> voices_;
    VoiceId next_ = 0;
    bool allPaused_ = false;
};

} // namespace engine
