/*
 * Builds clips from JSON descriptions and names the picture file of each frame. The loader maps an
 * asset path to a file through ClipFile, parses it and hands the numbers to Create, which corrects
 * bad ones. framesFolder is set only from a sourceFile that IsPlainRelative accepts, and FrameFile
 * depends on it.
 */
#include "engine/video/VideoClip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <nlohmann/json.hpp>
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

std::unique_ptr<VideoClip> VideoClip::Create(std::string name, double lengthSeconds,
                                             double frameRate, int width, int height) {
    auto clip = std::make_unique<VideoClip>();
    clip->name = std::move(name);
    // A negative length becomes 0, a rate of 0 or less becomes 30, and each side is at least 1.
    clip->length = std::max(lengthSeconds, 0.0);
    clip->frameRate = frameRate > 0 ? frameRate : 30.0;
    clip->width = std::max(width, 1);
    clip->height = std::max(height, 1);
    return clip;
}

std::int64_t VideoClip::frameCount() const {
    // Rounds to the nearest frame, so a product of 29.9999 counts as 30, not 29.
    return std::int64_t(std::llround(length * frameRate));
}

std::string VideoClip::FrameFile(std::int64_t frame) const {
    if (framesFolder.empty()) return {};
    char name[32];
    // Four digits are a minimum: frame 7 gives "/0007.png", frame 12345 gives "/12345.png".
    std::snprintf(name, sizeof name, "/%04lld.png", static_cast<long long>(frame));
    return framesFolder + name;
}

namespace {

// Plain segments separated by '/': nothing that could leave the folder it is read in.
bool IsPlainRelative(std::string_view rest) {
    if (rest.empty() || rest.find('\\') != std::string_view::npos ||
        rest.find('\0') != std::string_view::npos)
        return false;
    // The <= lets a trailing slash produce an empty last part, so "a/b/" is refused just like "/a"
    // and "a//b".
    for (size_t start = 0; start <= rest.size();) {
        const size_t slash = std::min(rest.find('/', start), rest.size());
        const std::string_view part = rest.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = slash + 1;
    }
    return true;
}

// The clip file of an asset path "videos/<name>", or empty when the path could leave the folder.
std::string ClipFile(std::string_view path) {
    if (!path.starts_with("videos/") || !IsPlainRelative(path.substr(7))) return {};
    return Resources::contentRoot() + "/" + std::string(path) + ".json";
}

} // namespace

void VideoClip::RegisterLoader() {
    Resources::AddLoader<VideoClip>([](std::string_view path) -> std::unique_ptr<Object> {
        const std::string file = ClipFile(path);
        // A refused path or a file that does not open gives null without a log line; only errors
        // thrown below are logged.
        if (file.empty()) return nullptr;
        std::ifstream in(file, std::ios::binary);
        if (!in) return nullptr;
        std::ostringstream text;
        text << in.rdbuf();
        try {
            const nlohmann::json j = nlohmann::json::parse(text.str());
            if (!j.is_object() || !j.contains("length") || !j["length"].is_number())
                throw std::runtime_error("no number 'length'");
            // An optional key of the wrong type makes value() throw, which ends in the catch below
            // and gives no clip.
            auto clip =
                Create(std::string(path.substr(path.rfind('/') + 1)), j["length"].get<double>(),
                       j.value("frameRate", 30.0), j.value("width", 1280), j.value("height", 720));
            clip->sourceFile = j.value("sourceFile", std::string());
            if (!clip->sourceFile.empty()) {
                if (!IsPlainRelative(clip->sourceFile))
                    throw std::runtime_error("'sourceFile' must name a folder below the clip's");
                // Keeps the clip file's folder with its slash: ".../videos/intro.json" and "intro"
                // give ".../videos/intro".
                clip->framesFolder = file.substr(0, file.rfind('/') + 1) + clip->sourceFile;
            }
            return clip;
        } catch (const std::exception& e) {
            Debug::LogError("Video clip not loaded: " + file + ": " + e.what());
            return nullptr;
        }
    });
}

} // namespace engine
