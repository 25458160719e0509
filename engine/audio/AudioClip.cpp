#include "engine/audio/AudioClip.h"

#include <algorithm>

namespace engine {

std::unique_ptr<AudioClip> AudioClip::Create(std::string name, float lengthSeconds, int channels,
                                             int frequency) {
    auto clip = std::make_unique<AudioClip>();
    clip->name = std::move(name);
    clip->length = std::max(lengthSeconds, 0.f);
    clip->channels = std::max(channels, 1);
    clip->frequency = std::max(frequency, 1);
    return clip;
}

} // namespace engine
