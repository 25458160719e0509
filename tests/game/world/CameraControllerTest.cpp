// Security cameras in the chain's scene: the player walking into the cone alerts the camera's
// enemies, and the player's own shots bring the camera down.
#include "game/world/CameraController.h"

#include <gtest/gtest.h>

#include <vector>
#include "engine/render/Material.h"
#include "kits/shooter/NpcAI.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/game/mission/CheckPointControllerFixture.h"
#include "tests/game/world/SecurityCameraRig.h"

namespace {

using camera_test::MakeSecurityCamera;
using camera_test::SecurityCamera;
using cptest::ChainScene;
using engine::GameObject;
using engine::Vector3;

// Two units above the open ground and twelve along z; the tests place the player relative to the
// camera through inCone().
const Vector3 kCameraAt = cptest::kOpenGround + Vector3{0.f, 2.f, 12.f};

// Makes an active object whose AI is disabled. It is created inactive so that the AI is switched
// off before it could run, which means a change of huntPlayer comes from the camera and not from
// the NPC's own behaviour.
shooter::NpcAI* ParkedNpc(const char* name) {
    GameObject* go = GameObject::Create(name, false);
    auto* ai = go->AddComponent<shooter::NpcAI>();
    ai->enabled = false;
    go->SetActive(true);
    return ai;
}

// Checks the whole destroyed state, which is the same however the camera got there except for the
// explosion: true after a shot, false when the wreck comes from a save. Both halos must be off,
// whichever was lit before.
void ExpectDestroyed(const SecurityCamera& c, bool explosion) {
    EXPECT_TRUE(c.controller->isDestroyed);
    EXPECT_FALSE(c.cone->gameObject().activeSelf());
    EXPECT_FALSE(c.sweep->enabled);
    EXPECT_EQ(c.explosion->activeSelf(), explosion);
    EXPECT_FALSE(c.haloRed->activeSelf());
    EXPECT_FALSE(c.haloGreen->activeSelf());
    EXPECT_FALSE(c.body->enabled);
    EXPECT_TRUE(c.wreck->activeSelf());
}

TEST(CameraController, PlayerInTheConeAlertsForGoodAndTheEnemiesHuntOnAfterTheCameraIsShot) {
    ChainScene s;
    s.Start();
    ASSERT_TRUE(s.Draw(1));
    SecurityCamera c = MakeSecurityCamera(kCameraAt);
    std::vector<shooter::NpcAI*> guards = {ParkedNpc("Guard1"), ParkedNpc("Guard2")};
    shooter::NpcAI* bystander = ParkedNpc("Bystander");
    // Only the listed NPCs are alerted; the bystander stays out of the list to prove it.
    c.handler->enemiesToAlert = {guards[0], guards[1]};
    s.engine.Step();
    EXPECT_EQ(c.handler->myController.get(), c.controller); // set on the camera's first frame
    EXPECT_EQ(c.controller->anim.get(), c.sweep);
    EXPECT_FALSE(c.alarm->enabled); // silent until alerted
    EXPECT_TRUE(c.haloGreen->activeSelf());

    s.MovePlayer(c.inCone());
    EXPECT_TRUE(c.haloRed->activeSelf());
    EXPECT_FALSE(c.haloGreen->activeSelf());
    const engine::Color red = c.cone->material()->color;
    EXPECT_FLOAT_EQ(red.r, 255.f);
    EXPECT_FLOAT_EQ(red.g, 0.f);
    EXPECT_FLOAT_EQ(red.b, 0.f);
    EXPECT_FLOAT_EQ(red.a, 0.1f);
    EXPECT_TRUE(c.alarm->enabled);
    EXPECT_TRUE(guards[0]->huntPlayer && guards[1]->huntPlayer);
    EXPECT_FALSE(bystander->huntPlayer);

    s.Leave(); // leaving takes nothing back
    EXPECT_TRUE(c.haloRed->activeSelf());
    EXPECT_TRUE(c.alarm->enabled);

    // Shot from inside the cone: the detection volume does not stop the bullets.
    const engine::Ref<CameraEventHandler> detection(c.handler);
    // The player returns to the cone, two units further along negative z, and needs two hits for a
    // camera with the rig's default count.
    s.MovePlayer(c.inCone() + Vector3{0.f, 0.f, -2.f});
    ASSERT_TRUE(s.ShootAt(c.position()));
    ASSERT_TRUE(s.ShootAt(c.position()));
    ExpectDestroyed(c, true);
    // The Ref turns false when the component is destroyed, so it can be asked here where c.handler
    // could not.
    EXPECT_FALSE(detection); // the detection part and its alarm are gone
    // The hunt flag lives in each guard, so it outlasts the detection part that set it.
    EXPECT_TRUE(guards[0]->huntPlayer && guards[1]->huntPlayer);
    EXPECT_TRUE(s.NoErrors());
}

// hitPoints counts up with each hit, and the rows fit a limit of two that is tested as "at least".
// From 0 the hits give 1, then 2, so the second destroys; from 1 the first gives 2; from 3 the
// first gives 4, which an "equals" test would miss.
TEST(CameraController, GoesDownOnTheHitThatReachesItsCountAndTellsItsSaver) {
    struct Case {
        int32_t hitPoints;
        int hitsToDestroy;
    };
    for (const Case& k : {Case{0, 2}, Case{1, 1}, Case{3, 1}}) {
        SCOPED_TRACE(k.hitPoints);
        ChainScene s;
        s.Start();
        ASSERT_TRUE(s.Draw(1));
        SecurityCamera c = MakeSecurityCamera(kCameraAt, k.hitPoints);
        s.engine.Step();
        ASSERT_EQ(s.manager->objData.size(), 1u);
        EXPECT_EQ(s.manager->objData[0].key, "cam1");
        // Fires all hits but the last, so the camera must still be whole afterwards. For the rows
        // that need one hit the loop does not run.
        for (int hit = 1; hit < k.hitsToDestroy; ++hit)
            ASSERT_TRUE(s.ShootAt(c.position()));
        EXPECT_FALSE(c.controller->isDestroyed);
        EXPECT_TRUE(c.body->enabled);
        EXPECT_FALSE(s.manager->objData[0].destroy);

        ASSERT_TRUE(s.ShootAt(c.position()));
        ExpectDestroyed(c, true);
        EXPECT_TRUE(s.manager->objData[0].destroy);
        // Read after the destruction, so the next shot is measured from whatever count the camera
        // went down with.
        const int32_t count = c.controller->hitPoints;
        ASSERT_TRUE(s.ShootAt(c.position())); // a destroyed camera only counts
        EXPECT_EQ(c.controller->hitPoints, count + 1);

        // The next save stores it destroyed.
        engine::PlayerPrefs::SetInt("saveSlot", 2);
        s.manager->SaveMyAIDataToPrefs();
        // The key is the saver's key, "_destroy" and the slot number, here cam1 and 2. The default
        // of -1 keeps a missing entry apart from a stored 0.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("cam1_destroy2", -1), 1);
        EXPECT_TRUE(s.NoErrors());
    }
}

TEST(CameraController, LoadedFromASlotWhereItWasShotItShowsTheWreckAtOnceWithoutExplosion) {
    // The run with 0 is the counterpart: the same load from the same slot must leave a working
    // camera that still alerts.
    for (int saved : {1, 0}) {
        SCOPED_TRACE(saved);
        ChainScene s;
        s.Start();
        // The load flag, the slot and the saved entry are all written before the camera exists,
        // because it takes up its saved state on its first frame. Slot 3 makes the key
        // cam1_destroy3.
        engine::PlayerPrefs::SetInt("playloadedGame", 1);
        engine::PlayerPrefs::SetInt("saveSlot", 3);
        engine::PlayerPrefs::SetInt("cam1_destroy3", saved);
        SecurityCamera c = MakeSecurityCamera(kCameraAt);
        const engine::Ref<CameraEventHandler> detection(c.handler);
        shooter::NpcAI* guard = ParkedNpc("Guard");
        c.handler->enemiesToAlert = {guard};
        s.engine.Step();
        if (saved) {
            ExpectDestroyed(c, false);
            EXPECT_FALSE(detection);
        } else {
            EXPECT_FALSE(c.controller->isDestroyed);
            EXPECT_TRUE(c.haloGreen->activeSelf());
        }
        // The manager's entry must follow the loaded state too, not only the camera itself.
        EXPECT_EQ(s.manager->objData.at(0).destroy, saved == 1);
        s.MovePlayer(c.inCone());
        EXPECT_EQ(guard->huntPlayer, saved == 0); // a wreck sees nobody
        EXPECT_EQ(c.haloRed->activeSelf(), saved == 0);
        EXPECT_TRUE(s.NoErrors());
    }
}

} // namespace
