#include "kits/shooter/BodyPart.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "tests/kits/shooter/NpcTestScene.h"

namespace {

using engine::GameObject;
using shooter::DamageSource;

class HeadShotProbe : public shooter::NpcDamage {
public:
    int headShots = 0;

protected:
    void OnHeadShotKill(const shooter::DamageInfo&) override { ++headShots; }
};

struct Kill {
    npctest::NpcParts npc;
    HeadShotProbe* probe = nullptr;
    int headShotEvents = 0;
};

// An NPC with 10 hit points whose head and torso set off the slow-motion effect with `chance`.
void Spawn(Kill& k, float chance) {
    k.npc = npctest::MakeNpc<shooter::NpcAI, HeadShotProbe>({0.f, 0.f, 0.f});
    k.probe = static_cast<HeadShotProbe*>(k.npc.damage);
    k.npc.damage->hitPoints = 10.f;
    k.npc.head->slowMotionChance = chance;
    k.npc.body->slowMotionChance = chance;
    k.npc.damage->onHeadShotKill.AddListener([&k] { ++k.headShotEvents; });
    k.npc.root->SetActive(true);
}

// Body parts scale the damage they pass on.
TEST(BodyPart, ScalesTheDamageItPassesToItsNpc) {
    engine::Engine engine;
    Kill k;
    Spawn(k, 0.f);
    k.npc.damage->hitPoints = 100.f;
    npctest::Shoot(k.npc.head->gameObject(), 10.f);
    EXPECT_FLOAT_EQ(k.npc.damage->hitPoints, 80.f);
    npctest::Shoot(k.npc.body->gameObject(), 10.f);
    EXPECT_FLOAT_EQ(k.npc.damage->hitPoints, 70.f);
    EXPECT_EQ(k.npc.head->owner(), k.npc.damage);
}

// A kill is a head shot exactly when it goes through the head, is the player's, is no
// explosion, comes from within 15 units and the slow-motion effect triggers; the effect itself
// triggers for any killing hit by the player that is no explosion, with the part's chance.
TEST(BodyPart, HeadShotKillsFollowTheRule) {
    struct Case {
        const char* name;
        bool head;
        bool byPlayer;
        DamageSource source;
        float distance;
        float chance;
        float amount;
        bool headShot;
        bool slowMotion;
    };
    const Case cases[] = {
        {"head, player, 14 units", true, true, DamageSource::Bullet, 14.f, 1.f, 50.f, true, true},
        {"head, player, 15 units", true, true, DamageSource::Bullet, 15.f, 1.f, 50.f, true, true},
        {"head, player, 16 units", true, true, DamageSource::Bullet, 16.f, 1.f, 50.f, false, true},
        {"body, player", false, true, DamageSource::Bullet, 5.f, 1.f, 50.f, false, true},
        {"head, not the player", true, false, DamageSource::Bullet, 5.f, 1.f, 50.f, false, false},
        {"head, explosion", true, true, DamageSource::Explosion, 5.f, 1.f, 50.f, false, false},
        {"head, roll fails", true, true, DamageSource::Bullet, 5.f, 0.f, 50.f, false, false},
        {"head, does not kill", true, true, DamageSource::Bullet, 5.f, 1.f, 1.f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine engine;
        Kill k;
        Spawn(k, c.chance);
        engine.Step();
        GameObject& part = c.head ? k.npc.head->gameObject() : k.npc.body->gameObject();
        npctest::Shoot(part, c.amount, c.byPlayer, c.distance, c.source);
        EXPECT_EQ(k.probe->headShots, c.headShot ? 1 : 0);
        EXPECT_EQ(k.headShotEvents, c.headShot ? 1 : 0);
        EXPECT_EQ(engine::Time::timeScale() < 1.f, c.slowMotion);
    }
}

// With a chance between 0 and 1 the roll is drawn from the engine's seeded generator: some
// close head kills count and some do not, and the same seed gives the same ones.
TEST(BodyPart, TheSlowMotionRollUsesTheSeededGenerator) {
    auto run = [] {
        engine::Engine engine;
        std::vector<bool> counted;
        for (int i = 0; i < 40; ++i) {
            Kill k;
            Spawn(k, 0.5f);
            npctest::Shoot(k.npc.head->gameObject(), 50.f, true, 5.f);
            counted.push_back(k.probe->headShots == 1);
            engine::Time::SetTimeScale(1.f);
        }
        return counted;
    };
    const std::vector<bool> first = run();
    const auto hits = std::count(first.begin(), first.end(), true);
    EXPECT_GT(hits, 5);
    EXPECT_LT(hits, 35);
    EXPECT_EQ(run(), first);
}

// The slow-motion effect slows the game for its real-time length, then restores the time scale,
// unless something else (a menu) changed it meanwhile.
TEST(BodyPart, SlowMotionLastsItsRealTimeAndLeavesAnotherScaleAlone) {
    for (bool menuOpens : {false, true}) {
        SCOPED_TRACE(menuOpens ? "menu opens" : "plain");
        engine::Engine engine;
        Kill k;
        Spawn(k, 1.f);
        k.npc.damage->slowMotionScale = 0.25f;
        k.npc.damage->slowMotionSeconds = 1.f;
        engine.Step();
        npctest::Shoot(k.npc.body->gameObject(), 50.f);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.25f);
        engine.RunFor(0.9);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.25f);
        if (menuOpens) engine::Time::SetTimeScale(0.0001f);
        engine.RunFor(0.2);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), menuOpens ? 0.0001f : 1.f);
    }
}

} // namespace
