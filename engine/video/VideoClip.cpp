#include "engine/video/VideoClip.h"

#include <algorithm>
#include <cmath>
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
    clip->length = std::max(lengthSeconds, 0.0);
    clip->frameRate = frameRate > 0 ? frameRate : 30.0;
    clip->width = std::max(width, 1);
    clip->height = std::max(height, 1);
    return clip;
}

std::int64_t VideoClip::frameCount() const {
    return std::int64_t(std::llround(length * frameRate));
}

namespace {

// The clip file of an asset path "videos/<name>", or empty when the path could leave the folder.
std::string ClipFile(std::string_view path) {
    if (!path.starts_with("videos/")) return {};
    std::string_view rest = path.substr(7);
    if (rest.empty() || rest.find('\\') != std::string_view::npos) return {};
    for (size_t start = 0; start <= rest.size();) {
        const size_t slash = std::min(rest.find('/', start), rest.size());
        const std::string_view part = rest.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") return {};
        start = slash + 1;
    }
    return Resources::contentRoot() + "/" + std::string(path) + ".json";
}

} // namespace

void VideoClip::RegisterLoader() {
    Resources::AddLoader<VideoClip>([](std::string_view path) -> std::unique_ptr<Object> {
        const std::string file = ClipFile(path);
        if (file.empty()) return nullptr;
        std::ifstream in(file, std::ios::binary);
        if (!in) return nullptr;
        std::ostringstream text;
        text << in.rdbuf();
        try {
            const nlohmann::json j = nlohmann::json::parse(text.str());
            if (!j.is_object() || !j.contains("length") || !j["length"].is_number())
                throw std::runtime_error("no number 'length'");
            auto clip =
                Create(std::string(path.substr(path.rfind('/') + 1)), j["length"].get<double>(),
                       j.value("frameRate", 30.0), j.value("width", 1280), j.value("height", 720));
            clip->sourceFile = j.value("sourceFile", std::string());
            return clip;
        } catch (const std::exception& e) {
            Debug::LogError("Video clip not loaded: " + file + ": " + e.what());
            return nullptr;
        }
    });
}

} // namespace engine
