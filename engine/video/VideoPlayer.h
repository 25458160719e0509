#pragma once
// VideoPlayer: plays a VideoClip onto a camera or a render texture.
//
// Playback starts with Play(), or, with playOnAwake, each time the player becomes enabled and
// active. Disabling or deactivating it stops playback (time back to 0). The clock is real time by
// default (timeUpdateMode UnscaledGameTime): like the usual engines' video clock, it does not
// follow Time's time scale, so a paused game (time scale 0) does not freeze a playing video.
// GameTime makes it follow the scaled game time instead.
//
// At the end of the clip loopPointReached is raised once; a looping player then starts over, any
// other stops (isPlaying false, time at the end). Play() after the end starts from the beginning.
// Time advances at the start of each frame, where loopPointReached listeners run.
#include <cstdint>
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/video/VideoClip.h"

namespace engine {

enum class VideoRenderMode { CameraFarPlane, CameraNearPlane, RenderTexture, APIOnly };
enum class VideoTimeUpdateMode { UnscaledGameTime, GameTime };

class VideoPlayer : public Behaviour {
public:
    ~VideoPlayer() override;

    // ---- Settings ----
    Ref<VideoClip> clip;
    bool playOnAwake = true;
    bool isLooping = false;
    float playbackSpeed = 1.f; // negative values count as 0
    VideoTimeUpdateMode timeUpdateMode = VideoTimeUpdateMode::UnscaledGameTime;
    VideoRenderMode renderMode = VideoRenderMode::CameraFarPlane;
    Ref<Camera> targetCamera;         // CameraFarPlane / CameraNearPlane
    Ref<RenderTexture> targetTexture; // RenderTexture
    float targetCameraAlpha = 1.f;

    // ---- Events ----
    Event<VideoPlayer&> loopPointReached; // the clip reached its end
    Event<VideoPlayer&> started;          // Play() began playback

    void Reflect(Visitor& v) override;

    // ---- Playback ----
    void Play(); // ignored while not enabled and active, or without a clip
    void Pause();
    void Stop(); // time back to 0
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }
    // Position in seconds; setting it seeks (clamped to the clip).
    double time() const { return time_; }
    void SetTime(double seconds);
    // The frame on show: floor(time x frame rate), at most the last frame.
    std::int64_t frame() const;
    void SetFrame(std::int64_t frame);
    std::int64_t frameCount() const { return clip ? clip->frameCount() : 0; }
    double length() const { return clip ? clip->length : 0.0; }
    // How often the end of the clip was reached since the last Play from the start.
    int loopCount() const { return loops_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class VideoWorld;
    void Advance(double unscaledDt, double scaledDt); // raises loopPointReached

    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0;
    int loops_ = 0;
    int worldIndex_ = -1;
};

} // namespace engine
