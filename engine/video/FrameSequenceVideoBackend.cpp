/*
 * Remembers for each player the target, clip and frame last tried, and reads a file only when one
 * of them differs. OnStarted and the per-frame calls share ShowFrame; OnStopped drops the record,
 * so a restarted player decodes its frame again. File bytes and pixels pass through member buffers
 * that every decode overwrites.
 */
#include "engine/video/FrameSequenceVideoBackend.h"

#include <fstream>
#include <iterator>
#include <span>
#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/video/VideoPlayer.h"

namespace engine {

void FrameSequenceVideoBackend::OnStarted(VideoPlayer& player) {
    ShowFrame(player, player.frame());
}

void FrameSequenceVideoBackend::OnStopped(VideoPlayer& player) {
    shown_.erase(player.GetInstanceID());
}

void FrameSequenceVideoBackend::ShowFrame(VideoPlayer& player, std::int64_t frame) {
    RenderTexture* target = player.targetTexture.get();
    VideoClip* clip = player.clip.get();
    if (player.renderMode != VideoRenderMode::RenderTexture || !target || !clip ||
        clip->framesFolder.empty())
        return;
    Shown& shown = shown_[player.GetInstanceID()];
    if (shown.frame == frame && shown.target.get() == target && shown.clip.get() == clip) return;
    // Recorded before decoding, so a frame that fails is not read again on each call.
    shown.target = Ref<RenderTexture>(target);
    shown.clip = Ref<VideoClip>(clip);
    shown.frame = frame;

    const std::string file = clip->FrameFile(frame);
    std::string error = "cannot be read";
    if (std::ifstream in(file, std::ios::binary); in) {
        bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes_.data());
        if (ImageDecoder::DecodeRgba8(std::span(data, bytes_.size()), picture_, error)) {
            ++decoded_;
            target->Resize(picture_.width, picture_.height);
            target->SetPixels(picture_.pixels);
            return;
        }
    }
    // insert().second is true only for a folder not seen before, so clips sharing a folder share
    // one error line.
    if (failedClips_.insert(clip->framesFolder).second)
        Debug::LogError("Video frame not shown: " + file + ": " + error);
}

} // namespace engine
