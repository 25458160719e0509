#pragma once
// VideoWorld: the video service of an engine. It advances every playing VideoPlayer at the start
// of each frame and hands the frames to the backend. Players register themselves while playing.
#include <memory>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/video/VideoBackend.h"

namespace engine {

class VideoPlayer;

class VideoWorld : public EngineService {
public:
    explicit VideoWorld(Engine& engine);
    ~VideoWorld() override;

    static VideoWorld& Current();
    static VideoWorld* Find();

    VideoBackend& backend() { return *backend_; }
    void SetBackend(std::unique_ptr<VideoBackend> backend); // null: the null backend
    NullVideoBackend* nullBackend();

    size_t playingCount() const;

    void BeginFrame() override;

private:
    friend class VideoPlayer;
    void Register(VideoPlayer& player);
    void Unregister(VideoPlayer& player);

    std::unique_ptr<VideoBackend> backend_;
    std::vector<VideoPlayer*> players_; // null holes while a frame walks the list
    std::vector<Ref<VideoPlayer>> walk_;
};

} // namespace engine
