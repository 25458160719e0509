/*
 * Checks which markers a minimap lists, where it puts them and how many quads it draws on the null
 * render backend. Markers are created in the scene and read back through VisibleMarkers, whose
 * order the tests compare too. The map finds its centre and heading through the object tagged
 * "Player". Listing answers at once, while drawing needs a frame, so the quad count steps the
 * engine first.
 */
#include "kits/minimap/Minimap.h"

#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderWorld.h"
#include "kits/minimap/MinimapMarker.h"

using namespace engine;
using minimap::MapEntry;
using minimap::Minimap;
using minimap::MinimapMarker;

namespace {
struct Fixture {
    Engine engine;
    // Tagged before the map is created. The tag is what makes this object the map's centre; it
    // stays at the origin unless a test moves it.
    GameObject* player = [] {
        auto* p = GameObject::Create("Player");
        p->tag = "Player";
        return p;
    }();
    Minimap* map = GameObject::Create("Map")->AddComponent<Minimap>();

    MinimapMarker* Marker(const std::string& name, Vector3 at) {
        auto* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        return go->AddComponent<MinimapMarker>();
    }
    std::vector<std::string> Listed() const {
        std::vector<std::string> names;
        for (const MapEntry& e : map->VisibleMarkers())
            names.push_back(e.marker->gameObject().name);
        return names;
    }
    int QuadsDrawn() {
        // lastFrame() describes the latest frame drawn, so without this step it would still show
        // the markers as they were before the change.
        engine.Step();
        return RenderWorld::Current().nullBackend()->lastFrame().quads;
    }
};
using Names = std::vector<std::string>;
} // namespace

TEST(Minimap, AMarkerSwitchedOffIsNeitherListedNorDrawn) {
    struct Case {
        const char* name;
        std::function<void(MinimapMarker&)> off, on;
    };
    const Case cases[] = {
        {"enabled flag", [](MinimapMarker& m) { m.enabled = false; },
         [](MinimapMarker& m) { m.enabled = true; }},
        {"SetVisible", [](MinimapMarker& m) { m.SetVisible(false); },
         [](MinimapMarker& m) { m.SetVisible(true); }},
        {"object deactivated", [](MinimapMarker& m) { m.gameObject().SetActive(false); },
         [](MinimapMarker& m) { m.gameObject().SetActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, because switching a marker off and on changes the list
        // order that the next case would start from.
        Fixture f;
        auto* checkpoint = f.Marker("Checkpoint", {0.f, 0.f, 10.f});
        f.Marker("Terminal", {5.f, 0.f, 0.f});
        EXPECT_EQ(f.Listed(), (Names{"Checkpoint", "Terminal"}));
        // One quad for each listed marker; the map adds none of its own in this set-up.
        EXPECT_EQ(f.QuadsDrawn(), 2);

        c.off(*checkpoint);
        EXPECT_FALSE(checkpoint->isVisible());
        EXPECT_EQ(f.Listed(), (Names{"Terminal"}));
        EXPECT_EQ(f.QuadsDrawn(), 1);

        c.on(*checkpoint);
        // Checkpoint was first and is now last: switching off takes a marker out of the list, and
        // switching on appends it.
        EXPECT_EQ(f.Listed(), (Names{"Terminal", "Checkpoint"})); // order of switching on
    }

    // A marker component removed outright (an objective handed out) is gone for good.
    Fixture f;
    auto* trigger = f.Marker("Trigger", {0.f, 0.f, 10.f});
    Destroy(trigger, 1.f);
    f.engine.RunFor(0.5);
    EXPECT_EQ(f.Listed(), (Names{"Trigger"}));
    // Together 1.1 s have passed, just over the 1 s delay given to Destroy; at 0.5 s the marker
    // was still listed.
    f.engine.RunFor(0.6);
    EXPECT_EQ(f.Listed(), Names{});
    EXPECT_TRUE(f.engine.log().Errors().empty());
}

TEST(Minimap, MarkersArePlacedRelativeToThePlayerAndItsHeading) {
    Fixture f;
    f.map->range = 50.f;
    // The player stands 3 units above the markers, yet the expected offsets hold only the x and z
    // differences, so height must stay out of the sum.
    f.player->transform().SetPosition({10.f, 3.f, 10.f});
    f.player->transform().SetEulerAngles({0.f, 90.f, 0.f}); // facing east (+x)
    f.Marker("North", {10.f, 0.f, 30.f});
    f.Marker("AheadFar", {110.f, 0.f, 10.f})->clampToBorder = true;
    f.Marker("BehindFar", {-90.f, 0.f, 10.f}); // out of range, not clamped

    struct Expect {
        const char* name;
        Vector2 offset, mapPoint;
        bool onBorder;
    };
    auto check = [&](std::initializer_list<Expect> expected) {
        const auto entries = f.map->VisibleMarkers();
        // Guards the indexing below. A failed ASSERT leaves only this lambda, so the test goes on
        // with the next check.
        ASSERT_EQ(entries.size(), expected.size());
        size_t i = 0;
        for (const Expect& e : expected) {
            SCOPED_TRACE(e.name);
            const MapEntry& got = entries[i++];
            EXPECT_EQ(got.marker->gameObject().name, e.name);
            EXPECT_NEAR(got.offset.x, e.offset.x, 1e-3f);
            EXPECT_NEAR(got.offset.y, e.offset.y, 1e-3f);
            EXPECT_NEAR(got.mapPoint.x, e.mapPoint.x, 1e-4f);
            EXPECT_NEAR(got.mapPoint.y, e.mapPoint.y, 1e-4f);
            EXPECT_EQ(got.onBorder, e.onBorder);
        }
    };
    // Facing east: north is on the player's left, the far marker east is straight up.
    check({{"North", {-20.f, 0.f}, {-0.4f, 0.f}, false},
           {"AheadFar", {0.f, 100.f}, {0.f, 1.f}, true}});

    // The same markers without the turn: North is 20 units up, and 20 / 50 = 0.4 on the map.
    // AheadFar would be at 100 / 50 = 2, so its map point is cut to length 1, while its offset
    // keeps the full 100.
    f.map->rotateWithPlayer = false; // north up
    check(
        {{"North", {0.f, 20.f}, {0.f, 0.4f}, false}, {"AheadFar", {100.f, 0.f}, {1.f, 0.f}, true}});
    // Map points run to 1 at the border, so this is the screen position of the right-hand border
    // under the map's default layout.
    EXPECT_EQ(f.map->ScreenPointOf({1.f, 0.f}), (Vector2{220.f, 120.f}));

    // Without a player the map shows nothing (and draws nothing) rather than failing.
    f.player->tag = "Untagged";
    // No frame passes between the tag change and this call, so the map has to check the tag when
    // it is asked.
    EXPECT_TRUE(f.map->VisibleMarkers().empty());
    EXPECT_EQ(f.QuadsDrawn(), 0);
}
