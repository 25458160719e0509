/*
 * Plays a clip by advancing a clock and posing the target objects from it. Play starts the clock,
 * Update adds scaled time, Sample folds the time into the clip's length by wrap mode, and SampleAt
 * writes the curve values to the transforms. The clock itself is not folded, so it keeps growing
 * while a clip loops.
 */
#include "engine/anim/Animation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Visitor.h"

namespace engine {

// The component's mode wins, then the clip's. If both say Default, or there is no clip, the result
// is Once, so callers never get Default.
WrapMode Animation::effectiveWrapMode() const {
    WrapMode m = wrapMode;
    if (m == WrapMode::Default)
        if (const AnimationClip* c = clip.get()) m = c->wrapMode;
    return m == WrapMode::Default ? WrapMode::Once : m;
}

bool Animation::Play() {
    if (!clip) return false;
    if (!playing_) time_ = 0.f;
    playing_ = true;
    Sample();
    return true;
}

void Animation::Stop() {
    playing_ = false;
    time_ = 0.f;
}

void Animation::OnEnable() {
    // autoPlayed_ is never cleared, so enabling the component again doesn't start a stopped or
    // finished clip.
    if (playAutomatically && !autoPlayed_) {
        autoPlayed_ = true;
        Play();
    }
}

void Animation::Update() {
    if (!playing_) return;
    const AnimationClip* c = clip.get();
    if (!c) {
        playing_ = false;
        return;
    }
    time_ += Time::deltaTime() * speed;
    const float len = c->length();
    // Only Once ends by itself. The end pose is applied before the rewind, because sampling at
    // time 0 would show the first pose.
    if (effectiveWrapMode() == WrapMode::Once && time_ >= len) {
        SampleAt(len); // the last pose stays
        playing_ = false;
        time_ = 0.f;
        return;
    }
    Sample();
}

void Animation::Sample() {
    const AnimationClip* c = clip.get();
    const float len = c ? c->length() : 0.f;
    switch (effectiveWrapMode()) {
    case WrapMode::Loop:
        SampleAt(len > 0.f ? Repeat(time_, len) : 0.f);
        break;
    case WrapMode::PingPong:
        SampleAt(len > 0.f ? PingPong(time_, len) : 0.f);
        break;
    default:
        SampleAt(Clamp(time_, 0.f, len));
        break;
    }
}

void Animation::SampleAt(float t) {
    AnimationClip* c = clip.get();
    if (!c) return;
    // targets_ runs parallel to the clip's curves, so another clip or curve count discards it.
    if (cachedFor_.get() != c || targets_.size() != c->curves.size()) {
        cachedFor_ = c;
        targets_.assign(c->curves.size(), Ref<GameObject>());
    }
    for (size_t i = 0; i < c->curves.size(); ++i) {
        const TransformCurve& curve = c->curves[i];
        GameObject* go = targets_[i].get();
        // An empty path means this object. A path that isn't found stays null and is looked up
        // again at the next sample, so a child added later starts to move.
        if (!go) {
            if (curve.path.empty())
                go = &gameObject();
            else if (Transform* tr = transform().Find(curve.path))
                go = &tr->gameObject();
            if (!go) continue;
            targets_[i] = go;
        }
        const Vector3 v = curve.Evaluate(t);
        switch (curve.property) {
        case AnimatedProperty::LocalPosition:
            go->transform().SetLocalPosition(v);
            break;
        case AnimatedProperty::LocalEulerAngles:
            go->transform().SetLocalEulerAngles(v);
            break;
        case AnimatedProperty::LocalScale:
            go->transform().SetLocalScale(v);
            break;
        }
    }
}

void Animation::Reflect(Visitor& v) {
    v.Field("clip", clip);
    v.Field("playAutomatically", playAutomatically);
    v.Field("wrapMode", wrapMode);
    v.Field("speed", speed);
}

} // namespace engine
