/*
 * Holds the authored side of an animation graph: states with timed actions, transitions with
 * conditions, and typed parameters, put together in code through calls that can mostly be chained.
 * Items refer to each other by name and nothing is checked while adding, so they can be added in
 * any order. The lookups turn names into indices, with -1 for not found; Animator uses them when
 * it binds, and Validate uses the same ones to list broken references beforehand.
 */
#include "engine/anim/AnimatorController.h"

namespace engine {

namespace {
constexpr std::string_view kLayerPrefix = "Base Layer.";

// Lets callers write "Base Layer.Idle" for a state stored as "Idle". Only the query is stripped,
// so a state must be stored without the prefix to be found.
std::string_view ShortName(std::string_view name) {
    if (name.starts_with(kLayerPrefix)) name.remove_prefix(kLayerPrefix.size());
    return name;
}

const char* ParameterTypeName(AnimatorControllerParameterType t) {
    switch (t) {
    case AnimatorControllerParameterType::Float:
        return "float";
    case AnimatorControllerParameterType::Int:
        return "int";
    case AnimatorControllerParameterType::Bool:
        return "bool";
    case AnimatorControllerParameterType::Trigger:
        return "trigger";
    }
    return "?";
}

// Used by Validate alone; Animator does not check the fit when it binds. A trigger can only be
// tested for being set, and equality is kept to ints.
bool ModeFits(AnimatorConditionMode mode, AnimatorControllerParameterType type) {
    using M = AnimatorConditionMode;
    using T = AnimatorControllerParameterType;
    switch (mode) {
    case M::If:
        return type == T::Bool || type == T::Trigger;
    case M::IfNot:
        return type == T::Bool;
    case M::Greater:
    case M::Less:
        return type == T::Float || type == T::Int;
    case M::Equals:
    case M::NotEqual:
        return type == T::Int;
    }
    return false;
}
} // namespace

// ---- Transitions ----
AnimatorStateTransition& AnimatorStateTransition::If(std::string parameter) {
    // The condition calls append one condition each, and all must hold for the transition to fire.
    // Bool tests store a threshold of 0, which Animator does not read.
    conditions.push_back({AnimatorConditionMode::If, std::move(parameter), 0.f});
    return *this;
}
AnimatorStateTransition& AnimatorStateTransition::IfNot(std::string parameter) {
    conditions.push_back({AnimatorConditionMode::IfNot, std::move(parameter), 0.f});
    return *this;
}
AnimatorStateTransition& AnimatorStateTransition::Greater(std::string parameter, float t) {
    conditions.push_back({AnimatorConditionMode::Greater, std::move(parameter), t});
    return *this;
}
AnimatorStateTransition& AnimatorStateTransition::Less(std::string parameter, float t) {
    conditions.push_back({AnimatorConditionMode::Less, std::move(parameter), t});
    return *this;
}
// The int travels in the shared float threshold and is cast back when compared; a float holds
// whole numbers exactly up to 16777216.
AnimatorStateTransition& AnimatorStateTransition::Equals(std::string parameter, int value) {
    conditions.push_back({AnimatorConditionMode::Equals, std::move(parameter), float(value)});
    return *this;
}
AnimatorStateTransition& AnimatorStateTransition::NotEqual(std::string parameter, int value) {
    conditions.push_back({AnimatorConditionMode::NotEqual, std::move(parameter), float(value)});
    return *this;
}
// Counted in passes of the source state, so 0.75 is three quarters through. Animator ignores
// exitTime unless the flag is set.
AnimatorStateTransition& AnimatorStateTransition::ExitTime(float normalizedTime) {
    hasExitTime = true;
    exitTime = normalizedTime;
    return *this;
}
// 0 makes the transition a plain jump; above 0 the target plays at once while the source is still
// reported as current.
AnimatorStateTransition& AnimatorStateTransition::Duration(float seconds) {
    duration = seconds;
    return *this;
}

// ---- States ----
bool StateAction::isTween() const {
    // Defined by exclusion: a new action type counts as a tween, with a time span, unless it is
    // added here.
    return type != StateActionType::Activate && type != StateActionType::Deactivate &&
           type != StateActionType::Event;
}

namespace {
// Activate and Deactivate use it as well, with zero values. Actions are appended as they come;
// Animator sorts them by time when it binds.
AnimatorState& AddTween(AnimatorState& s, StateActionType type, float time, std::string path,
                        Vector3 from, Vector3 to, float duration) {
    StateAction a;
    a.type = type;
    a.time = time;
    a.path = std::move(path);
    a.from = from;
    a.to = to;
    a.duration = duration;
    s.actions.push_back(std::move(a));
    return s;
}
} // namespace

AnimatorState& AnimatorState::Activate(float time, std::string path) {
    return AddTween(*this, StateActionType::Activate, time, std::move(path), {}, {}, 0.f);
}
AnimatorState& AnimatorState::Deactivate(float time, std::string path) {
    return AddTween(*this, StateActionType::Deactivate, time, std::move(path), {}, {}, 0.f);
}
AnimatorState& AnimatorState::TweenLocalScale(float time, std::string path, Vector3 from,
                                              Vector3 to, float duration) {
    return AddTween(*this, StateActionType::LocalScale, time, std::move(path), from, to, duration);
}
AnimatorState& AnimatorState::TweenLocalPosition(float time, std::string path, Vector3 from,
                                                 Vector3 to, float duration) {
    return AddTween(*this, StateActionType::LocalPosition, time, std::move(path), from, to,
                    duration);
}
AnimatorState& AnimatorState::TweenLocalEulerAngles(float time, std::string path, Vector3 from,
                                                    Vector3 to, float duration) {
    return AddTween(*this, StateActionType::LocalEulerAngles, time, std::move(path), from, to,
                    duration);
}
AnimatorState& AnimatorState::TweenGraphicAlpha(float time, std::string path, float from, float to,
                                                float duration) {
    // The single number goes into x, where Animator reads alpha from.
    return AddTween(*this, StateActionType::GraphicAlpha, time, std::move(path), {from, 0.f, 0.f},
                    {to, 0.f, 0.f}, duration);
}
AnimatorState& AnimatorState::TweenCanvasGroupAlpha(float time, std::string path, float from,
                                                    float to, float duration) {
    return AddTween(*this, StateActionType::CanvasGroupAlpha, time, std::move(path),
                    {from, 0.f, 0.f}, {to, 0.f, 0.f}, duration);
}
// Leaves path unset: Animator hands events to the receivers on its own object, whatever the path.
AnimatorState& AnimatorState::FireEvent(float time, AnimationEvent event) {
    StateAction a;
    a.type = StateActionType::Event;
    a.time = time;
    a.event = std::move(event);
    actions.push_back(std::move(a));
    return *this;
}

// ---- Controller ----
AnimatorState& AnimatorController::AddState(std::string name, float length, bool loop) {
    // Duplicate names are accepted here; FindState then returns the first, and Validate reports
    // them. The first state added is also the default while defaultState is empty.
    AnimatorState& s = states.emplace_back();
    s.name = std::move(name);
    s.length = length;
    s.loop = loop;
    return s;
}

// Keeps only the names, so the states may be added afterwards. `from` may be kAnyState, which
// Animator does not look up as a state.
AnimatorStateTransition& AnimatorController::AddTransition(std::string from, std::string to) {
    AnimatorStateTransition& t = transitions.emplace_back();
    t.from = std::move(from);
    t.to = std::move(to);
    return t;
}

// Each parameter call sets just the default that belongs to its type; Animator copies all three
// fields and reads the one it needs. A trigger takes no default.
void AnimatorController::AddBool(std::string name, bool defaultValue) {
    AnimatorControllerParameter p;
    p.name = std::move(name);
    p.type = AnimatorControllerParameterType::Bool;
    p.defaultBool = defaultValue;
    parameters.push_back(std::move(p));
}
void AnimatorController::AddFloat(std::string name, float defaultValue) {
    AnimatorControllerParameter p;
    p.name = std::move(name);
    p.type = AnimatorControllerParameterType::Float;
    p.defaultFloat = defaultValue;
    parameters.push_back(std::move(p));
}
void AnimatorController::AddInteger(std::string name, int defaultValue) {
    AnimatorControllerParameter p;
    p.name = std::move(name);
    p.type = AnimatorControllerParameterType::Int;
    p.defaultInt = defaultValue;
    parameters.push_back(std::move(p));
}
void AnimatorController::AddTrigger(std::string name) {
    AnimatorControllerParameter p;
    p.name = std::move(name);
    p.type = AnimatorControllerParameterType::Trigger;
    parameters.push_back(std::move(p));
}

int AnimatorController::FindState(std::string_view name) const {
    name = ShortName(name);
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return int(i);
    return -1;
}

// Matches the exact name, with no prefix stripped; among equal names the first wins.
int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return int(i);
    return -1;
}

int AnimatorController::defaultStateIndex() const {
    if (states.empty()) return -1;
    if (defaultState.empty()) return 0;
    // A defaultState that names no state gives -1, not the first state, and Animator then enters
    // nothing by itself.
    return FindState(defaultState);
}

// Collects problems instead of stopping at the first; an empty list means these checks found
// nothing.
std::vector<std::string> AnimatorController::Validate() const {
    std::vector<std::string> problems;
    for (size_t i = 0; i < states.size(); ++i) {
        const AnimatorState& s = states[i];
        if (s.name.empty()) problems.push_back("state " + std::to_string(i) + " has no name");
        // Written as a negation so that NaN is reported too.
        if (!(s.length > 0.f)) problems.push_back("state '" + s.name + "' needs a length > 0");
        // Compares with earlier states only, so a pair is reported once; three equal names give
        // three messages, one for each pair.
        for (size_t j = 0; j < i; ++j)
            if (states[j].name == s.name) problems.push_back("state '" + s.name + "' twice");
        for (const StateAction& a : s.actions)
            if (a.isTween() && a.duration < 0.f)
                problems.push_back("state '" + s.name + "' has a tween with negative duration");
    }
    if (!defaultState.empty() && FindState(defaultState) < 0)
        problems.push_back("default state '" + defaultState + "' does not exist");
    for (const AnimatorStateTransition& t : transitions) {
        const std::string label = "transition '" + t.from + "' -> '" + t.to + "'";
        if (t.from != kAnyState && FindState(t.from) < 0)
            problems.push_back(label + ": unknown source state");
        if (FindState(t.to) < 0) problems.push_back(label + ": unknown target state");
        for (const AnimatorCondition& c : t.conditions) {
            // The fit is tested only for a known parameter, since its index is needed to read the
            // type.
            const int p = FindParameter(c.parameter);
            if (p < 0)
                problems.push_back(label + ": unknown parameter '" + c.parameter + "'");
            else if (!ModeFits(c.mode, parameters[size_t(p)].type))
                problems.push_back(label + ": condition does not fit " +
                                   ParameterTypeName(parameters[size_t(p)].type) + " parameter '" +
                                   c.parameter + "'");
        }
    }
    return problems;
}

} // namespace engine
