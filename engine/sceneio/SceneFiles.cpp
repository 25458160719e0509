/*
 * Turns scene and prefab JSON into live objects and writes objects back as text. The three loading
 * calls share one path: Read fetches the text and a label for messages, Parse makes a document of
 * it, the prefab loader is registered, and a SceneReader builds the objects. Building happens
 * while the engine holds back Awake, so a failed load can be undone before the new objects have
 * run any callback. Loading a prefab can start further prefab loads from inside Build, and a
 * shared list of the files in progress stops cycles. The dump calls hand root objects to a
 * SceneWriter.
 */
#include "engine/sceneio/SceneFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/sceneio/SceneJson.h"

namespace engine {

namespace {
// A positive line selects the syntax error form and leaves object and field out: "a.json:3:7:
// problem". Otherwise the parts that are not empty are joined, as in "a.json: object 'Gate', field
// 'hp': problem".
std::string Format(const std::string& file, const std::string& objectPath, const std::string& field,
                   const std::string& problem, int line, int column) {
    if (line > 0)
        return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + problem;
    std::string where;
    if (!objectPath.empty()) where = "object '" + objectPath + "'";
    if (!field.empty()) where += (where.empty() ? "" : ", ") + std::string("field '") + field + "'";
    return file + ": " + (where.empty() ? "" : where + ": ") + problem;
}

struct Source {
    std::string label; // the file, for messages
    std::string text;
};

// Content paths ("scenes/Mission", "prefabs/Enemy") stay below the content root.
bool SafeContentPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    // The bound includes size() so that a trailing slash is caught: for "a/" the second round
    // starts at 2, finds an empty part and refuses the path.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        const std::string_view part = path.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = slash + 1;
    }
    return true;
}

bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

std::string FileOf(std::string_view source) {
    if (EndsWith(source, ".json")) return std::string(source);
    if (!SafeContentPath(source))
        throw SceneLoadError(std::string(source), "", "",
                             "not a content path (no '..', no leading '/')");
    return Resources::contentRoot() + "/" + std::string(source) + ".json";
}

// The public header repeats the reader's limits without including it; these checks stop the build
// if the two drift apart.
static_assert(SceneFiles::kMaxDepth == sceneio::JsonDocument::kMaxDepth);
static_assert(SceneFiles::kMaxStringBytes == sceneio::JsonDocument::kMaxStringBytes);
static_assert(SceneFiles::kMaxValues == sceneio::JsonDocument::kMaxValues);

const std::string kTooLarge = "larger than " + std::to_string(SceneFiles::kMaxFileBytes) +
                              " bytes (" + std::to_string(SceneFiles::kMaxFileBytes >> 20) +
                              " MiB), the most a scene or prefab file may hold";

// The first character that is not blank decides: '{' means the source is the JSON itself, anything
// else a file. Blanks before the brace stay in the text, so reported lines and columns match what
// the caller passed.
Source Read(std::string_view source) {
    const size_t first = source.find_first_not_of(" \t\r\n");
    if (first != std::string_view::npos && source[first] == '{') {
        if (source.size() > SceneFiles::kMaxFileBytes)
            throw SceneLoadError("(JSON text)", "", "", "the text is " + kTooLarge);
        return {"(JSON text)", std::string(source)};
    }
    Source s{FileOf(source), {}};
    std::ifstream in(s.label, std::ios::binary);
    if (!in) throw SceneLoadError(s.label, "", "", "cannot read the file");
    // Read at most one byte past the limit: a huge (or endless) file is refused, not loaded.
    char chunk[1 << 16];
    // A text of exactly the limit must go round once more: only another read tells a file that
    // ends there from a longer one.
    while (s.text.size() <= SceneFiles::kMaxFileBytes) {
        in.read(chunk, sizeof chunk);
        // The last read usually comes up short and sets the fail bit, yet its bytes count, so they
        // are appended before the stream is tested.
        s.text.append(chunk, size_t(in.gcount()));
        if (!in) break;
    }
    // Reaching the end also sets the fail bit, so only bad() tells a real read error from a normal
    // end.
    if (in.bad()) throw SceneLoadError(s.label, "", "", "cannot read the file");
    if (s.text.size() > SceneFiles::kMaxFileBytes)
        throw SceneLoadError(s.label, "", "", "the file is " + kTooLarge);
    return s;
}

// The literal must match the label Read gives to JSON text. For a file, "scenes/Mission.json"
// gives "Mission".
std::string DefaultSceneName(const std::string& label) {
    if (label == "(JSON text)") return "Untitled";
    return std::filesystem::path(label).stem().string();
}

// Marks an engine whose Resources know the prefab loader.
struct PrefabLoaderMark : EngineService {
    explicit PrefabLoaderMark(Engine&) {}
};

// Prefab files being read, innermost last: a prefab that contains itself is an error, not a
// stack overflow.
std::vector<std::string>& PrefabsLoading() {
    static std::vector<std::string> loading;
    return loading;
}
} // namespace

// The base class is initialised first, so Format sees the strings before they are moved into the
// members.
SceneLoadError::SceneLoadError(std::string file, std::string objectPath, std::string field,
                               std::string problem, int line, int column)
    : std::runtime_error(Format(file, objectPath, field, problem, line, column)),
      file_(std::move(file)), objectPath_(std::move(objectPath)), field_(std::move(field)),
      problem_(std::move(problem)), line_(line), column_(column) {}

Scene& SceneFiles::LoadScene(std::string_view source, int buildIndex) {
    Source s = Read(source);
    const auto doc = sceneio::Parse(std::move(s.text), s.label);
    RegisterPrefabLoader();
    sceneio::SceneReader reader(s.label, Registry::Global());
    std::string name = reader.SceneName(*doc);
    if (name.empty()) name = DefaultSceneName(s.label);
    Engine& engine = Engine::Current();
    // Reading, parsing and naming come before this call, so their errors leave the engine with no
    // build to abandon.
    engine.BeginSceneBuild(name, buildIndex);
    try {
        reader.Build(*doc);
    } catch (...) {
        engine.AbandonSceneBuild(); // deletes what was built, waking nothing
        throw;
    }
    engine.ActivateBuiltScene();
    return engine.activeScene();
}

std::vector<GameObject*> SceneFiles::BuildInto(std::string_view source) {
    Source s = Read(source);
    const auto doc = sceneio::Parse(std::move(s.text), s.label);
    RegisterPrefabLoader();
    sceneio::SceneReader reader(s.label, Registry::Global());
    Engine& engine = Engine::Current();
    engine.SuspendAwake();
    try {
        reader.Build(*doc);
    } catch (...) {
        // Runs before ResumeAwake, which could otherwise wake half-built objects.
        for (auto it = reader.roots().rbegin(); it != reader.roots().rend(); ++it)
            DestroyImmediate(*it); // never woke: no callbacks
        engine.ResumeAwake();
        throw;
    }
    engine.ResumeAwake();
    return reader.roots();
}

void SceneFiles::RegisterPrefabLoader() {
    Engine& engine = Engine::Current();
    if (engine.FindService<PrefabLoaderMark>()) return;
    // Leaves the mark tested above, so later calls on this engine do not add a second loader.
    engine.GetService<PrefabLoaderMark>();
    Resources::AddLoader<Prefab>([](std::string_view path) -> std::unique_ptr<Object> {
        if (path.rfind("prefabs/", 0) != 0 || !SafeContentPath(path)) return nullptr;
        const std::string file = Resources::contentRoot() + "/" + std::string(path) + ".json";
        std::error_code ec;
        // The error_code overload reports failure without throwing, so a path that cannot be
        // examined also loads as null.
        if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
        return LoadPrefab(file);
    });
}

std::unique_ptr<Prefab> SceneFiles::LoadPrefab(std::string_view source) {
    Source s = Read(source);
    auto& loading = PrefabsLoading();
    // Compares labels, which Read has made from the source. If building Enemy.json leads back here
    // for the same file, its label is still listed and the load fails.
    if (std::find(loading.begin(), loading.end(), s.label) != loading.end())
        throw SceneLoadError(s.label, "", "", "the prefab contains itself");
    const auto doc = sceneio::Parse(std::move(s.text), s.label);
    RegisterPrefabLoader();
    sceneio::SceneReader reader(s.label, Registry::Global());
    Engine& engine = Engine::Current();
    engine.SuspendAwake();
    // Added only after parsing, so a syntax error leaves no stale label. Nested loads remove their
    // own on success and failure, which makes the last entry this file's again at either pop_back.
    loading.push_back(s.label);
    try {
        reader.Build(*doc);
        // An empty file fails here too, which also guarantees that front() below has an element.
        if (reader.roots().size() != 1)
            throw SceneLoadError(s.label, "", "objects",
                                 "a prefab file holds exactly one root object, not " +
                                     std::to_string(reader.roots().size()));
        auto prefab = Prefab::Adopt(*reader.roots().front());
        loading.pop_back();
        engine.ResumeAwake();
        return prefab;
    } catch (...) {
        loading.pop_back();
        for (auto it = reader.roots().rbegin(); it != reader.roots().rend(); ++it)
            DestroyImmediate(*it);
        engine.ResumeAwake();
        throw;
    }
}

std::string SceneFiles::DumpScene(const Scene& scene) {
    sceneio::SceneWriter writer(Registry::Global());
    return writer.Write(&scene.name(), scene.GetRootGameObjects());
}

std::string SceneFiles::DumpObject(const GameObject& root) {
    sceneio::SceneWriter writer(Registry::Global());
    // Write takes pointers to mutable objects, hence the cast; the null stands for the scene name,
    // which a single object does not have.
    return writer.Write(nullptr, {const_cast<GameObject*>(&root)});
}

} // namespace engine
