#pragma once
// Internal to engine/sceneio: the scene reader and writer behind SceneFiles. Not for game code
// (it pulls in nlohmann-json, which writes the files; JsonDocument reads them).
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>
#include <memory>
#include <nlohmann/json.hpp>
#include "engine/core/GameObject.h"
#include "engine/reflect/Prefab.h"
#include "engine/reflect/Registry.h"
#include "engine/sceneio/JsonDocument.h"
#include "engine/sceneio/SceneFiles.h"

namespace engine::sceneio {

using Json = JsonValue;

// Parses `text`; malformed JSON throws SceneLoadError with line and column.
std::unique_ptr<JsonDocument> Parse(std::string text, const std::string& file);

// Builds the objects of one parsed file into the engine's creation scene. The caller suspends
// Awake around Build and, when it throws, destroys roots() (nothing of it has woken).
class SceneReader {
public:
    SceneReader(std::string file, const Registry& registry);
    ~SceneReader();
    void Build(const JsonDocument& doc);
    const std::vector<GameObject*>& roots() const { return roots_; }
    std::string SceneName(const JsonDocument& doc) const;

private:
    struct FieldContext;
    class FieldReader;
    struct PendingRef {
        void* field;
        const FieldType* type;
        const Json* value;
        Ref<GameObject> object;
        std::string owner, path;
    };
    struct PendingEvent {
        void* field;
        const FieldType* type;
        const Json* value;
        Ref<GameObject> object;
        Component* component;
        std::string owner, path;
    };

    struct Named {
        GameObject* first = nullptr;
        GameObject* second = nullptr; // another object of the same name under the same parent
    };

    // `index`: the entry's place in "objects" (no parent) or in the parent's "children".
    void BuildObject(const Json& j, Transform* parent, size_t index);
    void BuildPrefabInstance(const Json& j, Transform* parent, size_t index);
    static std::string Place(const Transform* parent, size_t index);
    void BuildChildren(GameObject& go, const Json& list);
    void ApplyCommonKeys(GameObject& go, const Json& j, bool partial);
    void ReadTransform(GameObject& go, const Json& j);
    void ReadComponents(GameObject& go, const Json& list);
    void PatchComponents(GameObject& go, const Json& list);
    void ReadFields(GameObject& go, Component& c, const std::string& typeName, const Json& fields);
    void ReadValue(const Json& v, void* field, const FieldType& type, const FieldContext& c);
    template <class FieldName>
    Object* ResolveRef(const Json& v, const FieldType& type, GameObject& from,
                       const FieldName& field);
    void BindListeners(const PendingEvent& e);
    // The object at `path` from the file's roots (or below `base`), null when there is none;
    // a path that fits two objects fails, naming both.
    template <class FieldName>
    GameObject* FindPath(std::string_view path, GameObject& from, const FieldName& field);
    template <class FieldName>
    GameObject* FindBelow(GameObject& base, std::string_view path, GameObject& from,
                          const FieldName& field);
    [[noreturn]] void FailAmbiguous(std::string_view path, const Named& n, GameObject& from,
                                    const std::string& field) const;
    // `field()` names the field; it is only called when the value fails.
    template <class FieldName>
    float ReadFloat(const Json& v, GameObject& go, const FieldName& field,
                    const char* expected) const;
    template <class FieldName>
    Vector3 ReadVector3(const Json& v, GameObject& go, const FieldName& field,
                        const char* expected) const;
    std::string Got(const Json& v) const;
    Prefab* LoadPrefabAsset(const std::string& path, GameObject& from, const std::string& field);
    void Register(GameObject& go, Transform* parent);

    [[noreturn]] void Fail(const std::string& objectPath, const std::string& field,
                           const std::string& problem) const;
    [[noreturn]] void Fail(const GameObject& go, const std::string& field,
                           const std::string& problem) const;

    std::string file_;
    const Registry& registry_;
    const JsonDocument* doc_ = nullptr;
    std::vector<GameObject*> roots_;
    std::vector<PendingRef> refs_;
    std::vector<PendingEvent> events_;
    // Path lookups: the children of each name, per parent (nullptr: the file's roots).
    std::unordered_map<const Transform*, std::unordered_map<std::string_view, Named>> index_;
};

// Writes objects in the file format.
class SceneWriter {
public:
    explicit SceneWriter(const Registry& registry);
    ~SceneWriter();
    std::string Write(const std::string* sceneName, const std::vector<GameObject*>& roots);

private:
    using Out = nlohmann::ordered_json;
    class FieldWriter;
    Out WriteObject(GameObject& go);
    Out WriteValue(void* field, const FieldType& type, Component& owner, const std::string& path);
    Out WriteRef(Object* target, const FieldType& type);
    Out WriteListeners(void* field, const FieldType& type, Component& owner,
                       const std::string& path);
    Out WriteArgument(const Argument& a);
    std::string PathOf(const GameObject& go) const;
    void IndexAssets();

    const Registry& registry_;
    std::unordered_map<const GameObject*, bool> inDump_;
    bool assetsIndexed_ = false;
    std::unordered_map<const Object*, std::string> assetPaths_;
    std::unordered_map<const GameObject*, std::string> prefabRoots_;
};

// Floats are written with the fewest digits that read back as the same float.
double FloatValue(float f);

} // namespace engine::sceneio
