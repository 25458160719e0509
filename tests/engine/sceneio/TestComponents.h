/*
 * Provides the types that scene tests load, dump and call through events. Door carries the fields
 * and the methods that listeners can name, Waypoint is a plain struct nested in one of its lists,
 * and Marker is a component without callbacks. RegisterTestComponents ties them to the names used
 * in scene text and has to run before a scene that uses them is loaded.
 */
#pragma once
// Small components used by the scene file tests: one field of every kind, references, events.
#include <array>
#include <string>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Prefab.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/Visitor.h"

namespace sceneio_test {

// The gap before Green makes its value (5) differ from its position (2), so mixing up the two
// shows.
enum class Team { Red, Blue, Green = 5 };

class Badge : public engine::Object {}; // an asset type

// Not a component: it has no base class, and its Reflect is not virtual.
struct Waypoint {
    engine::Vector3 point{0.f};
    float wait = 0.f;
    engine::Ref<engine::GameObject> marker;
    void Reflect(engine::Visitor& v) {
        v.Field("point", point);
        v.Field("wait", wait);
        v.Field("marker", marker);
    }
};

class Door : public engine::Behaviour {
public:
    float speed = 1.f;
    int32_t opened = 0;
    bool locked = false;
    std::string label;
    Team team = Team::Red;
    engine::Ref<engine::GameObject> leaf;
    engine::Ref<engine::Transform> hinge;
    engine::Ref<Door> partner;
    engine::Ref<Badge> badge;
    engine::Ref<engine::GameObject> spawn; // a prefab template or a scene object
    engine::Ref<engine::Prefab> prefab;
    std::vector<engine::Ref<Door>> linked;
    // Fixed at three elements, unlike the lists around it, which take their length from the data.
    std::array<int32_t, 3> codes{};
    std::vector<Waypoint> route;
    // std::vector<bool> packs its elements and hands out proxies, so code that visits them cannot
    // bind a bool& to one.
    std::vector<bool> flags;
    engine::Vector2 size{0.f};
    engine::Vector4 extra{0.f};
    engine::Quaternion tilt{1.f, 0.f, 0.f, 0.f};
    engine::Color tint;
    engine::Event<> onOpened;
    engine::Event<float> onSpeed;

    // What Awake saw: the fields other objects of the file set up.
    static inline int awakeCount = 0;
    // Set by Awake and left out of Reflect, so it is neither loaded nor dumped.
    bool sawPartnerReady = false;

    void Open() { ++opened; }
    void SetSpeed(float s) { speed = s; }
    void SetLabel(const std::string& s) { label = s; }
    void Lock(bool l) { locked = l; }
    // Appends, so linking the same door twice leaves two entries.
    void Link(Door* d) { linked.emplace_back(d); }
    // Adds to the first code only: {1, -2, 3} with c = 4 becomes {5, -2, 3}.
    void AddCode(int32_t c) { codes[0] += c; }

    // The strings are the keys used in scene text, so renaming one breaks the scenes that use it.
    void Reflect(engine::Visitor& v) override {
        v.Field("speed", speed);
        v.Field("opened", opened);
        v.Field("locked", locked);
        v.Field("label", label);
        v.Field("team", team);
        v.Field("leaf", leaf);
        v.Field("hinge", hinge);
        v.Field("partner", partner);
        v.Field("badge", badge);
        v.Field("spawn", spawn);
        v.Field("prefab", prefab);
        v.Field("linked", linked);
        v.Field("codes", codes);
        v.Field("route", route);
        v.Field("flags", flags);
        v.Field("size", size);
        v.Field("extra", extra);
        v.Field("tilt", tilt);
        v.Field("tint", tint);
        v.Field("onOpened", onOpened);
        v.Field("onSpeed", onSpeed);
    }

protected:
    // awakeCount is shared by all Doors and not reset here, so a test has to reset it or compare
    // with an earlier count. The null test on partner must come first.
    void Awake() override {
        ++awakeCount;
        sawPartnerReady = partner && partner->label == "ready";
    }
};

// A plain component (no callbacks).
class Marker : public engine::Component {
public:
    int32_t id = 0;
    void Reflect(engine::Visitor& v) override { v.Field("id", id); }
};

// Event listeners in scene text name methods by these strings. The enum numbers must match Team.
inline void RegisterTestComponents(engine::Registry& reg) {
    reg.Add<Door>("Door")
        .Method("Open", &Door::Open)
        .Method("SetSpeed", &Door::SetSpeed)
        .Method("SetLabel", &Door::SetLabel)
        .Method("Lock", &Door::Lock)
        .Method("Link", &Door::Link)
        .Method("AddCode", &Door::AddCode);
    reg.Add<Marker>("Marker");
    reg.Enum<Team>({{"Red", 0}, {"Blue", 1}, {"Green", 5}});
}

} // namespace sceneio_test
