// The JSON forms of animator controllers and animation clips, and their file loaders.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <type_traits>
#include <nlohmann/json.hpp>
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {
using Json = nlohmann::json;

// Errors found by these readers end here as one exception of the form source: place: reason, for
// example "door.json: states[2]: must be an object". Because it is noreturn, the functions below
// may end in Fail without returning a value.
[[noreturn]] void Fail(std::string_view source, const std::string& where, const std::string& what) {
    throw std::runtime_error(std::string(source) + ": " + where + ": " + what);
}

// The last two arguments of parse mean no callback and no exceptions, so bad text comes back as a
// discarded value and is reported through Fail like the other errors.
Json Parse(std::string_view text, std::string_view source) {
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) Fail(source, "file", "not valid JSON");
    if (!j.is_object()) Fail(source, "file", "the top level must be an object");
    return j;
}

// A number the field's type holds: a file may carry 1e300 where a float or an int goes, and
// converting that would be undefined.
template <class T>
T Number(const Json& v, const char* key, std::string_view source, const std::string& where) {
    if (!v.is_number()) Fail(source, where, std::string("field '") + key + "' has the wrong type");
    if (v.is_number_integer()) {
        if constexpr (std::is_floating_point_v<T>) {
            // Any 64-bit integer lies within a float's range, so no limit is tested, though large
            // values lose digits. The unsigned branch matters above 2^63 - 1, where a signed read
            // would turn the value negative.
            return v.is_number_unsigned() ? static_cast<T>(v.get<std::uint64_t>())
                                          : static_cast<T>(v.get<std::int64_t>());
        } else {
            // The parser stores non-negative integers as unsigned, so they need only the upper
            // limit, and the comparison never mixes signs. For an int field, 3000000000 is above
            // 2147483647 and is refused, where a bare cast would give a negative number.
            const bool fits =
                v.is_number_unsigned()
                    ? v.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<T>::max())
                    : v.get<std::int64_t>() >= std::int64_t(std::numeric_limits<T>::lowest()) &&
                          v.get<std::int64_t>() <= std::int64_t(std::numeric_limits<T>::max());
            if (fits) return static_cast<T>(v.get<std::int64_t>());
        }
    } else {
        // Numbers written with a point or an exponent come here even for an int field. The cast
        // then drops the fraction, so 3.7 becomes 3.
        const double d = v.get<double>();
        if (std::isfinite(d) && d >= double(std::numeric_limits<T>::lowest()) &&
            d <= double(std::numeric_limits<T>::max()))
            return static_cast<T>(d);
    }
    Fail(source, where, std::string("field '") + key + "' is out of range");
}

// A missing key gives the fallback, but a key that is present must have the right type: an
// explicit null is an error and doesn't count as missing. Arithmetic types go through Number for
// its range check. bool is kept out of that path because Number refuses a JSON true or false.
template <class T>
T Get(const Json& obj, const char* key, T fallback, std::string_view source,
      const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        return Number<T>(*it, key, source, where);
    } else {
        try {
            return it->get<T>();
        } catch (const Json::exception&) {
            Fail(source, where, std::string("field '") + key + "' has the wrong type");
        }
    }
}

// Once the key is known to exist, Get can't fall back, so the T{} passed to it never reaches the
// caller.
template <class T>
T Require(const Json& obj, const char* key, std::string_view source, const std::string& where) {
    if (!obj.contains(key)) Fail(source, where, std::string("field '") + key + "' is missing");
    return Get<T>(obj, key, T{}, source, where);
}

// Accepts a list of exactly three numbers, or a single number that fills x and leaves y and z at
// zero: 0.5 reads as (0.5, 0, 0).
Vector3 GetVector(const Json& obj, const char* key, Vector3 fallback, std::string_view source,
                  const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (it->is_number()) return Vector3(Number<float>(*it, key, source, where), 0.f, 0.f);
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
        !(*it)[2].is_number())
        Fail(source, where, std::string("field '") + key + "' must be [x, y, z]");
    return {Number<float>((*it)[0], key, source, where),
            Number<float>((*it)[1], key, source, where),
            Number<float>((*it)[2], key, source, where)};
}

// The result refers into obj, or to one shared empty list when the key is missing, so callers can
// loop without a test. obj must outlive the result. The empty list is static because a reference
// to a local one would dangle.
const Json& ArrayField(const Json& obj, const char* key, std::string_view source,
                       const std::string& where) {
    static const Json empty = Json::array();
    auto it = obj.find(key);
    if (it == obj.end()) return empty;
    if (!it->is_array()) Fail(source, where, std::string("field '") + key + "' must be a list");
    return *it;
}

// i must be below list.size(), since the library's const operator[] doesn't check the index. The
// loops that call this keep to that bound.
const Json& ObjectAt(const Json& list, size_t i, std::string_view source,
                     const std::string& where) {
    if (!list[i].is_object()) Fail(source, where, "must be an object");
    return list[i];
}

// Reads a content file named by an asset path, refusing paths that leave the content folder.
bool ReadAssetFile(std::string_view assetPath, std::string& out, std::string& file) {
    std::string_view p = assetPath;
    // The prefix is optional: "anim/menu/open" and "menu/open" both lead to menu/open.json in the
    // anim folder.
    if (p.starts_with("anim/")) p.remove_prefix(5);
    if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos) return false;
    // Tests each part between slashes, so ".." is refused wherever it stands. The bound is <= to
    // catch a trailing slash: for "a/" start becomes 2, equal to the size, and the empty last part
    // is refused.
    for (size_t start = 0; start <= p.size();) {
        const size_t slash = std::min(p.find('/', start), p.size());
        const std::string_view part = p.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = slash + 1;
    }
    file = Resources::contentRoot() + "/anim/" + std::string(p) + ".json";
    // Binary mode keeps the bytes as stored, without line-end translation. A file that can't be
    // opened gives false and no message.
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return true;
}

// Names match exactly, case included, and an unknown one throws instead of falling back to a
// default. A new action type therefore needs a line here before files can use it.
StateActionType ActionType(const std::string& name, std::string_view source,
                           const std::string& where) {
    if (name == "activate") return StateActionType::Activate;
    if (name == "deactivate") return StateActionType::Deactivate;
    if (name == "scale") return StateActionType::LocalScale;
    if (name == "position") return StateActionType::LocalPosition;
    if (name == "euler") return StateActionType::LocalEulerAngles;
    if (name == "graphicAlpha") return StateActionType::GraphicAlpha;
    if (name == "canvasGroupAlpha") return StateActionType::CanvasGroupAlpha;
    if (name == "event") return StateActionType::Event;
    Fail(source, where, "unknown action type '" + name + "'");
}

AnimatorConditionMode ConditionMode(const std::string& name, std::string_view source,
                                    const std::string& where) {
    if (name == "if") return AnimatorConditionMode::If;
    if (name == "ifNot") return AnimatorConditionMode::IfNot;
    if (name == "greater") return AnimatorConditionMode::Greater;
    if (name == "less") return AnimatorConditionMode::Less;
    if (name == "equals") return AnimatorConditionMode::Equals;
    if (name == "notEqual") return AnimatorConditionMode::NotEqual;
    Fail(source, where, "unknown condition mode '" + name + "'");
}

WrapMode ParseWrapMode(const std::string& name, std::string_view source, const std::string& where) {
    if (name == "default") return WrapMode::Default;
    if (name == "once") return WrapMode::Once;
    if (name == "loop") return WrapMode::Loop;
    if (name == "pingPong") return WrapMode::PingPong;
    if (name == "clampForever") return WrapMode::ClampForever;
    Fail(source, where, "unknown wrap mode '" + name + "'");
}
} // namespace

// Reads parameters, then states with their actions, then transitions, and has Validate check the
// whole. An error at any point throws and the unique_ptr frees the half-built controller, so the
// caller gets a complete one or none.
std::unique_ptr<AnimatorController> AnimatorController::FromJson(std::string_view text,
                                                                 std::string_view source) {
    const Json j = Parse(text, source);
    // Tested separately because ArrayField treats a missing list as an empty one, which would let
    // a clip file through this step as a controller without states.
    if (!j.contains("states")) Fail(source, "file", "not an animator controller (no 'states')");
    auto c = std::make_unique<AnimatorController>();
    c->defaultState = Get<std::string>(j, "defaultState", "", source, "file");

    const Json& params = ArrayField(j, "parameters", source, "file");
    for (size_t i = 0; i < params.size(); ++i) {
        const std::string where = "parameters[" + std::to_string(i) + "]";
        const Json& p = ObjectAt(params, i, source, where);
        const auto name = Require<std::string>(p, "name", source, where);
        const auto type = Require<std::string>(p, "type", source, where);
        // The type decides how "default" is read, so true for a float parameter is an error. A
        // trigger has no default, and one given in the file is ignored.
        if (type == "bool")
            c->AddBool(name, Get<bool>(p, "default", false, source, where));
        else if (type == "float")
            c->AddFloat(name, Get<float>(p, "default", 0.f, source, where));
        else if (type == "int")
            c->AddInteger(name, Get<int>(p, "default", 0, source, where));
        else if (type == "trigger")
            c->AddTrigger(name);
        else
            Fail(source, where, "unknown parameter type '" + type + "'");
    }

    const Json& states = ArrayField(j, "states", source, "file");
    for (size_t i = 0; i < states.size(); ++i) {
        // Not const like the other place strings: the name is appended once the state has been
        // read, so later errors say states[2] 'Open' and not just the index.
        std::string where = "states[" + std::to_string(i) + "]";
        const Json& s = ObjectAt(states, i, source, where);
        // The reference is used only within this pass of the loop, before another state is added.
        AnimatorState& state = c->AddState(Require<std::string>(s, "name", source, where),
                                           Require<float>(s, "length", source, where),
                                           Get<bool>(s, "loop", false, source, where));
        where += " '" + state.name + "'";
        state.speed = Get<float>(s, "speed", 1.f, source, where);
        state.tag = Get<std::string>(s, "tag", "", source, where);
        const Json& actions = ArrayField(s, "actions", source, where);
        for (size_t k = 0; k < actions.size(); ++k) {
            const std::string at = where + " actions[" + std::to_string(k) + "]";
            const Json& a = ObjectAt(actions, k, source, at);
            StateAction act;
            act.type = ActionType(Require<std::string>(a, "type", source, at), source, at);
            act.time = Get<float>(a, "time", 0.f, source, at);
            act.path = Get<std::string>(a, "path", "", source, at);
            act.from = GetVector(a, "from", Vector3(0.f), source, at);
            act.to = GetVector(a, "to", Vector3(0.f), source, at);
            act.duration = Get<float>(a, "duration", 0.f, source, at);
            // Only an event must name a function. For other action types these four fields aren't
            // looked at, so a stray one raises no error.
            if (act.type == StateActionType::Event) {
                act.event.functionName = Require<std::string>(a, "function", source, at);
                act.event.stringParameter = Get<std::string>(a, "string", "", source, at);
                act.event.floatParameter = Get<float>(a, "float", 0.f, source, at);
                act.event.intParameter = Get<int>(a, "int", 0, source, at);
            }
            state.actions.push_back(std::move(act));
        }
    }

    const Json& transitions = ArrayField(j, "transitions", source, "file");
    for (size_t i = 0; i < transitions.size(); ++i) {
        const std::string where = "transitions[" + std::to_string(i) + "]";
        const Json& t = ObjectAt(transitions, i, source, where);
        AnimatorStateTransition& tr =
            c->AddTransition(Require<std::string>(t, "from", source, where),
                             Require<std::string>(t, "to", source, where));
        tr.hasExitTime = Get<bool>(t, "hasExitTime", false, source, where);
        tr.exitTime = Get<float>(t, "exitTime", 1.f, source, where);
        tr.duration = Get<float>(t, "duration", 0.f, source, where);
        tr.canTransitionToSelf = Get<bool>(t, "canTransitionToSelf", false, source, where);
        const Json& conds = ArrayField(t, "conditions", source, where);
        for (size_t k = 0; k < conds.size(); ++k) {
            const std::string at = where + " conditions[" + std::to_string(k) + "]";
            const Json& cj = ObjectAt(conds, k, source, at);
            AnimatorCondition cond;
            cond.mode = ConditionMode(Require<std::string>(cj, "mode", source, at), source, at);
            cond.parameter = Require<std::string>(cj, "parameter", source, at);
            // The threshold isn't tied to the mode: a "greater" condition without one gets 0 and
            // no error.
            cond.threshold = Get<float>(cj, "threshold", 0.f, source, at);
            tr.conditions.push_back(std::move(cond));
        }
    }

    // Has to come last, as it judges the finished controller. Its problems are joined with "; "
    // into one exception, so a file with two mistakes shows both at once.
    const std::vector<std::string> problems = c->Validate();
    if (!problems.empty()) {
        std::string all;
        for (const std::string& p : problems)
            all += (all.empty() ? "" : "; ") + p;
        Fail(source, "controller", all);
    }
    return c;
}

// An unreadable file, or one whose text lacks "states", gives null without a log line; a broken
// controller gives null with one. The text search is just a cheap filter, and FromJson tests for
// the real top-level key.
void AnimatorController::RegisterLoader() {
    Resources::AddLoader<AnimatorController>([](std::string_view path) -> std::unique_ptr<Object> {
        std::string text, file;
        // A clip file in the same folder is not ours to complain about.
        if (!ReadAssetFile(path, text, file) || text.find("\"states\"") == std::string::npos)
            return nullptr;
        // Turns the exceptions thrown by Fail into a logged message and a null result, so they
        // don't pass out of the loader.
        try {
            return FromJson(text, file);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Animator controller not loaded: ") + e.what());
            return nullptr;
        }
    });
}

// Returns a complete clip or throws, as the controller's reader does. The wrap mode read here
// takes effect when the Animation component's own mode is Default.
std::unique_ptr<AnimationClip> AnimationClip::FromJson(std::string_view text,
                                                       std::string_view source) {
    const Json j = Parse(text, source);
    if (!j.contains("curves")) Fail(source, "file", "not an animation clip (no 'curves')");
    auto clip = std::make_unique<AnimationClip>();
    clip->wrapMode =
        ParseWrapMode(Get<std::string>(j, "wrapMode", "default", source, "file"), source, "file");
    const Json& curves = ArrayField(j, "curves", source, "file");
    for (size_t i = 0; i < curves.size(); ++i) {
        const std::string where = "curves[" + std::to_string(i) + "]";
        const Json& cj = ObjectAt(curves, i, source, where);
        const auto prop = Require<std::string>(cj, "property", source, where);
        // Left unset on purpose: each branch below either assigns it or ends in Fail, which
        // doesn't return.
        AnimatedProperty property;
        if (prop == "position")
            property = AnimatedProperty::LocalPosition;
        else if (prop == "euler")
            property = AnimatedProperty::LocalEulerAngles;
        else if (prop == "scale")
            property = AnimatedProperty::LocalScale;
        else
            Fail(source, where, "unknown property '" + prop + "'");
        std::vector<Keyframe3> keys;
        const Json& kj = ArrayField(cj, "keys", source, where);
        for (size_t k = 0; k < kj.size(); ++k) {
            const std::string at = where + " keys[" + std::to_string(k) + "]";
            const Json& key = ObjectAt(kj, k, source, at);
            // A key must have a time, but its value may be left out and then reads as zero.
            keys.push_back({Require<float>(key, "time", source, at),
                            GetVector(key, "value", Vector3(0.f), source, at)});
        }
        // Also catches a curve whose "keys" field is missing. Evaluate returns zero for a curve
        // without keys, so a scale curve let through here would shrink its target to nothing.
        if (keys.empty()) Fail(source, where, "a curve needs at least one key");
        // Keys may stand in any order in the file, because AddCurve sorts them by time. An empty
        // path makes the curve move the animated object itself.
        clip->AddCurve(Get<std::string>(cj, "path", "", source, where), property, std::move(keys));
    }
    return clip;
}

void AnimationClip::RegisterLoader() {
    Resources::AddLoader<AnimationClip>([](std::string_view path) -> std::unique_ptr<Object> {
        std::string text, file;
        // Files without "curves" in their text are passed over silently, which lets clips and
        // controllers share one folder without each loader reporting the other's files.
        if (!ReadAssetFile(path, text, file) || text.find("\"curves\"") == std::string::npos)
            return nullptr;
        try {
            return FromJson(text, file);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Animation clip not loaded: ") + e.what());
            return nullptr;
        }
    });
}

} // namespace engine
