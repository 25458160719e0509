/*
 * Plays nothing and keeps books instead: Play enters a voice under a new id, the setters change
 * that entry and Stop erases it. Play, Stop and real pause changes also go into the event log,
 * which the counts scan, so they cover only events still held there. An id with no entry is
 * ignored.
 */
#include "engine/audio/NullAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace engine {

AudioBackend::VoiceId NullAudioBackend::Play(const PlayRequest& request) {
    // Ids start at 1, because AudioWorld::Sync reads a voice of 0 as no voice.
    const VoiceId id = ++next_;
    Voice v;
    v.clip = request.clip ? request.clip->name : std::string();
    v.source = Ref<AudioSource>(const_cast<AudioSource*>(request.source));
    v.volume = request.volume;
    v.pitch = request.pitch;
    v.loop = request.loop;
    v.oneShot = request.oneShot;
    // Recorded before the move below, which would leave v.clip unspecified.
    Record(EventKind::Play, id, v);
    voices_.emplace(id, std::move(v));
    return id;
}

void NullAudioBackend::Stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Record(EventKind::Stop, voice, it->second);
    voices_.erase(it);
}

void NullAudioBackend::SetPaused(VoiceId voice, bool paused) {
    auto it = voices_.find(voice);
    // Sync repeats the pause state every frame; without this test each repeat would be logged as
    // an event.
    if (it == voices_.end() || it->second.paused == paused) return;
    it->second.paused = paused;
    Record(paused ? EventKind::Pause : EventKind::Resume, voice, it->second);
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

void NullAudioBackend::SetPitch(VoiceId voice, float pitch) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.pitch = pitch;
}

void NullAudioBackend::Record(EventKind kind, VoiceId id, const Voice& v) {
    if (events_.size() >= kMaxEvents) events_.pop_front();
    events_.push_back({kind, id, v.clip, v.source, v.volume, v.oneShot});
}

int NullAudioBackend::Count(EventKind kind, std::string_view clip) const {
    int n = 0;
    for (const Event& e : events_)
        n += e.kind == kind && e.clip == clip;
    return n;
}

int NullAudioBackend::PlayCount(std::string_view clip) const {
    return Count(EventKind::Play, clip);
}
int NullAudioBackend::StopCount(std::string_view clip) const {
    return Count(EventKind::Stop, clip);
}

} // namespace engine
