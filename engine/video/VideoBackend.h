#pragma once
// VideoBackend: decodes the pictures of playing videos. The video world tells it which players
// play and where they stand after every advance; the null backend (headless) only counts.
#include <cstdint>

namespace engine {

class VideoPlayer;

class VideoBackend {
public:
    virtual ~VideoBackend() = default;
    virtual const char* name() const = 0;
    virtual void OnStarted(VideoPlayer& player) {}
    virtual void OnStopped(VideoPlayer& player) {}
    // Once per frame for each playing player, after its time moved on.
    virtual void ShowFrame(VideoPlayer& player, std::int64_t frame) {}
};

class NullVideoBackend : public VideoBackend {
public:
    const char* name() const override { return "null"; }
    void OnStarted(VideoPlayer&) override { ++starts; }
    void OnStopped(VideoPlayer&) override { ++stops; }
    void ShowFrame(VideoPlayer&, std::int64_t) override { ++framesShown; }

    std::uint64_t starts = 0, stops = 0, framesShown = 0;
};

} // namespace engine
