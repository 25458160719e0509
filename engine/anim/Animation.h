#pragma once
// Animation: legacy playback of one AnimationClip on its object (a camera sweep, a fall). With
// playAutomatically the clip starts the first time the component is enabled on an active object,
// so a target whose disabled Animation is enabled starts falling then. Disabling the component
// freezes the clip where it is (Update stops); enabling resumes it.
//
// Wrap modes (the component's, or the clip's when the component says Default): Loop repeats,
// PingPong goes back and forth, ClampForever holds the last pose while still playing, Once (and
// Default) stops at the end holding the last pose. Time is scaled game time x speed.
#include <vector>
#include "engine/anim/AnimationClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;

class Animation : public Behaviour {
public:
    // ---- Settings ----
    Ref<AnimationClip> clip;
    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::Default;
    float speed = 1.f;

    void Reflect(Visitor& v) override;

    // ---- Playback ----
    // Starts the clip (from the start unless it is already playing); false without a clip.
    bool Play();
    // Stops and rewinds; the object keeps its current pose.
    void Stop();
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }
    void SetTime(float seconds) { time_ = seconds; }
    // Applies the pose at the current time now.
    void Sample();
    WrapMode effectiveWrapMode() const;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void SampleAt(float t);
    bool playing_ = false;
    bool autoPlayed_ = false;
    float time_ = 0.f;
    Ref<AnimationClip> cachedFor_;
    std::vector<Ref<GameObject>> targets_; // per curve of the clip
};

} // namespace engine
