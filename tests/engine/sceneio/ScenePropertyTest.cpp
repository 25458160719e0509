/*
 * Tests how scene files treat values that sit behind a getter and a setter, and events whose
 * listeners are lambdas. Gauge counts its setter calls, so a test can tell a value that was stored
 * from one that was skipped, and Lamp records what its listeners received. Each test registers
 * both types and creates an Engine before it loads a scene from JSON text, since the text refers
 * to types, enum values and methods by their registered names. Results are then read back from the
 * live objects, from a dump or from the load error.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/Visitor.h"
#include "engine/sceneio/SceneFiles.h"

using namespace engine;

namespace {
enum class Mode { Off, Low, High };

// A gauge whose level sits behind accessors (clamped to 0..max), with a derived percentage.
class Gauge : public Behaviour {
public:
    // Visited before level and percent, because their setters clamp or scale against it.
    float max = 10.f;
    Event<> onFull;

    float level() const { return level_; }
    // Counts the call even when the clamped level stays the same. std::clamp needs max to be at
    // least 0.
    void SetLevel(float l) {
        ++levelSets;
        level_ = std::clamp(l, 0.f, max);
    }
    Mode mode() const { return mode_; }
    const std::string& label() const { return label_; }

    // Setter calls, to see which visits stored a value.
    int levelSets = 0, percentSets = 0, otherSets = 0;

    // The order of visits matters. With max 20 and level 25 in a file, max is stored first and the
    // level becomes 20; the other way round, the level would be cut to the default maximum of 10.
    void Reflect(Visitor& v) override {
        v.Field("max", max);
        v.Property(
            "level", [this] { return level_; }, [this](float l) { SetLevel(l); });
        v.Property(
            "percent", [this] { return level_ / max * 100.f; },
            [this](float p) {
                // Stores through SetLevel, so setting a percentage raises both percentSets and
                // levelSets.
                ++percentSets;
                SetLevel(p / 100.f * max);
            },
            PropertyKind::Derived);
        // mode and label share otherSets, so the counter tells that one of them was stored, not
        // which.
        v.Property(
            "mode", [this] { return mode_; },
            [this](Mode m) {
                ++otherSets;
                mode_ = m;
            });
        v.Property(
            "label", [this] { return label_; },
            [this](const std::string& s) {
                ++otherSets;
                label_ = s;
            });
        v.Field("onFull", onFull);
    }

private:
    float level_ = 0.f;
    Mode mode_ = Mode::Off;
    std::string label_;
};

class Lamp : public Behaviour {
public:
    int flashes = 0;
    std::string shown;
    GameObject* pointed = nullptr;
};

// Runs at the start of each test on the same global registry, so adding the same names again has
// to be accepted.
void RegisterPropertyTestTypes(Registry& reg) {
    reg.Add<Gauge>("Gauge");
    reg.Enum<Mode>({{"Off", 0}, {"Low", 1}, {"High", 2}});
    // Lambdas: no argument, a string, an object.
    reg.Add<Lamp>("Lamp")
        .Method("Flash", [](Lamp& l) { ++l.flashes; })
        .Method("Show", [](Lamp& l, const std::string& s) { l.shown = s; })
        .Method("Point", [](Lamp& l, GameObject* go) { l.pointed = go; });
}

// Dereferences both lookups, so the path must name an object that exists and carries a Gauge. Call
// it again after a load instead of keeping the reference.
Gauge& GaugeOn(const char* path) {
    return *GameObject::Find(path)->GetComponent<Gauge>();
}
} // namespace

TEST(SceneProperty, SetThroughAccessorsOnlyWhenChangedAndCopiedUnlessDerived) {
    RegisterPropertyTestTypes(Registry::Global());
    Engine engine;
    SceneFiles::LoadScene(R"({"objects": [
      {"name": "Tank", "components": [{"type": "Gauge", "fields": {
          "max": 20, "level": 25, "mode": "High", "label": "fuel"}}]},
      {"name": "Spare", "components": [{"type": "Gauge"}]}]})");

    // The setter ran after `max` was read, so the clamp saw the new maximum.
    Gauge& tank = GaugeOn("Tank");
    EXPECT_FLOAT_EQ(tank.level(), 20.f);
    EXPECT_EQ(tank.mode(), Mode::High);
    EXPECT_EQ(tank.label(), "fuel");
    // percent also stores through SetLevel, so a second call here would mean that it was set too.
    EXPECT_EQ(tank.levelSets, 1);
    EXPECT_EQ(tank.percentSets, 0);
    // Left out of the file: no setter ran.
    Gauge& spare = GaugeOn("Spare");
    EXPECT_EQ(spare.levelSets + spare.percentSets + spare.otherSets, 0);

    // Dumps show stored properties like fields; a derived one is left to what it derives from.
    const std::string dump = SceneFiles::DumpScene(engine.activeScene());
    for (const char* part : {"\"level\": 20", "\"mode\": \"High\"", "\"label\": \"fuel\""})
        EXPECT_NE(dump.find(part), std::string::npos) << part << "\n" << dump;
    EXPECT_EQ(dump.find("percent"), std::string::npos) << dump;
    SceneFiles::LoadScene(dump);
    EXPECT_FLOAT_EQ(GaugeOn("Tank").level(), 20.f);
    EXPECT_EQ(SceneFiles::DumpScene(engine.activeScene()), dump);

    // A derived property set from a file goes through its setter.
    SceneFiles::LoadScene(R"({"objects": [{"name": "Tank", "components": [{"type": "Gauge",
        "fields": {"max": 20, "percent": 25}}]}]})");
    // 25 / 100 * 20 = 5. Had percent been stored before max, the default maximum of 10 would have
    // given 2.5.
    EXPECT_FLOAT_EQ(GaugeOn("Tank").level(), 5.f);
    EXPECT_EQ(GaugeOn("Tank").percentSets, 1);

    // Instantiate copies stored properties through the setters and leaves derived ones alone.
    Gauge* copy = Instantiate(&GaugeOn("Tank"));
    EXPECT_FLOAT_EQ(copy->level(), 5.f);
    // The level 5 differs from the 0 of a fresh Gauge, so it is stored, once.
    EXPECT_EQ(copy->levelSets, 1);
    EXPECT_EQ(copy->percentSets, 0);
    EXPECT_EQ(copy->otherSets, 0); // mode and label equal the defaults: nothing to store
}

TEST(SceneProperty, AWrongValueForAPropertyNamesItsField) {
    RegisterPropertyTestTypes(Registry::Global());
    Engine engine;
    try {
        SceneFiles::LoadScene(R"({"objects": [{"name": "Tank", "components": [{"type": "Gauge",
            "fields": {"level": "full"}}]}]})");
        // Reached only if the load accepts the text value; the expected error jumps to the
        // handler.
        FAIL() << "loaded";
    } catch (const SceneLoadError& e) {
        EXPECT_EQ(e.objectPath(), "Tank");
        // The field is given as component type, dot, property name; the object is named apart, by
        // its path.
        EXPECT_EQ(e.field(), "Gauge.level");
        EXPECT_NE(e.problem().find("expects a number"), std::string::npos) << e.what();
    }
}

TEST(SceneProperty, ListenersCallLambdaMethodsAndSwitchBehaviours) {
    RegisterPropertyTestTypes(Registry::Global());
    Engine engine;
    SceneFiles::LoadScene(R"({"objects": [
      {"name": "Tank", "components": [{"type": "Gauge", "fields": {"onFull": [
          {"target": "Lamp", "component": "Lamp", "method": "Flash"},
          {"target": "Lamp", "component": "Lamp", "method": "Show", "argument": "full"},
          {"target": "Lamp", "component": "Lamp", "method": "Point", "argument": "Tank"},
          {"target": "Tank", "component": "Gauge", "method": "SetEnabled", "argument": false}]}}]},
      {"name": "Lamp", "components": [{"type": "Lamp"}]}]})");
    Gauge& tank = GaugeOn("Tank");
    // Gauge does not raise onFull by itself when the level reaches max, so the test does.
    tank.onFull.Invoke();
    const Lamp& lamp = *GameObject::Find("Lamp")->GetComponent<Lamp>();
    EXPECT_EQ(lamp.flashes, 1);
    EXPECT_EQ(lamp.shown, "full");
    // The file gives the argument as the path "Tank"; the method receives a pointer to that
    // object.
    EXPECT_EQ(lamp.pointed, &tank.gameObject());
    // Gauge is registered above without methods of its own, yet a listener can name SetEnabled on
    // it.
    EXPECT_FALSE(tank.enabled);

    // The dump writes the calls back as they were given.
    const std::string dump = SceneFiles::DumpScene(engine.activeScene());
    for (const char* part : {"\"method\": \"Show\"", "\"argument\": \"full\"",
                             "\"argument\": \"Tank\"", "\"method\": \"SetEnabled\""})
        EXPECT_NE(dump.find(part), std::string::npos) << part << "\n" << dump;
}
