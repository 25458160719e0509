/*
 * Keeps the current engine's assets by path, together with the loaders that can make missing ones.
 * LoadAs tries the stored asset first, then the loaders in the order they were added, and stores
 * what it makes through Add. The registry owns the assets; callers get plain pointers that last
 * until the entry is removed or replaced.
 */
#include "engine/core/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include "engine/core/Engine.h"

namespace engine {

namespace {
class AssetRegistry : public EngineService {
public:
    explicit AssetRegistry(Engine&) {
        const char* env = std::getenv("FIELDOPS_CONTENT");
        root = env && *env ? env : "content";
    }
    // std::less<> lets find take a string_view without building a string.
    std::map<std::string, std::unique_ptr<Object>, std::less<>> assets;
    std::vector<std::pair<std::type_index, Resources::Loader>> loaders;
    std::string root;
};
AssetRegistry& Registry() {
    return Engine::Current().GetService<AssetRegistry>();
}
} // namespace

Object* Resources::Add(std::string path, std::unique_ptr<Object> asset) {
    Object* raw = asset.get();
    // An unnamed asset takes the last path segment: "ui/icons/star" becomes "star". This must
    // precede the move of path below.
    if (raw && raw->name.empty()) {
        const size_t slash = path.rfind('/');
        raw->name = slash == std::string::npos ? path : path.substr(slash + 1);
    }
    // Replaces and destroys an asset already stored at this path, so Refs to the old one turn
    // null.
    Registry().assets[std::move(path)] = std::move(asset);
    return raw;
}

Object* Resources::Find(std::string_view path) {
    auto& r = Registry();
    auto it = r.assets.find(path);
    return it == r.assets.end() ? nullptr : it->second.get();
}

bool Resources::Remove(std::string_view path) {
    auto& r = Registry();
    auto it = r.assets.find(path);
    if (it == r.assets.end()) return false;
    r.assets.erase(it);
    return true;
}

Object* Resources::LoadAs(std::string_view path, const std::type_info& type,
                          bool (*matches)(Object*)) {
    auto& r = Registry();
    // A stored asset of the wrong type does not end the search; if a loader then makes a matching
    // one, it takes over the path.
    if (auto it = r.assets.find(path); it != r.assets.end() && matches(it->second.get()))
        return it->second.get();
    const std::type_index wanted(type);
    for (size_t i = 0; i < r.loaders.size(); ++i) {
        // Asking for plain Object accepts every loader, whatever type it was registered for.
        if (r.loaders[i].first != wanted && wanted != std::type_index(typeid(Object))) continue;
        std::unique_ptr<Object> made = r.loaders[i].second(path);
        // A loader that returns nothing or the wrong type just passes the turn to the next.
        if (!made || !matches(made.get())) continue;
        return Add(std::string(path), std::move(made));
    }
    return nullptr;
}

void Resources::AddLoaderFor(const std::type_info& type, Loader loader) {
    Registry().loaders.emplace_back(std::type_index(type), std::move(loader));
}

const std::string& Resources::contentRoot() {
    return Registry().root;
}
void Resources::SetContentRoot(std::string dir) {
    Registry().root = std::move(dir);
}

// Paths come out sorted, since the map is ordered by key.
std::vector<std::string> Resources::Paths() {
    std::vector<std::string> out;
    for (auto& [path, asset] : Registry().assets)
        out.push_back(path);
    return out;
}

} // namespace engine
