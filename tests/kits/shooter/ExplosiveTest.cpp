#include "kits/shooter/Explosive.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "tests/kits/shooter/NpcTestScene.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using npctest::DamageTarget;

class BlastProbe : public shooter::Explosive {
public:
    int detonatedCalls = 0;
    std::function<void()> atHook;

protected:
    void OnDetonated() override {
        ++detonatedCalls;
        if (atHook) atHook();
    }
};

template <class T> T* AddBox(const std::string& name, const Vector3& at) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(at);
    go->AddComponent<engine::BoxCollider>();
    return go->AddComponent<T>();
}

shooter::DamageInfo PlayerShot(float amount) {
    shooter::DamageInfo info;
    info.amount = amount;
    info.byPlayer = true;
    return info;
}

// Shots wear the explosive down; when its health is gone it blasts once: what is in reach takes
// damage falling off with distance (an NPC once, not once per body part; another explosive goes
// off in turn), what is beyond takes none, the hook runs once with the blast already applied, and
// the object is removed.
TEST(Explosive, DetonatesOnceDamagesWhatIsInReachAndRunsItsHookAfterTheBlast) {
    engine::Engine engine;
    npctest::AddFloor();
    auto* barrel = AddBox<BlastProbe>("Barrel", {0.f, 0.5f, 0.f});
    barrel->health = 15.f;
    barrel->radius = 5.f;
    barrel->blastDamage = 100.f;
    auto* nearBy = AddBox<DamageTarget>("Near", {2.f, 0.5f, 0.f});  // 1.5 from the centre
    auto* edge = AddBox<DamageTarget>("Edge", {0.f, 0.5f, 5.f});    // 4.5
    auto* farAway = AddBox<DamageTarget>("Far", {7.f, 0.5f, 0.f});  // 6.5, out of reach
    auto* second = AddBox<BlastProbe>("Second", {-3.f, 0.5f, 0.f}); // 2.5
    second->health = 1.f;
    second->radius = 0.4f;
    auto npc = npctest::MakeNpc({0.f, 0.f, -3.f});
    npc.damage->hitPoints = 500.f;
    npc.root->SetActive(true);
    float nearTakenAtHook = -1.f;
    barrel->atHook = [&] { nearTakenAtHook = nearBy->taken(); };
    engine.Step();

    barrel->ApplyDamage(PlayerShot(10.f));
    EXPECT_FALSE(barrel->isDetonated);
    EXPECT_TRUE(nearBy->hits.empty());
    barrel->ApplyDamage(PlayerShot(10.f));
    EXPECT_TRUE(barrel->isDetonated);
    EXPECT_TRUE(barrel->IsDead());
    EXPECT_EQ(barrel->detonatedCalls, 1);
    EXPECT_NEAR(nearTakenAtHook, 70.f, 1e-3f);

    ASSERT_EQ(nearBy->hits.size(), 1u);
    const shooter::DamageInfo& hit = nearBy->hits[0];
    EXPECT_NEAR(hit.amount, 70.f, 1e-3f);
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    EXPECT_EQ(hit.source, shooter::DamageSource::Explosion);
    EXPECT_TRUE(hit.byPlayer);
    ASSERT_EQ(edge->hits.size(), 1u);
    EXPECT_NEAR(edge->hits[0].amount, 10.f, 1e-3f);
    EXPECT_TRUE(farAway->hits.empty());
    // The torso's nearest point is (0, 0.5, -2.8), 2.8 from the centre; the head is farther.
    EXPECT_NEAR(npc.damage->hitPoints, 500.f - 100.f * (1.f - 2.8f / 5.f), 1e-2f);
    EXPECT_TRUE(second->isDetonated);
    EXPECT_EQ(second->detonatedCalls, 1);

    barrel->ApplyDamage(PlayerShot(10.f));
    barrel->Detonate();
    EXPECT_EQ(barrel->detonatedCalls, 1);
    EXPECT_EQ(nearBy->hits.size(), 1u);

    Ref<GameObject> barrelObject = &barrel->gameObject();
    engine.Step();
    EXPECT_FALSE(barrelObject);
    EXPECT_TRUE(engine.log().Errors().empty());
}

// With a fuse the blast comes that much later; a deactivating explosive switches itself off
// its remove delay after the blast and stays in the scene.
TEST(Explosive, FuseDelaysTheBlastAndDeactivationFollowsTheRemoveDelay) {
    engine::Engine engine;
    auto* barrel = AddBox<BlastProbe>("Barrel", {0.f, 0.5f, 0.f});
    barrel->health = 5.f;
    barrel->fuseSeconds = 0.5f;
    barrel->afterDetonation = shooter::AfterDetonation::Deactivate;
    barrel->removeDelay = 1.f;
    auto* nearBy = AddBox<DamageTarget>("Near", {2.f, 0.5f, 0.f});
    engine.Step();

    barrel->ApplyDamage(PlayerShot(10.f));
    EXPECT_FALSE(barrel->isDetonated);
    engine.RunFor(0.45);
    EXPECT_TRUE(nearBy->hits.empty());
    EXPECT_EQ(barrel->detonatedCalls, 0);
    engine.RunFor(0.1);
    EXPECT_EQ(nearBy->hits.size(), 1u);
    EXPECT_EQ(barrel->detonatedCalls, 1);
    EXPECT_TRUE(barrel->gameObject().activeSelf());
    engine.RunFor(1.05);
    EXPECT_FALSE(barrel->gameObject().activeSelf());
    EXPECT_EQ(barrel->detonatedCalls, 1);
}

} // namespace
