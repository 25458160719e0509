/*
 * Holds the list of started players and the backend that shows their frames. Register and
 * Unregister keep the worldIndex_ of a listed player equal to its position, and -1 means not
 * listed. BeginFrame reads both time steps once and advances the players from a copy of the list.
 */
#include "engine/video/VideoWorld.h"

#include <algorithm>
#include "engine/core/Time.h"
#include "engine/video/VideoPlayer.h"

namespace engine {

VideoWorld::VideoWorld(Engine&) : backend_(std::make_unique<NullVideoBackend>()) {}

VideoWorld::~VideoWorld() {
    // Players may outlive the service; with -1 their destructors do not look for it.
    for (VideoPlayer* p : players_)
        p->worldIndex_ = -1;
}

VideoWorld& VideoWorld::Current() {
    return Engine::Current().GetService<VideoWorld>();
}

VideoWorld* VideoWorld::Find() {
    Engine* e = Engine::TryCurrent();
    return e ? e->FindService<VideoWorld>() : nullptr;
}

void VideoWorld::SetBackend(std::unique_ptr<VideoBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullVideoBackend>();
}

NullVideoBackend* VideoWorld::nullBackend() {
    return dynamic_cast<NullVideoBackend*>(backend_.get());
}

size_t VideoWorld::playingCount() const {
    return players_.size();
}

void VideoWorld::Register(VideoPlayer& player) {
    if (player.worldIndex_ >= 0) return;
    player.worldIndex_ = int(players_.size());
    players_.push_back(&player);
}

void VideoWorld::Unregister(VideoPlayer& player) {
    if (player.worldIndex_ < 0) return;
    players_.erase(std::remove(players_.begin(), players_.end(), &player), players_.end());
    for (size_t i = 0; i < players_.size(); ++i)
        players_[i]->worldIndex_ = int(i);
    player.worldIndex_ = -1;
}

void VideoWorld::BeginFrame() {
    if (players_.empty()) return;
    // End-of-clip listeners may start, stop or destroy players: walk a snapshot.
    walk_.assign(players_.begin(), players_.end());
    const double unscaled = Time::unscaledDeltaTime(), scaled = Time::deltaTime();
    // The index is tested again here because a listener called earlier in this walk may have
    // stopped this player.
    for (const Ref<VideoPlayer>& ref : walk_)
        if (VideoPlayer* p = ref.get(); p && p->worldIndex_ >= 0) p->Advance(unscaled, scaled);
}

} // namespace engine
