#pragma once
// Resources: the asset registry of the current engine. Assets (prefabs, textures, sprites,
// materials, clips, animator controllers, plain data) are Objects registered under a path such
// as "sprites/machine" or "prefabs/Enemy". They live as long as their engine; Refs to them read
// as null afterwards.
//
// An asset is either added from code (content builders, tests) or produced on first Load by a
// loader that an asset kind registers for its type (e.g. prefab files, PNG textures).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>
#include "engine/core/Object.h"

namespace engine {

class Resources {
public:
    using Loader = std::function<std::unique_ptr<Object>(std::string_view path)>;

    // Registers (or replaces) the asset at `path` and returns it.
    static Object* Add(std::string path, std::unique_ptr<Object> asset);
    template <class T> static T* Add(std::string path, std::unique_ptr<T> asset) {
        T* raw = asset.get();
        Add(std::move(path), std::unique_ptr<Object>(std::move(asset)));
        return raw;
    }
    // The asset at `path` if it is a T; otherwise the loaders registered for exactly T are
    // asked, in order, and the first result is kept. nullptr when there is none (a missing asset is
    // not an error for the caller to crash on).
    template <class T> static T* Load(std::string_view path) {
        return dynamic_cast<T*>(
            LoadAs(path, typeid(T), [](Object* o) { return dynamic_cast<T*>(o) != nullptr; }));
    }
    static Object* Find(std::string_view path); // registered assets only, no loading
    static bool Remove(std::string_view path);
    // Registers a loader for assets of type T (tried by Load<T> and Load<Object>).
    template <class T> static void AddLoader(Loader loader) {
        AddLoaderFor(typeid(T), std::move(loader));
    }
    // Where file-backed assets are found (default: "content" below the working directory, or
    // the FIELDOPS_CONTENT environment variable).
    static const std::string& contentRoot();
    static void SetContentRoot(std::string dir);
    static std::vector<std::string> Paths(); // registered paths, sorted

private:
    static Object* LoadAs(std::string_view path, const std::type_info& type,
                          bool (*matches)(Object*));
    static void AddLoaderFor(const std::type_info& type, Loader loader);
};

} // namespace engine
