#pragma once
// VideoClip: a video asset ("videos/intro"). The model knows its length and frame rate; the
// pictures live with the video backend, which finds them through `sourceFile`.
#include <cstdint>
#include <memory>
#include <string>
#include "engine/core/Object.h"

namespace engine {

class VideoClip : public Object {
public:
    static std::unique_ptr<VideoClip> Create(std::string name, double lengthSeconds,
                                             double frameRate = 30.0, int width = 1280,
                                             int height = 720);

    double length = 0.0;     // seconds
    double frameRate = 30.0; // frames per second
    int width = 1280;
    int height = 720;
    std::string sourceFile;

    std::int64_t frameCount() const;
};

} // namespace engine
