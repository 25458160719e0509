// The player: shots through the hit processing (hook, mask, range), bullets and reloads, the
// game's two hooks, and death.
#include "kits/shooter/Player.h"

#include <gtest/gtest.h>
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "kits/shooter/WeaponHitProcessor.h"
#include "tests/kits/shooter/PlayerTestRig.h"

using namespace engine;
using namespace player_test;

namespace {

// The game's kind of hit processing: sees every hit object first and may stop the rest.
class RecordingProcessor : public shooter::WeaponHitProcessor {
public:
    std::vector<std::string>* log = nullptr;
    bool goOn = true;

protected:
    bool OnHitObject(GameObject& hit, const RaycastHit&) override {
        if (log) log->push_back("hook " + hit.name);
        return goOn;
    }
};

struct Firing {
    Engine engine;
    std::vector<std::string> log;
    PlayerRig rig;
    RecordingProcessor* processor = nullptr;

    Firing() {
        Floor();
        rig = MakePlayer({0, 0, 0}, [&](PlayerRig& r) {
            processor = r.go->AddComponent<RecordingProcessor>();
            processor->log = &log;
        });
        processor->onImpact.AddListener([this](const RaycastHit& h) {
            log.push_back("impact " + h.collider->gameObject().name);
        });
        engine.Step(); // lands, the camera becomes the main camera
    }
    // Holds the trigger for `seconds`, then lets go.
    void Fire(double seconds) {
        rig.input->fireHeld = true;
        engine.RunFor(seconds);
        rig.input->fireHeld = false;
        engine.Step();
    }
    shooter::Weapon& rifle() { return *rig.inventory->currentWeapon(); }
};

} // namespace

TEST(Player, ShotGoesThroughTheHookThenImpactThenDamage) {
    Firing f;
    TestTarget* target = Target(10.f);
    target->log = &f.log;
    f.rig.input->fireHeld = true;
    f.engine.Step();
    f.rig.input->fireHeld = false;
    f.engine.Step();

    EXPECT_EQ(f.log, (std::vector<std::string>{"hook Target", "impact Target", "damage Target"}));
    ASSERT_EQ(target->hits.size(), 1u);
    const shooter::DamageInfo& d = target->hits[0];
    EXPECT_FLOAT_EQ(d.amount, 10.f);
    EXPECT_TRUE(d.byPlayer);
    EXPECT_EQ(d.source, shooter::DamageSource::Bullet);
    EXPECT_NEAR(d.distance, 10.f, 1e-3f);
    EXPECT_NEAR(d.point.z, 10.f, 1e-3f);
    EXPECT_EQ(d.collider, target->GetComponent<BoxCollider>());
    EXPECT_EQ(d.attacker.get(), f.rig.go);
    EXPECT_NEAR(d.direction.z, 1.f, 1e-5f);

    // A hook that says stop ends the hit before any effect or damage.
    f.log.clear();
    f.processor->goOn = false;
    f.engine.RunFor(0.2); // past the fire interval
    f.Fire(0.05);
    EXPECT_EQ(f.log, (std::vector<std::string>{"hook Target"}));
    EXPECT_EQ(target->hits.size(), 1u);
    EXPECT_EQ(f.rig.player->shotsFired(), 2);
}

TEST(Player, ShotsMeetOnlyTheRayMaskWithinTheRange) {
    struct Case {
        const char* what;
        float distance;
        int rayMask;
        bool obstacle; // a plain box on layer 9 halfway
        bool hitsTarget;
        const char* firstHook;
        bool thirdPerson = false;
    };
    const int all = Physics::DefaultRaycastLayers;
    const Case cases[] = {
        {"target at 999", 999.f, all, false, true, "Target"},
        {"target at 1001, out of range", 1001.f, all, false, false, nullptr},
        {"enemy layer masked out", 20.f, all & ~(1 << kEnemyLayer), false, false, nullptr},
        {"obstacle in the mask blocks", 20.f, all, true, false, "Obstacle"},
        {"obstacle masked out is shot through", 20.f, all & ~(1 << 9), true, true, "Target"},
        {"from behind, past the own body", 20.f, all, false, true, "Target", true},
    };
    for (const Case& c : cases) {
        Firing f;
        f.rig.player->rayMask = c.rayMask;
        TestTarget* target = Target(c.distance);
        if (c.obstacle) Box("Obstacle", {0, 1.6f, c.distance / 2}, {2, 2, 0.2f}, 9);
        f.rig.camera->thirdPersonHeight = -0.5f; // behind the back, level with the chest
        f.rig.camera->SetThirdPerson(c.thirdPerson);
        f.Fire(0.05);
        EXPECT_EQ(target->hits.size(), c.hitsTarget ? 1u : 0u) << c.what;
        if (c.firstHook)
            EXPECT_EQ(f.log.at(0), std::string("hook ") + c.firstHook) << c.what;
        else
            EXPECT_TRUE(f.log.empty()) << c.what;
        EXPECT_EQ(f.rifle().bulletsInMagazine, 4) << c.what << ": a miss uses its bullet too";
    }
}

TEST(Player, FiresAtItsIntervalUsesBulletsAndReloadsFromTheReserve) {
    Firing f;
    TestTarget* target = Target(10.f);
    // Held for 0.25 s at one shot per 0.1 s: shots at 0, 0.1 and 0.2.
    f.Fire(0.25);
    EXPECT_EQ(target->hits.size(), 3u);
    EXPECT_EQ(f.rifle().bulletsInMagazine, 2);

    // Reloading takes its time, fires nothing meanwhile, and tops the magazine up.
    f.rig.input->reloadPressed = true;
    f.engine.Step();
    EXPECT_TRUE(f.rig.player->isReloading());
    f.Fire(0.3);
    EXPECT_EQ(target->hits.size(), 3u) << "no shot while reloading";
    f.engine.RunFor(0.3);
    EXPECT_FALSE(f.rig.player->isReloading());
    EXPECT_EQ(f.rifle().bulletsInMagazine, 5);
    EXPECT_EQ(f.rifle().ammunition, 4);

    // Emptying the magazine reloads on its own; the last reserve only half fills it, and with
    // nothing left the trigger does nothing.
    f.Fire(0.45);
    EXPECT_EQ(f.rifle().bulletsInMagazine, 0);
    EXPECT_TRUE(f.rig.player->isReloading());
    f.engine.RunFor(0.6);
    EXPECT_EQ(f.rifle().bulletsInMagazine, 4);
    EXPECT_EQ(f.rifle().ammunition, 0);
    f.Fire(1.0);
    EXPECT_EQ(f.rifle().bulletsInMagazine, 0);
    EXPECT_FALSE(f.rig.player->isReloading());
    EXPECT_EQ(target->hits.size(), 3u + 5u + 4u);
}

namespace {

// What a game adds: a bonus when first active, and an auto-shoot style hook that holds the
// trigger before the kit's frame work.
class HookedPlayer : public shooter::Player {
public:
    bool partsFoundAtFirstActive = false;
    bool holdFire = false;

protected:
    void OnFirstActive() override {
        partsFoundAtFirstActive = bool(input) && bool(inventory) && bool(hitProcessor);
        hitPoints += 30.f;
    }
    void OnBeforeUpdate() override { input->fireHeld = holdFire; }
};

} // namespace

TEST(Player, HooksRunAfterTheSetUpAndBeforeTheFrameWork) {
    Engine engine;
    Floor();
    TestTarget* target = Target(10.f);
    PlayerRig rig = MakePlayer<HookedPlayer>();
    auto* player = static_cast<HookedPlayer*>(rig.player);
    EXPECT_TRUE(player->partsFoundAtFirstActive);
    EXPECT_FLOAT_EQ(player->hitPoints, 130.f);

    engine.Step();
    player->holdFire = true;
    rig.input->fireHeld = false;
    engine.Step();
    EXPECT_EQ(target->hits.size(), 1u) << "the hook's trigger fires in the same frame";
    player->holdFire = false;
    engine.RunFor(0.5);
    EXPECT_EQ(target->hits.size(), 1u);
}

TEST(Player, DiesOnceAtZeroHitPointsAndStopsMovingAndFiring) {
    Engine engine;
    Floor();
    TestTarget* target = Target(10.f);
    PlayerRig rig = MakePlayer();
    int deaths = 0;
    rig.player->onDeath.AddListener([&] { ++deaths; });
    engine.Step();

    shooter::DamageInfo hit;
    hit.amount = 60.f;
    rig.player->invulnerable = true;
    rig.player->ApplyDamage(hit);
    EXPECT_FLOAT_EQ(rig.player->hitPoints, 100.f) << "invulnerable";
    rig.player->invulnerable = false;
    rig.player->ApplyDamage(hit);
    EXPECT_FLOAT_EQ(rig.player->hitPoints, 40.f);
    EXPECT_FALSE(rig.player->IsDead());
    EXPECT_EQ(deaths, 0);

    rig.player->ApplyDamage(hit);
    EXPECT_TRUE(rig.player->IsDead());
    EXPECT_FLOAT_EQ(rig.player->hitPoints, 0.f);
    EXPECT_EQ(deaths, 1);
    rig.player->ApplyDamage(hit);
    EXPECT_EQ(deaths, 1);

    const Vector3 before = rig.position();
    rig.input->move = {0, 1};
    rig.input->fireHeld = true;
    engine.RunFor(0.5);
    EXPECT_TRUE(ApproxEqual(rig.position(), before));
    EXPECT_TRUE(target->hits.empty());
    EXPECT_EQ(deaths, 1);
}

TEST(Player, LookingAroundGoesOnFromAHeadingSetByOtherCode) {
    Engine engine;
    Floor();
    PlayerRig rig = MakePlayer();
    engine.Step();
    rig.camera->Look({5.f, 0.f}); // 2 degrees per unit: 10 degrees right of +Z
    EXPECT_NEAR(rig.go->transform().eulerAngles().y, 10.f, 1e-3f);
    // Placed facing 120 degrees (a hand-over point): the next look turns from there.
    rig.go->transform().SetEulerAngles({0.f, 120.f, 0.f});
    rig.camera->Look({5.f, 0.f});
    EXPECT_NEAR(rig.go->transform().eulerAngles().y, 130.f, 1e-3f);
    EXPECT_NEAR(rig.camera->transform().eulerAngles().y, 130.f, 1e-3f);
    rig.camera->Look({-5.f, 0.f});
    EXPECT_NEAR(rig.go->transform().eulerAngles().y, 120.f, 1e-3f);
}
