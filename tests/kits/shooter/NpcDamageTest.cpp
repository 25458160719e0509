#include "kits/shooter/NpcDamage.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "tests/kits/shooter/NpcTestScene.h"

namespace {

using engine::GameObject;
using engine::Ref;
using npctest::MakeNpc;
using npctest::Shoot;

// Records the hooks as the game's additions would use them: the death hook schedules a call on
// the dying NPC 1.3 seconds later.
class DeathProbe : public shooter::NpcDamage {
public:
    std::vector<std::string> order;
    int appearCalls = 0;
    int deathHookCalls = 0;
    bool deadAtHook = false, corpseAtHook = true, modelShownAtHook = false;
    float laterAt = -1.f;
    bool throwInHook = false;

    void Later() { laterAt = engine::Time::time(); }

protected:
    void OnAppear() override { ++appearCalls; }
    void OnBeforeDeath(const shooter::DamageInfo&) override {
        ++deathHookCalls;
        order.push_back("hook");
        deadAtHook = isDead;
        corpseAtHook = bool(corpse);
        modelShownAtHook = livingModel->activeSelf();
        Invoke(&DeathProbe::Later, 1.3f);
        if (throwInHook) throw std::runtime_error("hook failed");
    }
};

engine::AnimatorController* NpcController() {
    auto c = std::make_unique<engine::AnimatorController>();
    c->AddState("Idle", 1.f, true);
    c->AddState("Death", 1.f);
    return engine::Resources::Add("anim/npc", std::move(c));
}

// Shots through a body part's collider wear the NPC down; the killing one runs the death hook
// once, then the death event, then the kit's death: everything stops, the death animation plays,
// the corpse appears, and the object stays for its corpse phase, long enough for the call the
// hook scheduled, before it is destroyed. The corpse stays.
TEST(NpcDamage, EnoughShotsKillOnceLeaveTheCorpseAndRemoveTheNpcAfterItsCorpsePhase) {
    engine::Engine engine;
    npctest::AddFloor();
    auto npc = MakeNpc<shooter::NpcAI, DeathProbe>({3.f, 0.f, 2.f});
    npc.root->transform().SetRotation(engine::Euler(0.f, 90.f, 0.f));
    auto* probe = static_cast<DeathProbe*>(npc.damage);
    auto* animator = npc.root->AddComponent<engine::Animator>();
    animator->runtimeAnimatorController = NpcController();
    npc.damage->hitPoints = 100.f;
    npc.damage->corpseSeconds = 5.f;
    npc.damage->onDeath.AddListener([&] { probe->order.push_back("onDeath"); });
    npc.root->SetActive(true);
    engine.RunFrames(2);
    EXPECT_EQ(probe->appearCalls, 1);

    GameObject& torso = npc.body->gameObject();
    for (int i = 0; i < 3; ++i)
        Shoot(torso, 30.f);
    EXPECT_FLOAT_EQ(npc.damage->hitPoints, 10.f);
    EXPECT_FALSE(npc.damage->isDead);
    EXPECT_EQ(probe->deathHookCalls, 0);

    const float deathTime = engine::Time::time();
    Shoot(torso, 30.f);
    EXPECT_EQ(probe->deathHookCalls, 1);
    EXPECT_EQ(probe->order, (std::vector<std::string>{"hook", "onDeath"}));
    EXPECT_TRUE(probe->deadAtHook);
    EXPECT_FALSE(probe->corpseAtHook);
    EXPECT_TRUE(probe->modelShownAtHook);

    EXPECT_TRUE(npc.damage->isDead);
    EXPECT_TRUE(shooter::FindDamageable(npc.head->gameObject())->IsDead());
    GameObject* corpse = npc.damage->corpse.get();
    ASSERT_NE(corpse, nullptr);
    EXPECT_NE(corpse, npc.corpse); // a copy of the template, which stays as it was
    EXPECT_FALSE(npc.corpse->activeSelf());
    EXPECT_TRUE(corpse->activeInHierarchy());
    EXPECT_EQ(corpse->transform().parent(), nullptr);
    EXPECT_TRUE(
        engine::ApproxEqual(corpse->transform().position(), npc.root->transform().position()));
    EXPECT_TRUE(
        engine::ApproxEqual(corpse->transform().rotation(), npc.root->transform().rotation()));
    EXPECT_FALSE(npc.model->activeSelf());
    EXPECT_EQ(npc.ai->state, shooter::NpcState::Dead);
    EXPECT_FALSE(npc.ai->enabled);
    EXPECT_FALSE(npc.attack->enabled);
    EXPECT_FALSE(npc.agent->enabled);
    EXPECT_FALSE(torso.GetComponent<engine::BoxCollider>()->enabled);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Death"));

    Shoot(npc.head->gameObject(), 30.f);
    shooter::DamageInfo direct;
    direct.amount = 30.f;
    npc.damage->ApplyDamage(direct);
    EXPECT_EQ(probe->deathHookCalls, 1);
    EXPECT_FLOAT_EQ(npc.damage->hitPoints, -20.f);

    Ref<GameObject> root = npc.root, leftBehind = corpse;
    engine.RunFor(1.4);
    ASSERT_TRUE(root);
    EXPECT_NEAR(probe->laterAt, deathTime + 1.3f, 1.f / 60.f + 1e-4f);
    engine.RunFor(3.5); // 4.9 s after the death
    EXPECT_TRUE(root);
    engine.RunFor(0.2);
    EXPECT_FALSE(root);
    ASSERT_TRUE(leftBehind);
    EXPECT_TRUE(leftBehind->activeInHierarchy());
    EXPECT_TRUE(engine.log().Errors().empty());
}

// A death hook that throws is logged; the death goes on as usual.
TEST(NpcDamage, AFailingDeathHookIsLoggedAndTheDeathGoesOn) {
    engine::Engine engine;
    auto npc = MakeNpc<shooter::NpcAI, DeathProbe>({0.f, 0.f, 0.f});
    auto* probe = static_cast<DeathProbe*>(npc.damage);
    probe->throwInHook = true;
    npc.damage->hitPoints = 10.f;
    npc.damage->corpseSeconds = 2.f;
    int deathEvents = 0;
    npc.damage->onDeath.AddListener([&] { ++deathEvents; });
    npc.root->SetActive(true);
    engine.Step();

    Shoot(npc.body->gameObject(), 50.f);
    EXPECT_TRUE(engine.log().Contains("OnBeforeDeath"));
    EXPECT_EQ(deathEvents, 1);
    ASSERT_TRUE(npc.damage->corpse);
    EXPECT_TRUE(npc.damage->corpse->activeInHierarchy());
    Ref<GameObject> root = npc.root;
    engine.RunFor(2.1);
    EXPECT_FALSE(root);
}

} // namespace
