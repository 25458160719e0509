/*
 * Connects a behaviour to the engine that runs it: routines and scheduled calls go to the current
 * engine's scheduler with this behaviour as their owner. The base versions of the frame and
 * contact callbacks do no game work but report that the type did not override them, so the engine
 * can stop calling them. That is why an override must not call its base version.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"

namespace engine {

Behaviour::EnabledFlag& Behaviour::EnabledFlag::operator=(bool value) {
    if (value_ == value) return *this;
    value_ = value;
    // Without an engine or an object, or once destroyed, only the value is stored. A flag set
    // before the behaviour is attached therefore runs no callback here; Reconcile reads it later.
    if (Engine* e = Engine::TryCurrent(); e && owner_->hasGameObject() && !owner_->isDestroyed())
        e->Reconcile(*owner_);
    return *this;
}

Behaviour::~Behaviour() = default;

void Behaviour::FixedUpdate() {
    Engine::Current().MarkNotOverridden(*this, Engine::kFixed);
}
void Behaviour::Update() {
    Engine::Current().MarkNotOverridden(*this, Engine::kUpdate);
}
void Behaviour::LateUpdate() {
    Engine::Current().MarkNotOverridden(*this, Engine::kLate);
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
    return Engine::Current().routines().Start(*this, {}, std::move(routine));
}

Coroutine Behaviour::StartCoroutine(std::string name, Routine routine) {
    return Engine::Current().routines().Start(*this, std::move(name), std::move(routine));
}

void Behaviour::StopCoroutine(std::string_view name) {
    Engine::Current().routines().StopNamed(*this, name);
}

void Behaviour::StopCoroutine(Coroutine routine) {
    Engine::Current().routines().Stop(routine);
}

void Behaviour::StopAllCoroutines() {
    Engine::Current().routines().StopAll(*this);
}

void Behaviour::Schedule(InvokeKey key, std::function<void()> fn, float delay, float rate) {
    // A rate of exactly -1 marks a single call, as Invoke passes it. Writing the test as !(rate >
    // 0) also refuses NaN, which rate <= 0 would let through.
    if (rate != -1.f && !(rate > 0.f))
        throw std::invalid_argument("InvokeRepeating: the repeat rate must be above 0");
    Engine::Current().routines().Invoke(*this, std::move(key), std::move(fn), delay, rate);
}

// A null key comes from CancelInvoke without arguments and names no particular call; IsScheduled
// takes null from IsInvoking in the same way.
void Behaviour::CancelScheduled(const InvokeKey* key) {
    Engine::Current().routines().CancelInvoke(*this, key);
}

bool Behaviour::IsScheduled(const InvokeKey* key) const {
    return Engine::Current().routines().IsInvoking(*this, key);
}

void Behaviour::Invoke(std::string name, std::function<void()> fn, float delay) {
    InvokeKey key;
    key.name = std::move(name);
    Schedule(std::move(key), std::move(fn), delay, -1.f);
}

void Behaviour::InvokeRepeating(std::string name, std::function<void()> fn, float delay,
                                float rate) {
    InvokeKey key;
    key.name = std::move(name);
    Schedule(std::move(key), std::move(fn), delay, rate);
}

void Behaviour::CancelInvoke(std::string_view name) {
    InvokeKey key;
    key.name = std::string(name);
    CancelScheduled(&key);
}

bool Behaviour::IsInvoking(std::string_view name) const {
    InvokeKey key;
    key.name = std::string(name);
    return IsScheduled(&key);
}

// Each use defines the base callback and the function that delivers it. The first delivery to a
// type without an override runs the base version, which sets the type's bit, and returns true; the
// next one finds the bit and returns false without a call. For a type numbered 1024 or above no
// bit is kept, so it is called each time.
#define ENGINE_DELIVER(Name, Callback, Arg)                                                        \
    void Behaviour::Callback(Arg) {                                                                \
        BehaviourAccess::NoteBaseVersion(*this, BehaviourAccess::k##Name);                         \
    }                                                                                              \
    bool BehaviourAccess::Name(Behaviour& b, Arg a) {                                              \
        if (b.isDestroyed() || KeepsBaseVersion(b, k##Name)) return false;                         \
        Engine::Current().Guarded(&b, #Callback, [&] { b.Callback(a); });                          \
        return true;                                                                               \
    }
ENGINE_DELIVER(TriggerEnter, OnTriggerEnter, Collider&)
ENGINE_DELIVER(TriggerStay, OnTriggerStay, Collider&)
ENGINE_DELIVER(TriggerExit, OnTriggerExit, Collider&)
ENGINE_DELIVER(CollisionEnter, OnCollisionEnter, Collision&)
ENGINE_DELIVER(CollisionStay, OnCollisionStay, Collision&)
ENGINE_DELIVER(CollisionExit, OnCollisionExit, Collision&)
#undef ENGINE_DELIVER

} // namespace engine
