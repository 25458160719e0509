#pragma once
// AnimatorController: the asset an Animator runs. One layer of states, the parameters that drive
// it and the transitions between states.
//
//   state        a name, a length in seconds, a loop flag, a speed, and timed actions on the
//                animated object's tree: switch a child on or off, tween a child's local scale,
//                position or Euler angles, tween a graphic's or canvas group's alpha, fire an
//                animation event
//   parameter    bool, float, int or trigger, with a default
//   transition   from a state (or "Any State") to a state when all conditions hold (and, with an
//                exit time, once the source state has played that far); a duration > 0 keeps the
//                animator "in transition" while the target already plays
//
// Built from code (content builders, tests) or read from JSON, see FromJson; RegisterLoader makes
// Resources::Load<AnimatorController>("UIController") read <contentRoot>/anim/UIController.json
// ("anim/UIController" names the same file). Finish building before an Animator first runs the
// controller, or call Animator::Rebind afterwards.
//
// Sections: parameters · conditions and transitions · actions and states · the controller.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "engine/anim/AnimationEvent.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

// ---- Parameters ----
enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.f;
    int defaultInt = 0;
    bool defaultBool = false; // also the initial state of a trigger
};

// ---- Conditions and transitions ----
// If / IfNot test a bool (If also tests a trigger); Greater / Less a float or int against the
// threshold; Equals / NotEqual an int.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.f;
};

struct AnimatorStateTransition {
    std::string from; // a state name, or AnimatorController::kAnyState
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.f;             // normalised time of the source state
    float duration = 0.f;             // seconds in transition; 0 switches at once
    bool canTransitionToSelf = false; // Any State transitions only

    // Builders, for chaining.
    AnimatorStateTransition& If(std::string parameter);
    AnimatorStateTransition& IfNot(std::string parameter);
    AnimatorStateTransition& Greater(std::string parameter, float threshold);
    AnimatorStateTransition& Less(std::string parameter, float threshold);
    AnimatorStateTransition& Equals(std::string parameter, int value);
    AnimatorStateTransition& NotEqual(std::string parameter, int value);
    AnimatorStateTransition& ExitTime(float normalizedTime);
    AnimatorStateTransition& Duration(float seconds);
};

// ---- Actions and states ----
enum class StateActionType {
    Activate,         // path's object SetActive(true)
    Deactivate,       // path's object SetActive(false)
    LocalScale,       // tween from -> to
    LocalPosition,    // tween from -> to
    LocalEulerAngles, // tween from -> to, component-wise
    GraphicAlpha,     // tween the alpha of the path's Graphic colour, from.x -> to.x
    CanvasGroupAlpha, // tween the path's CanvasGroup alpha, from.x -> to.x
    Event,            // offer `event` to the receivers on the animator's object
};

struct StateAction {
    StateActionType type = StateActionType::Activate;
    float time = 0.f; // seconds into the state
    std::string path; // below the animator's object ("" = the object itself)
    Vector3 from{0.f}, to{0.f};
    float duration = 0.f; // tweens; 0 jumps to `to` at `time`
    AnimationEvent event;

    bool isTween() const;
};

struct AnimatorState {
    std::string name;
    std::string tag;
    float length = 1.f; // seconds of one pass
    bool loop = false;
    float speed = 1.f;
    std::vector<StateAction> actions;

    // Builders, for chaining.
    AnimatorState& Activate(float time, std::string path);
    AnimatorState& Deactivate(float time, std::string path);
    AnimatorState& TweenLocalScale(float time, std::string path, Vector3 from, Vector3 to,
                                   float duration);
    AnimatorState& TweenLocalPosition(float time, std::string path, Vector3 from, Vector3 to,
                                      float duration);
    AnimatorState& TweenLocalEulerAngles(float time, std::string path, Vector3 from, Vector3 to,
                                         float duration);
    AnimatorState& TweenGraphicAlpha(float time, std::string path, float from, float to,
                                     float duration);
    AnimatorState& TweenCanvasGroupAlpha(float time, std::string path, float from, float to,
                                         float duration);
    AnimatorState& FireEvent(float time, AnimationEvent event);
};

// ---- The controller ----
class AnimatorController : public Object {
public:
    static constexpr std::string_view kAnyState = "Any State";

    std::vector<AnimatorControllerParameter> parameters;
    std::deque<AnimatorState> states; // references stay valid while states are added
    std::deque<AnimatorStateTransition> transitions;
    std::string defaultState; // empty: the first state

    // ---- Building from code ----
    AnimatorState& AddState(std::string name, float length, bool loop = false);
    AnimatorStateTransition& AddTransition(std::string from, std::string to);
    void AddBool(std::string name, bool defaultValue = false);
    void AddFloat(std::string name, float defaultValue = 0.f);
    void AddInteger(std::string name, int defaultValue = 0);
    void AddTrigger(std::string name);

    // ---- Lookup ----
    // Index of the state called `name` ("Base Layer.name" also matches), or -1.
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    int defaultStateIndex() const; // -1 when there are no states
    // Problems that would make the controller misbehave (unknown states or parameters, lengths
    // that are not positive, conditions that do not fit the parameter's type); empty when sound.
    std::vector<std::string> Validate() const;

    // ---- Files ----
    // Reads the JSON form; throws std::runtime_error naming `source` and the faulty item.
    //   { "defaultState": "Idle",
    //     "parameters": [ {"name": "IsOpen", "type": "bool", "default": false}, ... ],
    //     "states": [ {"name": "Open", "length": 0.5, "loop": false, "speed": 1, "tag": "",
    //                  "actions": [ {"type": "activate", "time": 0, "path": "Panel"},
    //                               {"type": "scale", "time": 0, "path": "Panel",
    //                                "from": [0,0,0], "to": [1,1,1], "duration": 0.3},
    //                               {"type": "event", "time": 0.5, "function": "Opened",
    //                                "string": "", "float": 0, "int": 0}, ... ] }, ... ],
    //     "transitions": [ {"from": "Any State", "to": "Open", "hasExitTime": false,
    //                       "exitTime": 1, "duration": 0, "canTransitionToSelf": false,
    //                       "conditions": [ {"mode": "if", "parameter": "Open"} ] }, ... ] }
    // Action types: activate, deactivate, scale, position, euler, graphicAlpha,
    // canvasGroupAlpha (alphas as numbers), event. Condition modes: if, ifNot, greater, less,
    // equals, notEqual. Parameter types: float, int, bool, trigger.
    static std::unique_ptr<AnimatorController> FromJson(std::string_view json,
                                                        std::string_view source);
    // Registers the file loader with the current engine's Resources.
    static void RegisterLoader();
};

} // namespace engine
