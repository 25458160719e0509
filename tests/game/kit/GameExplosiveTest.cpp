// The convoy jeep and the escaping helicopter blown up by the player's shots in the chain's
// scene: the wreck, the chain and the kit camera's far clip plane.
#include "game/kit/GameExplosive.h"

#include <gtest/gtest.h>

#include <vector>
#include "engine/physics/BoxCollider.h"
#include "tests/game/mission/CheckPointControllerFixture.h"

namespace {

using cptest::ChainScene;
using engine::GameObject;
using engine::Vector3;

struct Vehicle {
    GameObject* root = nullptr;
    GameExplosive* explosive = nullptr;
    GameObject* intact = nullptr;
    GameObject* wreckTemplate = nullptr;
};

// A vehicle at `at` that two pistol shots blow up; its intact model stands 1.5 units to its
// side, turned, and the wreck template waits inactive elsewhere.
Vehicle MakeVehicle(const Vector3& at, bool jeep, bool heli) {
    Vehicle v;
    v.root = GameObject::Create(jeep ? "Jeep" : "Heli", false);
    v.root->tag = jeep ? "Jeep" : "heli";
    v.root->transform().SetPosition(at);
    v.root->AddComponent<engine::BoxCollider>()->size = {2.f, 2.f, 2.f};
    v.explosive = v.root->AddComponent<GameExplosive>();
    v.explosive->health = 30.f;
    v.explosive->radius = 0.f;
    v.explosive->isJeep = jeep;
    v.explosive->isHeli = heli;
    v.intact = GameObject::Create("Intact");
    v.intact->transform().SetParent(&v.root->transform(), false);
    v.intact->transform().SetLocalPosition({1.5f, 0.f, 0.f});
    v.intact->transform().SetRotation(engine::Euler(0.f, 90.f, 0.f));
    v.wreckTemplate = GameObject::Create("Wreck", false);
    v.wreckTemplate->transform().SetPosition({500.f, 0.f, 500.f});
    v.explosive->movObject = {v.intact, v.wreckTemplate};
    v.root->SetActive(true);
    return v;
}

TEST(GameExplosive, VehiclesLeaveTheirWreckWhereTheIntactModelStoodAndMoveTheChain) {
    struct Case {
        const char* name;
        bool jeep, heli;
        int checkpoint; // shown after the blast
        int objective;  // completed with it
    };
    for (const Case& k :
         {Case{"jeep", true, false, 9, 6}, Case{"helicopter", false, true, 11, 8}}) {
        SCOPED_TRACE(k.name);
        cptest::ChainOptions options;
        options.practiceComplete = true;
        ChainScene s(options);
        s.Start();
        ASSERT_TRUE(s.Draw(1));
        s.kitCamera->SetFarClipPlane(100.f);
        s.chain->showNext(k.checkpoint - 1, false);
        Vehicle v = MakeVehicle(cptest::kOpenGround + Vector3{0.f, 0.f, 15.f}, k.jeep, k.heli);
        const Vector3 intactAt = v.intact->transform().position();
        const engine::Ref<GameObject> intact(v.intact);
        const engine::Ref<GameObject> vehicle(v.root);

        ASSERT_TRUE(s.ShootAt(*v.root));
        EXPECT_FALSE(v.explosive->isDetonated);
        EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{k.checkpoint - 1});
        ASSERT_TRUE(s.ShootAt(*v.root));
        EXPECT_FALSE(vehicle); // blown up and removed
        EXPECT_FALSE(intact);
        GameObject* wreck = GameObject::Find("Wreck(Clone)");
        ASSERT_NE(wreck, nullptr);
        EXPECT_TRUE(wreck->activeSelf());
        EXPECT_TRUE(engine::ApproxEqual(wreck->transform().position(), intactAt));
        EXPECT_TRUE(engine::ApproxEqual(wreck->transform().rotation(), engine::Identity()));
        EXPECT_FALSE(v.wreckTemplate->activeSelf());
        EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{k.checkpoint});
        for (int n = 1; n <= 10; ++n)
            EXPECT_EQ(s.ObjectiveDone(n), n == k.objective) << n;

        // The helicopter narrows the camera's far clip plane four seconds later.
        s.engine.RunFor(3.5);
        EXPECT_FLOAT_EQ(s.kitCamera->farClipPlane(), 100.f);
        s.engine.RunFor(0.5);
        EXPECT_FLOAT_EQ(s.kitCamera->farClipPlane(), k.heli ? 60.f : 100.f);
        EXPECT_TRUE(s.NoErrors());
    }
}

TEST(GameExplosive, BarrelWithoutModelsOrVehicleFlagsOnlyBlowsUp) {
    ChainScene s;
    s.Start();
    GameObject* barrel = GameObject::Create("Barrel");
    barrel->transform().SetPosition(cptest::kOpenGround + Vector3{0.f, 0.f, 10.f});
    auto* explosive = barrel->AddComponent<GameExplosive>();
    explosive->radius = 0.f;
    explosive->Detonate();
    EXPECT_TRUE(explosive->isDetonated);
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{0});
    EXPECT_TRUE(s.NoErrors());
}

} // namespace
