/*
 * Keeps the list of sounding sources and carries listener and source settings over to the
 * backend's voices. The listener setters and BeginFrame all go through Sync, so pause, volume and
 * pitch are worked out in one place. A source's worldIndex_ is its position in sources_, or -1
 * when it is not listed; Register and Unregister must keep the two in step.
 */
#include "engine/audio/AudioWorld.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"

namespace engine {

AudioWorld::AudioWorld(Engine&) : backend_(std::make_unique<NullAudioBackend>()) {}

AudioWorld::~AudioWorld() {
    // A source may outlive the world; with a stale index, a later Register would take it for
    // listed and return early.
    for (AudioSource* s : sources_)
        s->worldIndex_ = -1;
}

AudioWorld& AudioWorld::Current() {
    return Engine::Current().GetService<AudioWorld>();
}

AudioWorld* AudioWorld::Find() {
    Engine* e = Engine::TryCurrent();
    return e ? e->FindService<AudioWorld>() : nullptr;
}

void AudioWorld::SetBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

NullAudioBackend* AudioWorld::nullBackend() {
    return dynamic_cast<NullAudioBackend*>(backend_.get());
}

void AudioWorld::SetListenerVolume(float volume) {
    volume_ = Clamp01(volume);
    for (AudioSource* s : sources_)
        Sync(*s);
}

void AudioWorld::SetListenerPaused(bool paused) {
    paused_ = paused;
    for (AudioSource* s : sources_)
        Sync(*s);
}

void AudioWorld::Register(AudioSource& source) {
    if (source.worldIndex_ >= 0) return;
    source.worldIndex_ = int(sources_.size());
    sources_.push_back(&source);
}

// Swap-removal: taking A out of [A, B, C] puts C in slot 0 with index 0. When the source is itself
// the last entry it gets its own index back, so -1 must be written last.
void AudioWorld::Unregister(AudioSource& source) {
    const int i = source.worldIndex_;
    if (i < 0 || size_t(i) >= sources_.size() || sources_[size_t(i)] != &source) return;
    sources_[size_t(i)] = sources_.back();
    sources_[size_t(i)]->worldIndex_ = i;
    sources_.pop_back();
    source.worldIndex_ = -1;
}

void AudioWorld::Sync(AudioSource& s) {
    const bool held = s.paused_ || (paused_ && !s.ignoreListenerPause);
    if (s.voice_) {
        backend_->SetPaused(s.voice_, held);
        backend_->SetVolume(s.voice_, s.EffectiveVolume(1.f));
        backend_->SetPitch(s.voice_, s.pitch);
    }
    for (auto& shot : s.oneShots_) {
        backend_->SetPaused(shot.voice, held);
        backend_->SetVolume(shot.voice, s.EffectiveVolume(shot.volumeScale));
        backend_->SetPitch(shot.voice, s.pitch);
    }
}

void AudioWorld::BeginFrame() {
    const double dt = Time::unscaledDeltaTime();
    // Backwards: a source that falls silent swaps the last one into its place.
    for (size_t i = sources_.size(); i-- > 0;) {
        // Advance may have shrunk the list by more than one, which leaves i past the end.
        if (i >= sources_.size()) continue;
        AudioSource* s = sources_[i];
        s->Advance(dt);
        if (s->worldIndex_ >= 0) Sync(*s);
    }
    backend_->Update();
}

void AudioWorld::OnPause(bool paused) {
    backend_->SetAllPaused(paused);
}

} // namespace engine
