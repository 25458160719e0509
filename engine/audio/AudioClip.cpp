/*
 * Turns a PCM WAV file into a clip that carries length, channel count and sample rate but no
 * samples. The loader maps the resource path to a file, reads it whole and hands the bytes to
 * FromWav, which walks the chunks and builds the result through Create. Failure at any step yields
 * null, and sourceFile is filled in only by the loader, after parsing succeeds.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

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

namespace {
// Reads four bytes as little-endian. Going through uint8_t first stops bytes of 0x80 and above
// from sign-extending where char is signed. The caller must ensure at + 3 is inside the string.
std::uint32_t U32(const std::string& b, size_t at) {
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 16 |
           std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}
std::uint16_t U16(const std::string& b, size_t at) {
    return std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}

// The file of "sounds/<name>", or empty when the name could leave the folder.
std::string SoundFile(std::string_view path) {
    if (!path.starts_with("sounds/")) return {};
    const std::string_view name = path.substr(7);
    if (name.empty() || name.find_first_of("/\\") != std::string_view::npos || name == "." ||
        name == "..")
        return {};
    return Resources::contentRoot() + "/" + std::string(path) + ".wav";
}
} // namespace

std::unique_ptr<AudioClip> AudioClip::FromWav(std::string name, const std::string& b) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
        return nullptr;
    int channels = 0, rate = 0, bits = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::uint32_t size = U32(b, at + 4);
        const size_t body = at + 8;
        // The loop condition guarantees body <= b.size(), so this subtraction cannot wrap, while
        // comparing body + size could overflow where size_t is 32 bits.
        if (size > b.size() - body) return nullptr;
        if (b.compare(at, 4, "fmt ") == 0 && size >= 16) {
            if (U16(b, body) != 1) return nullptr; // PCM only
            channels = U16(b, body + 2);
            rate = int(U32(b, body + 4));
            bits = U16(b, body + 14);
        } else if (b.compare(at, 4, "data") == 0) {
            // The format chunk has to come before the data; otherwise these are still 0 and the
            // file is refused.
            if (channels <= 0 || rate <= 0 || bits != 16) return nullptr;
            // Two bytes per sample: 176400 bytes in stereo at 44100 Hz are 176400 / 4 / 44100 = 1
            // second.
            return Create(std::move(name), float(size) / float(channels * 2) / float(rate),
                          channels, rate);
        }
        // Chunks are padded to an even size, so a 5-byte body advances by 6.
        at = body + size + (size & 1);
    }
    return nullptr;
}

void AudioClip::RegisterLoader() {
    Resources::AddLoader<AudioClip>([](std::string_view path) -> std::unique_ptr<Object> {
        const std::string file = SoundFile(path);
        if (file.empty()) return nullptr;
        std::ifstream in(file, std::ios::binary);
        if (!in) return nullptr;
        std::ostringstream bytes;
        bytes << in.rdbuf();
        auto clip = FromWav(std::string(path.substr(7)), bytes.str());
        if (!clip) {
            Debug::LogError("Sound not loaded: " + file + " is not a 16-bit PCM WAV file");
            return nullptr;
        }
        clip->sourceFile = file;
        return clip;
    });
}

} // namespace engine
