/*
 * Plays the states of an AnimatorController on one object. Bind resolves names once into index
 * tables, and other calls go through Bound, so a swapped controller resets playback before those
 * tables are read. Each frame Update calls Advance, which moves the clock, hands the elapsed span
 * through Sample and SampleSpan to Apply, then looks for a transition to fire. Actions can run
 * game code that calls back into Play or Rebind, so serial_ is raised by each jump or bind and
 * compared after actions ran; on a mismatch the caller stops.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/Visitor.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {
constexpr std::string_view kBaseLayerPrefix = "Base Layer.";
using PT = AnimatorControllerParameterType;

const char* TypeWord(PT t) {
    switch (t) {
    case PT::Float:
        return "float";
    case PT::Int:
        return "int";
    case PT::Bool:
        return "bool";
    case PT::Trigger:
        return "trigger";
    }
    return "?";
}
} // namespace

// An empty name means nothing plays, and that must not match a query of "" or of the bare prefix,
// which is empty once stripped.
bool AnimatorStateInfo::IsName(std::string_view stateName) const {
    if (name.empty()) return false;
    if (stateName.starts_with(kBaseLayerPrefix)) stateName.remove_prefix(kBaseLayerPrefix.size());
    return stateName == name;
}

// ---- Binding ----

AnimatorController* Animator::Bound() {
    AnimatorController* c = runtimeAnimatorController.get();
    // Compares identity, not content: a controller edited in place looks unchanged here and needs
    // Rebind.
    if (!isBound_ || c != bound_.get()) Bind(c);
    return c;
}

void Animator::Rebind() {
    Bind(runtimeAnimatorController.get());
}

// Drops playback and parameter values and rebuilds the tables. warned_ is kept, so a rebind does
// not repeat old warnings. With a null controller the tables stay empty and current_ stays -1.
void Animator::Bind(AnimatorController* c) {
    isBound_ = true;
    bound_ = c;
    params_.clear();
    conditions_.clear();
    transitions_.clear();
    stateRuns_.clear();
    actionOrder_.clear();
    targets_.clear();
    current_ = next_ = -1;
    time_ = nextTime_ = 0.f;
    pendingSample_ = false;
    // Stops a SampleSpan further up the call stack, whose slot numbers refer to the tables just
    // cleared.
    ++serial_;
    if (!c) return;

    // Same order as c->parameters, so an index from FindParameter serves both lists; conditions
    // store that index.
    for (const AnimatorControllerParameter& p : c->parameters)
        params_.push_back({p.type, p.defaultFloat, p.defaultInt, p.defaultBool});

    // Each state owns the slots [actionBegin, actionEnd) of one shared list. The sort is stable,
    // so actions of equal time keep the order they were added in: times 0.5, 0, 0.5 give the order
    // 1, 0, 2.
    for (const AnimatorState& s : c->states) {
        StateRun run;
        run.actionBegin = uint32_t(actionOrder_.size());
        std::vector<uint32_t> order(s.actions.size());
        std::iota(order.begin(), order.end(), 0u);
        std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
            return s.actions[a].time < s.actions[b].time;
        });
        actionOrder_.insert(actionOrder_.end(), order.begin(), order.end());
        run.actionEnd = uint32_t(actionOrder_.size());
        stateRuns_.push_back(run);
    }
    targets_.resize(actionOrder_.size());

    // Any State transitions first, then the others, each group in the controller's order.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorStateTransition& t : c->transitions) {
            const bool any = t.from == AnimatorController::kAnyState;
            if (any != (pass == 0)) continue;
            const int from = any ? -1 : c->FindState(t.from);
            const int to = c->FindState(t.to);
            if ((!any && from < 0) || to < 0) {
                WarnOnce("transition:" + t.from + ">" + t.to,
                         "transition '" + t.from + "' -> '" + t.to +
                             "' names a state that does not exist; it is ignored");
                continue;
            }
            Transition rt{from, to, uint32_t(conditions_.size()), 0, &t};
            bool ok = true;
            for (const AnimatorCondition& cond : t.conditions) {
                const int p = c->FindParameter(cond.parameter);
                if (p < 0) {
                    WarnOnce("transition-param:" + cond.parameter,
                             "transition '" + t.from + "' -> '" + t.to + "' tests parameter '" +
                                 cond.parameter + "', which does not exist; it is ignored");
                    ok = false;
                    break;
                }
                conditions_.push_back({cond.mode, p, cond.threshold});
            }
            // A transition with one unknown parameter is dropped whole: without that condition it
            // could fire too early. The resize removes the conditions it had already added.
            if (!ok) {
                conditions_.resize(rt.condBegin);
                continue;
            }
            rt.condEnd = uint32_t(conditions_.size());
            transitions_.push_back(rt);
        }
    }
}

// The key, not the text, decides what counts as a repeat, so a missing parameter read by GetBool
// and later written by SetBool is reported once.
void Animator::WarnOnce(const std::string& key, const std::string& message) const {
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    std::string where = hasGameObject() ? gameObject().transform().GetPath() : std::string("?");
    Debug::LogWarning("Animator on '" + where + "': " + message);
}

// ---- Parameters ----

Animator::Param* Animator::FindParam(std::string_view name, PT type, bool write,
                                     const char* what) const {
    // Binds first, so parameters can be set before the first Update.
    AnimatorController* c = Bound();
    if (!c) {
        WarnOnce("no-controller", "has no controller; parameters and states are ignored");
        return nullptr;
    }
    const int i = c->FindParameter(name);
    if (i < 0) {
        WarnOnce(std::string("param:") + std::string(name),
                 "parameter '" + std::string(name) + "' does not exist");
        return nullptr;
    }
    Param& p = const_cast<Param&>(params_[size_t(i)]);
    // Types must match exactly, except that GetBool may read a trigger; SetBool on a trigger is
    // refused.
    const bool fits = p.type == type || (!write && type == PT::Bool && p.type == PT::Trigger);
    if (!fits) {
        WarnOnce(std::string("type:") + std::string(name), std::string(what) + " on " +
                                                               TypeWord(p.type) + " parameter '" +
                                                               std::string(name) + "'");
        return nullptr;
    }
    return &p;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Param* p = FindParam(name, PT::Bool, true, "SetBool")) p->b = value;
}
bool Animator::GetBool(std::string_view name) const {
    const Param* p = FindParam(name, PT::Bool, false, "GetBool");
    return p && p->b;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (Param* p = FindParam(name, PT::Float, true, "SetFloat")) p->f = value;
}
float Animator::GetFloat(std::string_view name) const {
    const Param* p = FindParam(name, PT::Float, false, "GetFloat");
    return p ? p->f : 0.f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (Param* p = FindParam(name, PT::Int, true, "SetInteger")) p->i = value;
}
int Animator::GetInteger(std::string_view name) const {
    const Param* p = FindParam(name, PT::Int, false, "GetInteger");
    return p ? p->i : 0;
}
// A trigger is kept in the bool field, where an If condition reads it; TryTransitions clears it
// when a transition that tested it fires.
void Animator::SetTrigger(std::string_view name) {
    if (Param* p = FindParam(name, PT::Trigger, true, "SetTrigger")) p->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Param* p = FindParam(name, PT::Trigger, true, "ResetTrigger")) p->b = false;
}

// ---- States ----

bool Animator::LayerOk(int layer, const char* what) const {
    if (layer == -1 || layer == 0) return true;
    WarnOnce("layer:" + std::to_string(layer),
             std::string(what) + ": layer " + std::to_string(layer) + " does not exist");
    return false;
}

int Animator::StateToEnter(std::string_view stateName, int layer, const char* what) {
    AnimatorController* c = Bound();
    if (!LayerOk(layer, what)) return -1;
    if (!c) {
        WarnOnce("no-controller", "has no controller; parameters and states are ignored");
        return -1;
    }
    const int s = c->FindState(stateName);
    if (s < 0)
        WarnOnce("state:" + std::string(stateName),
                 std::string(what) + ": state '" + std::string(stateName) + "' does not exist");
    return s;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    const int s = StateToEnter(stateName, layer, "Play");
    if (s < 0) return;
    // kKeepTime is minus infinity, a marker and not a time. A playing state is left alone only
    // outside a transition; during one, Play on the source state restarts it and cancels the
    // transition.
    if (normalizedTime == kKeepTime) {
        if (s == current_ && next_ < 0) return;
        normalizedTime = 0.f;
    }
    Enter(s, normalizedTime * bound_.get()->states[size_t(s)].length);
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer) {
    const int s = StateToEnter(stateName, layer, "CrossFadeInFixedTime");
    if (s < 0) return;
    // With no current state there is nothing to leave, so this becomes a jump too. A crossfade
    // started during a transition replaces the target and keeps the source.
    if (seconds <= 0.f || current_ < 0)
        Enter(s, 0.f);
    else
        StartTransition(s, seconds);
}

// `seconds` already includes the state's speed, so it is divided by the raw length, while the
// reported length is divided by the speed. Length 2 at speed 2, half a second after the start with
// animator speed 1: state time 1, normalizedTime 0.5, length 1. A state without length reports 1,
// that is, finished.
AnimatorStateInfo Animator::InfoOf(int state, float seconds) const {
    AnimatorStateInfo info;
    const AnimatorController* c = bound_.get();
    if (!c || state < 0 || size_t(state) >= c->states.size()) return info;
    const AnimatorState& s = c->states[size_t(state)];
    info.name = s.name;
    info.tag = s.tag;
    info.normalizedTime = s.length > 0.f ? seconds / s.length : 1.f;
    info.length = s.speed != 0.f ? s.length / std::abs(s.speed) : s.length;
    info.speed = s.speed;
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (!LayerOk(layer, "GetCurrentAnimatorStateInfo")) return {};
    // Binding may reset current_, so it must come before current_ is read.
    Bound();
    return InfoOf(current_, time_);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (!LayerOk(layer, "GetNextAnimatorStateInfo")) return {};
    Bound();
    return InfoOf(next_, nextTime_);
}

bool Animator::IsInTransition(int layer) const {
    if (!LayerOk(layer, "IsInTransition")) return false;
    Bound();
    return next_ >= 0;
}

bool Animator::HasState(int layer, std::string_view stateName) const {
    const AnimatorController* c = Bound();
    return (layer == 0 || layer == -1) && c && c->FindState(stateName) >= 0;
}

// ---- Driving ----

void Animator::OnEnable() {
    AnimatorController* c = Bound();
    if (!c) return;
    if (current_ < 0) {
        if (const int d = c->defaultStateIndex(); d >= 0) Enter(d, 0.f);
    } else if (pendingSample_) {
        // Cleared before sampling, because an action may deactivate the object and call Play,
        // which sets the flag again; clearing it afterwards would lose that.
        pendingSample_ = false;
        SampleSpan(current_, 0.f, time_, true);
    }
}

void Animator::Update() {
    Advance(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime()
                                                           : Time::deltaTime());
}

// Replaces the playback, cancelling any transition, and applies everything from the start to
// `seconds`, events included: entering at 1 fires an event at 0.4 and leaves a tween from 0.5 to
// 1.5 halfway. While the animator is inactive only the position is stored.
void Animator::Enter(int state, float seconds) {
    ++serial_;
    current_ = state;
    time_ = seconds;
    next_ = -1;
    transitionElapsed_ = transitionDuration_ = 0.f;
    if (!isActiveAndEnabled()) {
        pendingSample_ = true;
        return;
    }
    pendingSample_ = false;
    SampleSpan(state, 0.f, seconds, true);
}

// current_ stays the source until Advance ends the transition. The span from 0 to 0 applies the
// target's actions at time 0 here, as the spans that follow leave out their start point.
void Animator::StartTransition(int to, float duration) {
    ++serial_;
    next_ = to;
    nextTime_ = 0.f;
    transitionDuration_ = duration;
    transitionElapsed_ = 0.f;
    SampleSpan(to, 0.f, 0.f, true);
}

void Animator::Advance(float deltaTime) {
    AnimatorController* c = Bound();
    if (!c || c->states.empty()) return;
    if (current_ < 0) {
        const int d = c->defaultStateIndex();
        if (d < 0) return;
        Enter(d, 0.f);
    } else if (pendingSample_) {
        pendingSample_ = false;
        SampleSpan(current_, 0.f, time_, true);
    }
    // Taken after the entry above, whose own jump would otherwise count as an interruption.
    const uint32_t serial = serial_;
    const float d = deltaTime * speed;
    if (d == 0.f) return;

    if (next_ >= 0) {
        // The source keeps time but no longer acts; the target plays.
        time_ += d * c->states[size_t(current_)].speed;
        const float prev = nextTime_;
        nextTime_ += d * c->states[size_t(next_)].speed;
        Sample(next_, prev, nextTime_);
        // An action may have jumped elsewhere; the fields then describe the new playback and must
        // not be finished as the old transition.
        if (serial_ != serial || next_ < 0) return;
        // Counted in animator time, not at either state's speed, and by magnitude, so it also ends
        // under a negative speed. A duration of 0.5 at animator speed 2 takes 0.25 seconds.
        transitionElapsed_ += std::abs(d);
        if (transitionElapsed_ >= transitionDuration_) {
            // The target goes on from the time it has reached, without Enter, so its actions are
            // not applied twice.
            current_ = next_;
            time_ = nextTime_;
            next_ = -1;
        }
        return;
    }

    const float prev = time_;
    time_ += d * c->states[size_t(current_)].speed;
    Sample(current_, prev, time_);
    if (serial_ != serial) return;
    TryTransitions(prev, time_);
}

// All conditions must hold; a transition without any passes, so it waits only for its exit time,
// if it has one.
bool Animator::ConditionsHold(const Transition& t) const {
    for (uint32_t i = t.condBegin; i < t.condEnd; ++i) {
        const Condition& c = conditions_[i];
        const Param& p = params_[size_t(c.param)];
        const float value = p.type == PT::Float ? p.f : float(p.i);
        bool ok = false;
        switch (c.mode) {
        case AnimatorConditionMode::If:
            ok = p.b;
            break;
        case AnimatorConditionMode::IfNot:
            ok = !p.b;
            break;
        case AnimatorConditionMode::Greater:
            ok = value > c.threshold;
            break;
        case AnimatorConditionMode::Less:
            ok = value < c.threshold;
            break;
        case AnimatorConditionMode::Equals:
            ok = p.i == int(c.threshold);
            break;
        case AnimatorConditionMode::NotEqual:
            ok = p.i != int(c.threshold);
            break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::ExitTimeReached(const Transition& t, float prevTime, float nowTime) const {
    if (!t.source->hasExitTime) return true;
    const AnimatorState& s = bound_->states[size_t(current_)];
    if (!(s.length > 0.f)) return true; // an empty state is over at once
    const float prevN = prevTime / s.length, nowN = nowTime / s.length;
    const float e = t.source->exitTime;
    // Here the time only has to be past the exit point, so the transition can still fire later,
    // when its conditions come true.
    if (!s.loop || e >= 1.f) return nowN >= e;
    // Looping state, exit time within a pass: once per pass, when that point is crossed.
    const float k = std::floor(nowN - e);
    return k + e > prevN && k + e <= nowN;
}

bool Animator::TryTransitions(float prevTime, float nowTime) {
    for (const Transition& t : transitions_) {
        if (t.from >= 0 && t.from != current_) continue;
        // Otherwise an Any State condition that stays true would restart the state again and
        // again.
        if (t.from < 0 && t.to == current_ && !t.source->canTransitionToSelf) continue;
        if (!ConditionsHold(t) || !ExitTimeReached(t, prevTime, nowTime)) continue;
        // The triggers this transition tested are used up.
        for (uint32_t i = t.condBegin; i < t.condEnd; ++i) {
            // Cleared before the new state is entered: its first actions may set the same trigger
            // again, and that must survive.
            Param& p = params_[size_t(conditions_[i].param)];
            if (p.type == PT::Trigger) p.b = false;
        }
        if (t.source->duration > 0.f)
            StartTransition(t.to, t.source->duration);
        else
            Enter(t.to, 0.f);
        // The loop must not go on, as the actions just run may have rebuilt transitions_.
        return true;
    }
    return false;
}

void Animator::Sample(int state, float prevTime, float nowTime) {
    const AnimatorState& s = bound_->states[size_t(state)];
    const float len = s.length;
    if (nowTime <= prevTime || !(len > 0.f)) return; // actions only play forwards
    if (!s.loop) {
        // Clamped to the end: at length 1, 0.9 to 1.2 becomes 0.9 to 1 and later calls give an
        // empty span, so actions at the end apply once. A tween has to finish within the length to
        // reach its last value by playing.
        const float a = std::min(prevTime, len), b = std::min(nowTime, len);
        if (b > a) SampleSpan(state, a, b, false);
        return;
    }
    // Pass numbers. Length 2, time 1.9 to 2.1: passes 0 and 1, so the span 1.9 to 2 is followed by
    // 0 to 0.1, inclusive so that actions at time 0 play again.
    const float c0 = std::floor(prevTime / len), c1 = std::floor(nowTime / len);
    if (c0 == c1) {
        SampleSpan(state, prevTime - c0 * len, nowTime - c0 * len, false);
        return;
    }
    // Finish this pass, then start the pass the time ends in (passes skipped whole in one
    // frame are not replayed).
    const uint32_t serial = serial_;
    SampleSpan(state, prevTime - c0 * len, len, false);
    if (serial_ != serial) return;
    SampleSpan(state, 0.f, nowTime - c1 * len, true);
}

// Applies the actions that touch the span, leaving out its start unless `inclusive`, so adjoining
// spans hit a point action once: an event at 1 fires in 0.9 to 1 but not in 1 to 1.1. A tween from
// 1 to 1.5 is hit by 1.4 to 1.6 and, being clamped, ends on its last value; the next span misses
// it.
void Animator::SampleSpan(int state, float a, float b, bool inclusive) {
    AnimatorController* c = bound_.get();
    if (!c) return;
    const AnimatorState& s = c->states[size_t(state)];
    const StateRun& run = stateRuns_[size_t(state)];
    const uint32_t serial = serial_;
    for (uint32_t slot = run.actionBegin; slot < run.actionEnd; ++slot) {
        const StateAction& act = s.actions[actionOrder_[slot]];
        if (act.time > b) break; // sorted by time: nothing later has started
        const float end = act.isTween() ? act.time + std::max(0.f, act.duration) : act.time;
        const bool hits = inclusive ? (a <= end) : (a < end);
        // Skips rather than stops: the list is sorted by start, so a later action may still be
        // running although this one has ended.
        if (!hits) continue;
        Apply(act, slot, b, s);
        // An action (an event, a deactivation) may have replaced the state or the controller.
        if (serial_ != serial || bound_.get() != c) return;
    }
}

// Only a found object is cached: a missing child is looked up again on each use, so one added
// later is found.
GameObject* Animator::Target(const StateAction& action, uint32_t slot) {
    if (GameObject* go = targets_[slot].get()) return go;
    GameObject* go = nullptr;
    if (action.path.empty()) {
        go = &gameObject();
    } else if (Transform* t = transform().Find(action.path)) {
        go = &t->gameObject();
    }
    targets_[slot] = go;
    return go;
}

void Animator::Apply(const StateAction& act, uint32_t slot, float localTime,
                     const AnimatorState& s) {
    if (act.type == StateActionType::Event) {
        DispatchEvent(act.event, s);
        return;
    }
    GameObject* go = Target(act, slot);
    if (!go) return; // a binding to a missing child is silently skipped
    const float t = act.duration > 0.f ? Clamp01((localTime - act.time) / act.duration) : 1.f;
    // Euler angles are interpolated per component too: 350 to 10 passes through 180, not through
    // 0. Alpha tweens use x alone.
    const Vector3 v = LerpUnclamped(act.from, act.to, t);
    switch (act.type) {
    case StateActionType::Activate:
        go->SetActive(true);
        break;
    case StateActionType::Deactivate:
        go->SetActive(false);
        break;
    case StateActionType::LocalScale:
        go->transform().SetLocalScale(v);
        break;
    case StateActionType::LocalPosition:
        go->transform().SetLocalPosition(v);
        break;
    case StateActionType::LocalEulerAngles:
        go->transform().SetLocalEulerAngles(v);
        break;
    case StateActionType::GraphicAlpha:
        if (Graphic* g = go->GetComponent<Graphic>()) g->color.a = v.x;
        break;
    case StateActionType::CanvasGroupAlpha:
        if (CanvasGroup* g = go->GetComponent<CanvasGroup>()) g->alpha = v.x;
        break;
    case StateActionType::Event:
        break;
    }
}

void Animator::DispatchEvent(const AnimationEvent& e, const AnimatorState& s) {
    // Receivers are collected first, because a handler may add or destroy components and upset a
    // loop over components(). Each reference is checked again before use, as an earlier handler
    // may have destroyed a later receiver.
    std::vector<Ref<Component>> receivers;
    for (const auto& comp : gameObject().components())
        if (!comp->isDestroyed() && dynamic_cast<AnimationEventReceiver*>(comp.get()))
            receivers.emplace_back(comp.get());
    bool handled = false;
    for (const Ref<Component>& r : receivers) {
        Component* comp = r.get();
        if (!comp) continue;
        auto* receiver = dynamic_cast<AnimationEventReceiver*>(comp);
        // The call stands left of || so that it runs even when an earlier receiver has handled the
        // event.
        Engine::Current().Guarded(comp, "AnimationEvent",
                                  [&] { handled = receiver->OnAnimationEvent(e) || handled; });
    }
    if (!handled)
        WarnOnce("event:" + e.functionName, "animation event '" + e.functionName + "' of state '" +
                                                s.name + "' has no receiver");
}

// Settings only: parameter values, the current state and the binding stay out.
void Animator::Reflect(Visitor& v) {
    v.Field("runtimeAnimatorController", runtimeAnimatorController);
    v.Field("speed", speed);
    v.Field("applyRootMotion", applyRootMotion);
    v.Field("updateMode", updateMode);
}

} // namespace engine
