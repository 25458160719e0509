#pragma once
// AudioSource: plays clips from a game object. Sound runs in real time (unscaled: Time's time
// scale does not slow it) at `pitch` times normal speed, and stops by itself at the end of a
// clip that does not loop.
//
// Enabling: with playOnAwake, the source plays its clip each time it becomes enabled and active
// (at creation, on activation, when `enabled` is switched on). Disabling or deactivating stops
// it. A source that is not enabled and active ignores Play and PlayOneShot, as in the usual
// engines. Changes to volume, mute and pitch reach the backend at the next frame start.
#include <cstdint>
#include <vector>
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {

class AudioWorld;

class AudioSource : public Behaviour {
public:
    // A float that clamps to 0..1 whenever it is assigned.
    class UnitFloat {
    public:
        UnitFloat(float v = 1.f) : value_(Clamp01(v)) {}
        operator float() const { return value_; }
        UnitFloat& operator=(float v) {
            value_ = Clamp01(v);
            return *this;
        }

    private:
        float value_;
    };

    ~AudioSource() override;

    // ---- Settings ----
    Ref<AudioClip> clip;
    UnitFloat volume{1.f};
    float pitch = 1.f; // playback speed factor (negative values play at speed 0)
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    bool ignoreListenerVolume = false; // AudioListener::volume does not apply
    bool ignoreListenerPause = false;  // AudioListener::pause does not apply
    UnitFloat spatialBlend{0.f};       // 0 flat, 1 fully positional
    float minDistance = 1.f;
    float maxDistance = 500.f;

    void Reflect(Visitor& v) override;

    // ---- Playback ----
    // Plays `clip` from the start (restarting it when it already plays).
    void Play();
    // Plays `clip` from the start after `seconds` of real time.
    void PlayDelayed(float seconds);
    // Plays another clip over whatever plays, at volume * volumeScale; one-shots are not
    // affected by `clip`, `loop` or time(), and Stop and Pause cover them too.
    void PlayOneShot(Ref<AudioClip> oneShot, float volumeScale = 1.f);
    void Stop();
    void Pause();
    void UnPause();
    // The clip or a one-shot is playing (or waiting out its delay) and not paused.
    bool isPlaying() const;
    // Position in `clip`, seconds. Setting it seeks (clamped to the clip).
    float time() const { return float(time_); }
    void SetTime(float seconds);

    // A temporary object at `position` that plays `clip` once and is destroyed afterwards.
    static void PlayClipAtPoint(Ref<AudioClip> clip, const Vector3& position, float volume = 1.f);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioWorld;
    struct OneShot {
        Ref<AudioClip> clip;
        double time = 0;
        float volumeScale = 1.f;
        std::uint64_t voice = 0;
    };
    void StartMain(double delay);
    // A backend voice of the main clip from `startTime` seconds in, at the source's settings.
    std::uint64_t PlayMainVoice(AudioWorld& world, float startTime);
    void Advance(double dt); // real seconds since the last frame
    float EffectiveVolume(float scale) const;
    bool HasSound() const { return playing_ || !oneShots_.empty(); }
    void SyncRegistration();

    bool playing_ = false; // the main clip (or its delay) runs
    bool paused_ = false;
    double time_ = 0;
    double delay_ = 0;
    std::uint64_t voice_ = 0; // backend voice of the main clip, 0 while none
    std::vector<OneShot> oneShots_;
    int worldIndex_ = -1;
};

} // namespace engine
