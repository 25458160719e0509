#pragma once
// VideoClip: a video asset ("videos/intro"). The model knows its length and frame rate; the
// pictures live with the video backend, which finds them through `sourceFile`.
//
// A clip file, <contentRoot>/videos/<name>.json, describes one clip:
//   {"length": 12.5, "frameRate": 30, "width": 1280, "height": 720, "sourceFile": "intro.webm"}
// (every key but "length" optional).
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

    // Makes Resources::Load<VideoClip>("videos/intro") read the clip file. A file that is not
    // a clip description gives no clip and one error line; paths leaving the content folder are
    // refused.
    static void RegisterLoader();
};

} // namespace engine
