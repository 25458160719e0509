#pragma once
// Animator: runs an AnimatorController on its object. Game code sets parameters (SetBool,
// SetFloat, SetInteger, SetTrigger), jumps to states (Play) and reads which state plays
// (GetCurrentAnimatorStateInfo, IsInTransition); tests read the same.
//
// Time. Every frame (in Update) the current state advances by the frame time x `speed` x the
// state's speed: scaled game time by default, or real time with updateMode = UnscaledTime, which
// is what menus animated while the game is slowed to a near stop need. speed 0 freezes the
// animator. AnimatePhysics runs like Normal (once a frame, scaled time).
//
// States. A state's timed actions apply as its time passes them; a looping state wraps and plays
// its actions again each pass; a non-looping state holds at its end while its normalised time
// keeps growing past 1. A tween writes its property from its start time until it completes and
// then leaves it alone, so code may change the property afterwards.
//
// Transitions are checked after the state advanced: Any State transitions first, then those of
// the current state, in the controller's order; the first whose conditions all hold (and whose
// exit time has come) fires, and consumes the triggers it tested. Nothing else fires while a
// transition with a duration is under way. A trigger nobody consumes stays set until ResetTrigger.
//
// Play jumps at once: the state's actions up to the given time apply immediately (for an
// animator that is not active yet, when it wakes). The state reached is kept when the animator
// is disabled; the default state is entered when the animator first runs without one.
//
// Missing parameters or states are reported once per name as a warning, and the call does nothing.
//
// Sections: settings · parameters · states · driving.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "engine/anim/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;

enum class AnimatorUpdateMode { Normal, AnimatePhysics, UnscaledTime };

struct AnimatorStateInfo {
    std::string name; // empty when nothing plays
    std::string tag;
    float normalizedTime = 0.f; // integer part: completed passes
    float length = 0.f;         // seconds of one pass at the state's speed
    float speed = 1.f;
    bool loop = false;

    bool IsName(std::string_view stateName) const; // "Name" or "Base Layer.Name"
    bool IsTag(std::string_view t) const { return tag == t; }
};

class Animator : public Behaviour {
public:
    // Play's default: restart a state only if it is not already playing.
    static constexpr float kKeepTime = -kInfinity;

    // ---- Settings ----
    Ref<AnimatorController> runtimeAnimatorController;
    float speed = 1.f;
    bool applyRootMotion = false; // kept for game code; states move no root
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    void Reflect(Visitor& v) override;

    // ---- Parameters ----
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const; // also reads a trigger
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // ---- States (layer 0 is the only layer; -1 means it too) ----
    // Jumps to the state at `normalizedTime` (0 = its start). With kKeepTime a state that is
    // already playing keeps playing; any other state starts from 0.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
    // Starts a transition of `seconds` to the state (a jump when seconds <= 0).
    void CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer = -1);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const; // the target while in transition
    bool IsInTransition(int layer) const;
    bool HasState(int layer, std::string_view stateName) const;
    int layerCount() const { return 1; }

    // ---- Driving ----
    // Re-reads the controller: parameters back to their defaults, no current state (the default
    // state is entered on the next run). Needed after changing a controller already in use.
    void Rebind();
    // Advances by `deltaTime` seconds (before `speed`), as Update does with the frame time.
    void Advance(float deltaTime);

protected:
    void OnEnable() override;
    void Update() override;

private:
    struct Param {
        AnimatorControllerParameterType type;
        float f = 0.f;
        int i = 0;
        bool b = false;
    };
    struct Condition {
        AnimatorConditionMode mode;
        int param;
        float threshold;
    };
    struct Transition {
        int from, to; // from -1: Any State
        uint32_t condBegin, condEnd;
        const AnimatorStateTransition* source;
    };
    struct StateRun {
        uint32_t actionBegin = 0, actionEnd = 0; // into actionOrder_
    };

    AnimatorController* Bound(); // binds on first use or after a controller change
    AnimatorController* Bound() const { return const_cast<Animator*>(this)->Bound(); }
    void Bind(AnimatorController* controller);
    Param* FindParam(std::string_view name, AnimatorControllerParameterType type, bool write,
                     const char* what) const;
    bool LayerOk(int layer, const char* what) const;
    // The state `stateName` of the bound controller for `what` (Play, CrossFadeInFixedTime) on
    // `layer`; -1, with a warning, when the layer, the controller or the state is missing.
    int StateToEnter(std::string_view stateName, int layer, const char* what);
    void Enter(int state, float seconds);
    void StartTransition(int to, float duration);
    bool TryTransitions(float prevTime, float nowTime);
    bool ConditionsHold(const Transition& t) const;
    bool ExitTimeReached(const Transition& t, float prevTime, float nowTime) const;
    void Sample(int state, float prevTime, float nowTime);
    void SampleSpan(int state, float a, float b, bool inclusive);
    void Apply(const StateAction& action, uint32_t slot, float localTime, const AnimatorState& s);
    void DispatchEvent(const AnimationEvent& e, const AnimatorState& s);
    GameObject* Target(const StateAction& action, uint32_t slot);
    AnimatorStateInfo InfoOf(int state, float seconds) const;
    void WarnOnce(const std::string& key, const std::string& message) const;

    // Binding (a cache of the controller, rebuilt when the controller changes).
    Ref<AnimatorController> bound_;
    bool isBound_ = false;
    std::vector<Param> params_;
    std::vector<Condition> conditions_;
    std::vector<Transition> transitions_;
    std::vector<StateRun> stateRuns_;
    std::vector<uint32_t> actionOrder_;    // action indices of each state, sorted by time
    std::vector<Ref<GameObject>> targets_; // per entry of actionOrder_
    mutable std::vector<std::string> warned_;

    // Playback.
    int current_ = -1;
    float time_ = 0.f; // seconds into the current state
    int next_ = -1;    // transition target
    float nextTime_ = 0.f;
    float transitionDuration_ = 0.f, transitionElapsed_ = 0.f;
    bool pendingSample_ = false; // jumped while not running: apply the pose when it runs
    uint32_t serial_ = 0;        // moves on with every jump, so a running sample can stop
};

} // namespace engine
