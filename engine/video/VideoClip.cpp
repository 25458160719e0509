#include "engine/video/VideoClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::unique_ptr<VideoClip> VideoClip::Create(std::string name, double lengthSeconds,
                                             double frameRate, int width, int height) {
    auto clip = std::make_unique<VideoClip>();
    clip->name = std::move(name);
    clip->length = std::max(lengthSeconds, 0.0);
    clip->frameRate = frameRate > 0 ? frameRate : 30.0;
    clip->width = std::max(width, 1);
    clip->height = std::max(height, 1);
    return clip;
}

std::int64_t VideoClip::frameCount() const {
    return std::int64_t(std::llround(length * frameRate));
}

} // namespace engine
