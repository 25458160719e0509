#include "kits/menu/LoadManager.h"

#include <gtest/gtest.h>
#include <string>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/storage/PlayerPrefs.h"

using namespace engine;
using menukit::LoadManager;

namespace {

const Vector3 kStart{0.f, 0.f, -30.f};

// A full save's placement of slot n: at (21, 0, -13), turned 90 degrees about y.
void StorePlacement(int n) {
    const std::string p = "saveTriggerId_" + std::to_string(n);
    PlayerPrefs::SetInt(p, 2);
    PlayerPrefs::SetFloat(p + "_posX", 21.f);
    PlayerPrefs::SetFloat(p + "_posY", 0.f);
    PlayerPrefs::SetFloat(p + "_posZ", -13.f);
    PlayerPrefs::SetFloat(p + "_rotX", 0.f);
    PlayerPrefs::SetFloat(p + "_rotY", 0.70710678f);
    PlayerPrefs::SetFloat(p + "_rotZ", 0.f);
}

struct Case {
    const char* name;
    int slotLoaded;    // "slotLoaded_"
    int playloaded;    // "playloadedGame"
    int placementSlot; // the slot whose placement is stored (0: none)
    bool placed;       // the player stands at the stored placement after the first frame
};

} // namespace

// The load manager's first frame puts the player of a game loaded from a fully saved slot back
// where it was saved, turned as it was, and leaves every other start where the scene put it.
TEST(LoadManager, AGameLoadedFromAFullSaveStartsWhereItWasSaved) {
    const Case cases[] = {
        {"full save loaded", 3, 1, 3, true},
        {"fresh level start", -1, 1, 3, false},
        {"no slot loaded", 0, 0, 0, false},
        {"slot without a full save (quick save)", 1, 1, 3, false},
        {"scene loaded without the records", 3, 0, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        PlayerPrefs::SetInt("slotLoaded_", c.slotLoaded);
        PlayerPrefs::SetInt("playloadedGame", c.playloaded);
        if (c.placementSlot) StorePlacement(c.placementSlot);
        GameObject* player = GameObject::Create("Player");
        player->tag = "Player";
        player->transform().SetPosition(kStart);
        auto* manager = GameObject::Create("LoadManager")->AddComponent<LoadManager>();
        engine.Step();
        EXPECT_EQ(manager->loadedSlot, c.slotLoaded);
        const Vector3 at = player->transform().position();
        const Vector3 expected = c.placed ? Vector3{21.f, 0.f, -13.f} : kStart;
        EXPECT_LT(Distance(at, expected), 1e-4f) << at.x << ", " << at.z;
        const Vector3 forward = player->transform().forward();
        if (c.placed)
            EXPECT_NEAR(forward.x, 1.f, 1e-4f) << "turned to face +x";
        else
            EXPECT_NEAR(forward.z, 1.f, 1e-4f);
        EXPECT_TRUE(engine.log().Errors().empty());
    }
}
