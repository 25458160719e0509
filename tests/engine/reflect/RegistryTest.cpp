/*
 * Checks the registry of named types and the event listeners that are stored as data: a target, a
 * method name and an optional constant argument. AddPersistentCall looks the method up by the
 * target's type, checks that the argument fits, and adds a listener to the event, which Invoke
 * then runs. The types must therefore be registered before a call is bound. One test runs calls
 * with different argument kinds, one tries calls that have to be refused, and the last covers the
 * rules for names.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/PersistentCall.h"
#include "engine/reflect/Registry.h"

using namespace engine;

namespace {
class Openable : public Behaviour {
public:
    int opened = 0;
    int Open() { return ++opened; } // the result is ignored by listeners
};

class Hatch : public Openable {
public:
    // None of these starting values equals what the calls pass in, so a call that gets lost shows
    // up as a failed comparison.
    int code = 0;
    float speed = 0.f;
    std::string label;
    bool armed = false;
    GameObject* lastObject = nullptr;
    Ref<Hatch> lastHatch;
    Event<> onUse;
    Event<int> onCode;

    void SetCode(int c) { code = c; }
    void SetSpeed(float s) { speed = s; }
    void SetLabel(std::string_view s) { label = s; }
    void Arm(bool a) { armed = a; }
    // Takes a raw pointer where Pair takes a Ref, so both forms of object argument are covered.
    void Show(GameObject* go) { lastObject = go; }
    void Pair(const Ref<Hatch>& h) { lastHatch = h; }
    void Report() const {}

    void Reflect(Visitor& v) override {
        v.Field("onUse", onUse);
        v.Field("onCode", onCode);
    }
};

// Open is registered for Openable alone, so calling it on a Hatch only works if the lookup goes on
// to the base type.
void RegisterHatch(Registry& reg) {
    reg.Add<Openable>("Openable").Method("Open", &Openable::Open);
    reg.Add<Hatch>("Hatch")
        .Method("SetCode", &Hatch::SetCode)
        .Method("SetSpeed", &Hatch::SetSpeed)
        .Method("SetLabel", &Hatch::SetLabel)
        .Method("Arm", &Hatch::Arm)
        .Method("Show", &Hatch::Show)
        .Method("Pair", &Hatch::Pair)
        .Method("Report", &Hatch::Report);
}

struct Bound {
    Hatch* source;
    Hatch* target;
};
Bound MakePair() {
    auto* source = GameObject::Create("Source")->AddComponent<Hatch>();
    auto* target = GameObject::Create("Target")->AddComponent<Hatch>();
    return {source, target};
}
// The type passed along has to describe the event behind the pointer, so this helper serves
// Event<> only; the Event<int> case below calls AddPersistentCall itself.
void Bind(Hatch& source, Event<>& e, const char* field, PersistentCall call) {
    AddPersistentCall(source, field, &e, FieldTypeOf<Event<>>(), std::move(call));
}
} // namespace

TEST(Registry, PersistentCallsReachEveryArgumentKindAndBaseMethods) {
    Engine engine;
    RegisterHatch(Registry::Global());
    auto [source, target] = MakePair();
    Ref<Object> t(target);
    Bind(*source, source->onUse, "onUse", {t, "Open", {}}); // on the base class
    Bind(*source, source->onUse, "onUse", {t, "SetCode", int32_t(4)});
    Bind(*source, source->onUse, "onUse", {t, "SetSpeed", int32_t(2)}); // int for a float
    Bind(*source, source->onUse, "onUse", {t, "SetLabel", std::string("hi")});
    Bind(*source, source->onUse, "onUse", {t, "Arm", true});
    Bind(*source, source->onUse, "onUse", {t, "Show", Ref<Object>(&source->gameObject())});
    Bind(*source, source->onUse, "onUse", {t, "Pair", Ref<Object>(source)});
    // A const method without arguments; it has no effect to check, so being accepted is the point.
    Bind(*source, source->onUse, "onUse", {t, "Report", {}});
    Bind(*source, source->onUse, "onUse",
         {Ref<Object>(&target->gameObject()), "SetActive", false}); // a GameObject method
    source->onUse.Invoke();
    EXPECT_EQ(target->opened, 1);
    EXPECT_EQ(target->code, 4);
    EXPECT_FLOAT_EQ(target->speed, 2.f);
    EXPECT_EQ(target->label, "hi");
    EXPECT_TRUE(target->armed);
    EXPECT_EQ(target->lastObject, &source->gameObject());
    EXPECT_EQ(target->lastHatch.get(), source);
    EXPECT_FALSE(target->gameObject().activeSelf());

    // No constant argument: the event's own int is passed on.
    AddPersistentCall(*source, "onCode", &source->onCode, FieldTypeOf<Event<int>>(),
                      {t, "SetCode", {}});
    source->onCode.Invoke(17);
    // The target's object was switched off by the calls above, and the call still arrives, so an
    // inactive target is not skipped.
    EXPECT_EQ(target->code, 17);

    const auto* calls =
        FindPersistentCalls(*source, "onUse", &source->onUse, FieldTypeOf<Event<>>());
    ASSERT_NE(calls, nullptr);
    // One record for each of the nine Bind calls above; the call on onCode belongs to another
    // event.
    EXPECT_EQ(calls->size(), 9u);
    // Listeners added from code make the record incomplete: it is not used then.
    source->onUse.AddPersistentListener([] {});
    EXPECT_EQ(FindPersistentCalls(*source, "onUse", &source->onUse, FieldTypeOf<Event<>>()),
              nullptr);
}

TEST(Registry, PersistentCallsThatDoNotFitTheMethodAreRefused) {
    Engine engine;
    RegisterHatch(Registry::Global());
    auto [source, target] = MakePair();
    Ref<Object> t(target);
    // Each message is only a part of the expected text, so the wording around it may change. The
    // cases cover an unknown method, a surplus, missing or mistyped argument, an object of the
    // wrong type and an empty target.
    struct Case {
        PersistentCall call;
        const char* message;
    } cases[] = {
        {{t, "Fly", {}}, "Hatch has no method 'Fly'"},
        {{t, "Open", int32_t(1)}, "method 'Open' takes no argument"},
        {{t, "SetLabel", {}}, "method 'SetLabel' needs a string argument"},
        {{t, "SetCode", std::string("x")}, "method 'SetCode' takes an int argument, not a string"},
        {{t, "Pair", Ref<Object>(&source->gameObject())}, "takes a Hatch, not a GameObject"},
        {{Ref<Object>(), "Open", {}}, "the listener has no target"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            // The refusal must come here, while binding, and not later when the event is invoked.
            Bind(*source, source->onUse, "onUse", c.call);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // A refused call must leave nothing behind, so after six failures the event still has no
    // listener.
    EXPECT_EQ(source->onUse.GetPersistentEventCount(), 0u);
}

TEST(Registry, NamesBelongToOneType) {
    // A local registry, so the clash provoked here does not affect the global one that other tests
    // use.
    Registry reg;
    reg.Add<Hatch>("Hatch");
    reg.Add<Hatch>("Hatch").Method("Arm", &Hatch::Arm); // again: replaces the entry
    // The first entry had no methods and the second has one, so the size shows which of them is in
    // force.
    EXPECT_EQ(reg.Find("Hatch")->methods.size(), 1u);
    EXPECT_EQ(reg.Find(typeid(Hatch)), reg.Find("Hatch"));
    EXPECT_THROW(reg.Add<Openable>("Hatch"), std::logic_error);
    // The rejected name must not leave Openable registered in some other way.
    EXPECT_EQ(reg.Find("Openable"), nullptr);
    EXPECT_NE(reg.Find("Hatch")->factory, nullptr);
    EXPECT_NE(reg.Find("GameObject"), nullptr); // known from the start, without a factory
    // Built-in types can be looked up by name, but the null factory means they cannot be created
    // through the registry.
    EXPECT_EQ(reg.Find("Transform")->factory, nullptr);
}
