/*
 * Keeps the clock of a playing clip and tells the video backend what to show. Play puts the player
 * on the VideoWorld's list; from then on the world's frame step calls Advance, which moves time_
 * and either shows a frame or handles the end of the clip. Stop, the end of a clip that does not
 * loop, and destruction take the player off the list again. Pausing only sets a flag, so a paused
 * player stays listed.
 */
#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <cmath>
#include "engine/core/Engine.h"
#include "engine/reflect/Visitor.h"
#include "engine/video/VideoWorld.h"

namespace engine {

namespace {
constexpr double kEndSlack =
    1e-6; // float frame times must not leave a clip a hair short of its end
} // namespace

VideoPlayer::~VideoPlayer() {
    if (worldIndex_ >= 0)
        if (VideoWorld* world = VideoWorld::Find()) world->Unregister(*this);
}

void VideoPlayer::Reflect(Visitor& v) {
    v.Field("clip", clip);
    v.Field("playOnAwake", playOnAwake);
    v.Field("isLooping", isLooping);
    v.Field("playbackSpeed", playbackSpeed);
    v.Field("timeUpdateMode", timeUpdateMode);
    v.Field("renderMode", renderMode);
    v.Field("targetCamera", targetCamera);
    v.Field("targetTexture", targetTexture);
    v.Field("targetCameraAlpha", targetCameraAlpha);
    v.Field("loopPointReached", loopPointReached);
    v.Field("started", started);
}

void VideoPlayer::Play() {
    if (!isActiveAndEnabled() || !clip) return;
    if (playing_) {
        paused_ = false;
        return;
    }
    // A player left at its end starts over, while one stopped part-way by SetTime goes on from
    // there and keeps its loop count.
    if (time_ + kEndSlack >= clip->length) time_ = 0;
    if (time_ == 0) loops_ = 0;
    playing_ = true;
    paused_ = false;
    VideoWorld& world = VideoWorld::Current();
    world.Register(*this);
    world.backend().OnStarted(*this);
    Engine::Current().Guarded(this, "started", [&] { started.Invoke(*this); });
}

void VideoPlayer::Pause() {
    if (playing_) paused_ = true;
}

void VideoPlayer::Stop() {
    const bool was = playing_;
    playing_ = paused_ = false;
    time_ = 0;
    if (VideoWorld* world = VideoWorld::Find()) {
        world->Unregister(*this);
        if (was) world->backend().OnStopped(*this);
    }
}

void VideoPlayer::SetTime(double seconds) {
    time_ = std::clamp(seconds, 0.0, length());
}

std::int64_t VideoPlayer::frame() const {
    if (!clip) return 0;
    // At 30 frames a second, 0.0999999999 s gives 2.999999997; the slack lifts it over 3, so
    // rounding does not show the frame before.
    const auto f = std::int64_t(std::floor(time_ * clip->frameRate + kEndSlack));
    return std::clamp<std::int64_t>(f, 0, std::max<std::int64_t>(frameCount() - 1, 0));
}

void VideoPlayer::SetFrame(std::int64_t f) {
    if (clip) SetTime(double(f) / clip->frameRate);
}

void VideoPlayer::OnEnable() {
    if (playOnAwake) Play();
}

void VideoPlayer::OnDisable() {
    Stop();
}

void VideoPlayer::Advance(double unscaledDt, double scaledDt) {
    if (!playing_ || paused_) return;
    if (!clip) {
        Stop();
        return;
    }
    const double dt = timeUpdateMode == VideoTimeUpdateMode::GameTime ? scaledDt : unscaledDt;
    time_ += dt * std::max(double(playbackSpeed), 0.0);
    VideoWorld& world = VideoWorld::Current();
    const double length = clip->length;
    if (time_ + kEndSlack < length) {
        world.backend().ShowFrame(*this, frame());
        return;
    }
    ++loops_;
    if (isLooping) {
        // The overshoot is carried over: a 2.5 s clip at time 2.6 goes on at 0.1, so loops do not
        // drift.
        time_ = length > 0 ? std::fmod(time_, length) : 0.0;
        world.backend().ShowFrame(*this, frame());
    } else {
        time_ = length;
        playing_ = false;
        world.Unregister(*this);
        world.backend().OnStopped(*this);
    }
    // Raised last, so a listener that calls Play or Stop finds the state settled and nothing here
    // overwrites it.
    Engine::Current().Guarded(this, "loopPointReached", [&] { loopPointReached.Invoke(*this); });
}

} // namespace engine
