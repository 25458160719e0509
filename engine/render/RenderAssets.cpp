/*
 * Registers loaders that turn an asset path into a texture, sprite, material, render texture or
 * mesh. The file-based ones check the text of the path first, then look under the content root,
 * and return null when they find nothing usable. Errors met while reading JSON fields are caught
 * inside the loader and become a log line and null. Loaders lean on Resources themselves: a
 * material loads its texture through it, and a sprite hands its texture over to it.
 */
#include "engine/render/RenderAssets.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>
#include <nlohmann/json.hpp>
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
namespace fs = std::filesystem;

// 16,777,216 pixels, compared with width times height and not with each side.
constexpr std::size_t kMaxTargetPixels = std::size_t{4096} * 4096;

// A relative path of plain segments: nothing that could step outside the content root.
bool IsSafeAssetPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos || path.find(':') != std::string_view::npos)
        return false;
    size_t start = 0;
    // The <= lets the loop see an empty last segment: for "ui/" start reaches 3, equal to the
    // size, and the empty segment is refused. For "ui/gun" start ends at 7, past the size of 6.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view segment = path.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}

// Serves both the Texture2D and the Sprite loader. A missing file gives null silently, a file that
// does not decode gives null and an error line.
std::unique_ptr<Texture2D> LoadTextureFile(std::string_view assetPath) {
    const std::string file = ResolveImageAssetFile(assetPath);
    if (file.empty()) return nullptr;
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    auto texture = std::make_unique<Texture2D>();
    if (!texture->LoadImage(bytes)) {
        Debug::LogError("Could not decode image " + file);
        return nullptr;
    }
    return texture;
}
// The JSON file of an asset path ("<content>/<path>.json") parsed into `j` (discarded when
// malformed); false when the path is refused or there is no such file.
bool ReadJsonAsset(std::string_view assetPath, fs::path& file, nlohmann::json& j) {
    if (!IsSafeAssetPath(assetPath)) return false;
    // The ending is appended, not swapped in, so a dot in the asset name survives: "gun.v2"
    // becomes "gun.v2.json".
    file = fs::path(Resources::contentRoot()) / (std::string(assetPath) + ".json");
    std::error_code ec;
    // With ec passed, a file system error counts as no file instead of throwing.
    if (!fs::is_regular_file(file, ec)) return false;
    std::ifstream in(file);
    // The false turns parse exceptions off; a syntax error yields a discarded value, which fails
    // the callers' is_object() test.
    j = nlohmann::json::parse(in, nullptr, false);
    return true;
}

// A material file; a missing file is no asset, a malformed one an error line and no asset.
std::unique_ptr<Material> LoadMaterialFile(std::string_view assetPath) {
    fs::path file;
    nlohmann::json j;
    if (!ReadJsonAsset(assetPath, file, j)) return nullptr;
    try {
        if (!j.is_object()) throw std::runtime_error("not a JSON object");
        auto material = std::make_unique<Material>(j.value("shader", std::string("Standard")));
        if (const auto c = j.find("color"); c != j.end()) {
            const std::vector<float> v = c->get<std::vector<float>>();
            if (v.size() != 4) throw std::runtime_error("\"color\" needs four numbers");
            material->color = Color{v[0], v[1], v[2], v[3]};
        }
        // Repeats of the texture across the surface (a ground tiled 20 times) and its shift.
        auto pair = [&](const char* key, Vector2& into) {
            const auto it = j.find(key);
            // An absent key leaves the material's own default in place.
            if (it == j.end()) return;
            const std::vector<float> v = it->get<std::vector<float>>();
            if (v.size() != 2)
                throw std::runtime_error(std::string("\"") + key + "\" needs two numbers");
            into = Vector2{v[0], v[1]};
        };
        pair("mainTextureScale", material->mainTextureScale);
        pair("mainTextureOffset", material->mainTextureOffset);
        if (const auto t = j.find("mainTexture"); t != j.end()) {
            const std::string texture = t->get<std::string>();
            material->mainTexture = Resources::Load<Texture2D>(texture);
            // A material whose texture cannot be loaded fails as a whole and is not returned
            // without it.
            if (!material->mainTexture) throw std::runtime_error("no texture asset " + texture);
        }
        return material;
    } catch (const std::exception& e) {
        Debug::LogError("Could not read material " + file.string() + ": " + e.what());
        return nullptr;
    }
}
// A render texture file ({"renderTexture": {...}}); any other file is not one (no asset), a
// malformed one an error line and no asset.
std::unique_ptr<RenderTexture> LoadRenderTextureFile(std::string_view assetPath) {
    fs::path file;
    nlohmann::json j;
    if (!ReadJsonAsset(assetPath, file, j)) return nullptr;
    // An object without this key may be a valid asset of another kind, such as a material, so it
    // is passed over without an error line.
    if (!j.is_object() || !j.contains("renderTexture")) return nullptr;
    try {
        const nlohmann::json& r = j["renderTexture"];
        // at() throws on a missing key, so width and height are required, while depth falls back
        // to 0.
        const int width = r.at("width").get<int>(), height = r.at("height").get<int>();
        const int depth = r.value("depth", 0);
        // Both sides are tested against 1 before the casts, since a negative int would turn into a
        // huge size_t.
        if (width < 1 || height < 1 || std::size_t(width) * std::size_t(height) > kMaxTargetPixels)
            throw std::runtime_error("the size must be from 1 x 1 to 4096 x 4096 pixels");
        if (depth != 0 && depth != 16 && depth != 24)
            throw std::runtime_error("\"depth\" is 0, 16 or 24");
        return std::make_unique<RenderTexture>(width, height, depth);
    } catch (const std::exception& e) {
        Debug::LogError("Could not read render texture " + file.string() + ": " + e.what());
        return nullptr;
    }
}
} // namespace

std::string ResolveImageAssetFile(std::string_view assetPath) {
    if (!IsSafeAssetPath(assetPath)) return {};
    const fs::path base = fs::path(Resources::contentRoot()) / fs::path(std::string(assetPath));
    std::error_code ec;
    // A path with an extension is tried as given first. If there is no such file the endings are
    // still added, so "ui/gun.v2" can find "ui/gun.v2.png".
    if (base.has_extension() && fs::is_regular_file(base, ec)) return base.string();
    // The order decides between files of the same name: a .png wins over a .jpg.
    for (const char* ext : {".png", ".jpg", ".jpeg"}) {
        fs::path candidate = base;
        candidate += ext;
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    return {};
}

void RegisterRenderAssetLoaders() {
    Resources::AddLoader<Texture2D>(
        [](std::string_view path) -> std::unique_ptr<Object> { return LoadTextureFile(path); });
    Resources::AddLoader<Sprite>([](std::string_view path) -> std::unique_ptr<Object> {
        auto texture = LoadTextureFile(path);
        if (!texture) return nullptr;
        // Ownership of the texture moves to Resources before the sprite is made, as Sprite::Create
        // gets only a plain pointer. Image paths containing ':' are refused, so no image file can
        // be loaded under the ":texture" name.
        Texture2D* kept = Resources::Add(std::string(path) + ":texture", std::move(texture));
        return Sprite::Create(kept);
    });
    Resources::AddLoader<Material>(
        [](std::string_view path) -> std::unique_ptr<Object> { return LoadMaterialFile(path); });
    // A render texture is also what a field of any texture type (a raw image's) names.
    const auto loadTarget = [](std::string_view path) -> std::unique_ptr<Object> {
        return LoadRenderTextureFile(path);
    };
    Resources::AddLoader<RenderTexture>(loadTarget);
    Resources::AddLoader<Texture>(loadTarget);
    // Reads no file: the path must equal "builtin/" plus a shape's name, case included, and
    // anything else gives null.
    Resources::AddLoader<Mesh>([](std::string_view path) -> std::unique_ptr<Object> {
        for (PrimitiveType type :
             {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder,
              PrimitiveType::Cube, PrimitiveType::Plane, PrimitiveType::Quad})
            if (path == std::string("builtin/") + PrimitiveName(type))
                return Mesh::CreatePrimitive(type);
        return nullptr;
    });
}

} // namespace engine
