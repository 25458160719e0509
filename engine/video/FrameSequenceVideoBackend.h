#pragma once
// FrameSequenceVideoBackend: shows the pictures of clips made of PNG frame files (VideoClip's
// frames folder). A player in RenderTexture mode gets the picture of its current frame written
// into its targetTexture (sized to the picture), which a raw image or a material then shows.
//
// Frames are decoded one at a time, when the frame on show changes, and only the texture's copy
// of the current one is kept: memory stays at one picture per target however long the clip.
// Players in the other modes, and clips without frames, play on unseen. A frame file that is
// missing or not a picture leaves the last one on show and writes one error line per clip.
//
// The windowed runner installs it; headless runs keep the null backend, so they decode nothing.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include "engine/core/Object.h"
#include "engine/render/ImageDecoder.h"
#include "engine/video/VideoBackend.h"

namespace engine {

class RenderTexture;
class VideoClip;

class FrameSequenceVideoBackend : public VideoBackend {
public:
    const char* name() const override { return "frames"; }
    void OnStarted(VideoPlayer& player) override;
    void OnStopped(VideoPlayer& player) override;
    void ShowFrame(VideoPlayer& player, std::int64_t frame) override;

    // Pictures decoded so far (each frame change of each player once).
    std::uint64_t framesDecoded() const { return decoded_; }

private:
    struct Shown {
        Ref<RenderTexture> target;
        Ref<VideoClip> clip;
        std::int64_t frame = -1;
    };

    std::unordered_map<int, Shown> shown_; // by player instance id
    std::unordered_set<std::string> failedClips_;
    std::string bytes_; // the file read last, kept to reuse its storage
    DecodedImage picture_;
    std::uint64_t decoded_ = 0;
};

} // namespace engine
