#pragma once
// VideoClip: a video asset ("videos/intro"). The model knows its length and frame rate; the
// pictures live with the video backend, which finds them through `sourceFile`.
//
// A clip file, <contentRoot>/videos/<name>.json, describes one clip:
//   {"length": 8, "frameRate": 30, "width": 640, "height": 360, "sourceFile": "intro"}
// (every key but "length" optional). The pictures are a sequence of PNG files in the folder
// `sourceFile` names next to the clip file: frame n is "<folder>/<n, 4 digits>.png" (0000.png,
// 0001.png, ...).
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
    // The folder of the frame pictures, set by the loader when `sourceFile` names one below the
    // clip file's folder; empty otherwise (a clip without pictures).
    std::string framesFolder;

    std::int64_t frameCount() const;
    // The picture file of frame `frame`, or empty when the clip has no frames folder.
    std::string FrameFile(std::int64_t frame) const;

    // Makes Resources::Load<VideoClip>("videos/intro") read the clip file. A file that is not
    // a clip description gives no clip and one error line; paths leaving the content folder are
    // refused.
    static void RegisterLoader();
};

} // namespace engine
