/*
 * Keeps the playback clock of a main clip and any number of overlapping one-shots, and starts and
 * stops their backend voices to match. Play and PlayDelayed lead to StartMain, PlayOneShot appends
 * its own entry, and Advance moves the clocks by real time and retires what has ended. The source
 * is registered with the audio world while HasSound() holds and unregistered once nothing is left.
 * The model's clock, not the backend, decides when a clip is over, and a voice id of 0 means the
 * main clip has no voice.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include "engine/audio/AudioWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/Visitor.h"

namespace engine {

namespace {
constexpr double kEndSlack =
    1e-6; // float frame times must not leave a clip a hair short of its end
} // namespace

AudioSource::~AudioSource() {
    if (worldIndex_ < 0) return;
    // Find() is checked for null here, so a source can also be destroyed when no audio world
    // exists.
    if (AudioWorld* world = AudioWorld::Find()) {
        if (voice_) world->backend().Stop(voice_);
        for (auto& s : oneShots_)
            world->backend().Stop(s.voice);
        world->Unregister(*this);
    }
}

void AudioSource::Reflect(Visitor& v) {
    v.Field("clip", clip);
    // Going through the property's setter assigns a UnitFloat, which clamps: a stored 1.5 becomes
    // 1.
    v.Property(
        "volume", [this] { return float(volume); }, [this](float x) { volume = x; });
    v.Field("pitch", pitch);
    v.Field("loop", loop);
    v.Field("playOnAwake", playOnAwake);
    v.Field("mute", mute);
    v.Field("ignoreListenerVolume", ignoreListenerVolume);
    v.Field("ignoreListenerPause", ignoreListenerPause);
    v.Property(
        "spatialBlend", [this] { return float(spatialBlend); },
        [this](float x) { spatialBlend = x; });
    v.Field("minDistance", minDistance);
    v.Field("maxDistance", maxDistance);
}

// With volume 0.5, scale 0.5 and listener volume 0.8 the result is 0.2; with ignoreListenerVolume
// it is 0.25.
float AudioSource::EffectiveVolume(float scale) const {
    if (mute) return 0.f;
    float v = float(volume) * scale;
    if (!ignoreListenerVolume)
        if (AudioWorld* world = AudioWorld::Find()) v *= world->listenerVolume();
    return v;
}

void AudioSource::SyncRegistration() {
    AudioWorld& world = AudioWorld::Current();
    if (HasSound())
        world.Register(*this);
    else
        world.Unregister(*this);
}

void AudioSource::Play() {
    PlayDelayed(0.f);
}

void AudioSource::PlayDelayed(float seconds) {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source ('" + gameObject().name + "')");
        return;
    }
    if (!clip) return;
    StartMain(std::max(double(seconds), 0.0));
}

void AudioSource::StartMain(double delay) {
    AudioWorld& world = AudioWorld::Current();
    // The old voice must be stopped before its id is dropped, or nothing could stop it later.
    if (voice_) world.backend().Stop(voice_);
    voice_ = 0;
    playing_ = true;
    // The pause flag is shared with the one-shots, so starting the main clip also clears it for
    // them.
    paused_ = false;
    time_ = 0;
    delay_ = delay;
    // During a delay playing_ is true but voice_ stays 0; Advance calls back with delay 0 when the
    // wait is over.
    if (delay_ <= 0) voice_ = PlayMainVoice(world, 0.f);
    SyncRegistration();
    world.Sync(*this);
}

std::uint64_t AudioSource::PlayMainVoice(AudioWorld& world, float startTime) {
    AudioBackend::PlayRequest request;
    request.clip = clip.get();
    request.source = this;
    request.volume = EffectiveVolume(1.f);
    request.pitch = pitch;
    request.loop = loop;
    request.startTime = startTime;
    return world.backend().Play(request);
}

void AudioSource::PlayOneShot(Ref<AudioClip> oneShot, float volumeScale) {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source ('" + gameObject().name + "')");
        return;
    }
    if (!oneShot) return;
    AudioWorld& world = AudioWorld::Current();
    AudioBackend::PlayRequest request;
    request.clip = oneShot.get();
    request.source = this;
    request.volume = EffectiveVolume(volumeScale);
    request.pitch = pitch;
    request.oneShot = true;
    // Entries keep their own scale so the volume can be worked out again later. Looping stays off
    // in the request whatever the source's setting.
    oneShots_.push_back({oneShot, 0.0, volumeScale, world.backend().Play(request)});
    SyncRegistration();
    world.Sync(*this);
}

void AudioSource::Stop() {
    AudioWorld* world = AudioWorld::Find();
    if (world) {
        if (voice_) world->backend().Stop(voice_);
        for (auto& s : oneShots_)
            world->backend().Stop(s.voice);
    }
    voice_ = 0;
    oneShots_.clear();
    playing_ = paused_ = false;
    time_ = delay_ = 0;
    if (world) world->Unregister(*this);
}

void AudioSource::Pause() {
    if (!HasSound()) return;
    paused_ = true;
    AudioWorld::Current().Sync(*this);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    AudioWorld::Current().Sync(*this);
}

bool AudioSource::isPlaying() const {
    return HasSound() && !paused_;
}

// Without a clip the length is 0, so the time becomes 0. Without a voice only the stored time
// changes. One-shots are not touched.
void AudioSource::SetTime(float seconds) {
    const double length = clip ? double(clip->length) : 0.0;
    time_ = std::clamp(double(seconds), 0.0, length);
    if (!voice_) return;
    // Seek by restarting the voice where the clip now stands.
    AudioWorld& world = AudioWorld::Current();
    world.backend().Stop(voice_);
    voice_ = PlayMainVoice(world, float(time_));
    world.Sync(*this);
}

void AudioSource::Advance(double dt) {
    AudioWorld& world = AudioWorld::Current();
    if (paused_ || (world.listenerPaused() && !ignoreListenerPause)) return;
    // Clip time runs at pitch speed: dt 0.02 at pitch 2 advances 0.04. A negative pitch gives step
    // 0, so the clip stands still and does not end.
    const double step = dt * std::max(double(pitch), 0.0);

    if (playing_) {
        if (delay_ > 0) {
            // The delay counts plain dt, because it is in real seconds and pitch must not shorten
            // it.
            delay_ -= dt;
            if (delay_ <= kEndSlack) StartMain(0);
        } else if (!clip) {
            // The clip asset went away under us.
            if (voice_) world.backend().Stop(voice_);
            voice_ = 0;
            playing_ = false;
            time_ = 0;
        } else {
            time_ += step;
            const double length = clip->length;
            if (time_ + kEndSlack >= length) {
                if (loop) {
                    // Keeps the overshoot so loops do not drift: at 2.1 in a 2-second clip, time
                    // becomes 0.1. The voice runs on, as it was started with the loop flag. A zero
                    // length is kept away from fmod, which would return NaN.
                    time_ = length > 0 ? std::fmod(time_, length) : 0.0;
                } else {
                    if (voice_) world.backend().Stop(voice_);
                    voice_ = 0;
                    playing_ = false;
                    time_ = 0;
                }
            }
        }
    }

    // Runs backwards so that erasing an entry moves only ones already handled.
    for (size_t i = oneShots_.size(); i-- > 0;) {
        OneShot& s = oneShots_[i];
        s.time += step;
        if (!s.clip || s.time + kEndSlack >= double(s.clip->length)) {
            world.backend().Stop(s.voice);
            oneShots_.erase(oneShots_.begin() + std::ptrdiff_t(i));
        }
    }
    if (!HasSound()) world.Unregister(*this);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::PlayClipAtPoint(Ref<AudioClip> clip, const Vector3& position, float volume) {
    if (!clip) return;
    GameObject* go = GameObject::Create("One shot audio");
    go->transform().SetPosition(position);
    // The clip is still unset when the component is added, so playOnAwake has nothing to start and
    // Play is called explicitly below.
    auto* source = go->AddComponent<AudioSource>();
    source->clip = clip;
    source->volume = volume;
    source->spatialBlend = 1.f;
    source->Play();
    // The clip's length is multiplied by the time scale, so a 2-second clip at scale 0.5 passes a
    // delay of 1. The floor of 0.01 keeps the delay above zero when the scale is 0.
    Destroy(go, clip->length * std::max(Time::timeScale(), 0.01f));
}

} // namespace engine
