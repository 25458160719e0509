// The training ranges in the chain's scene: the player's own shots through the aim ray fell the
// targets, the range's tally ends the drill and the chain moves on a second later.
#include "game/world/Target.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "game/world/TargetController.h"
#include "tests/game/mission/CheckPointControllerFixture.h"

namespace {

using cptest::ChainScene;
using engine::GameObject;
using engine::Vector3;

// A target box of 1 unit with a Target on it, awake.
Target* MakeTarget(const std::string& name, const Vector3& at, tType type) {
    GameObject* go = GameObject::Create(name, false);
    go->transform().SetPosition(at);
    go->AddComponent<engine::BoxCollider>()->size = {1.f, 1.f, 1.f};
    auto* target = go->AddComponent<Target>();
    target->TargetType = type;
    go->SetActive(true);
    return target;
}

GameObject* Point(const std::string& name, const Vector3& at) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(at);
    return go;
}

struct Range : ChainScene {
    TargetController* controller = nullptr;
    void StartRange() {
        Start();
        controller = GameObject::Create("TargetController")->AddComponent<TargetController>();
        joystick->SetActive(false); // the range's checkpoint hides it
        ASSERT_TRUE(Draw(1));
    }
    size_t Logged(const char* line) { return engine.log().Count(line); }
};

TEST(Target, ThirdPistolHitEndsTheDrillOnceAndTheChainMovesOnASecondLaterInGameTime) {
    Range s;
    s.StartRange();
    const Vector3 front = cptest::kOpenGround + Vector3{0.f, 0.f, 10.f};
    std::vector<Target*> targets;
    for (int k = 0; k < 4; ++k)
        targets.push_back(MakeTarget("Target" + std::to_string(k),
                                     front + Vector3{3.f * k - 4.5f, 0.f, 0.f}, tType::statics));
    auto* fall = targets[0]->gameObject().AddComponent<engine::Animator>();
    fall->enabled = false;

    ASSERT_TRUE(s.ShootAt(targets[0]->gameObject()));
    EXPECT_TRUE(targets[0]->isHit);
    EXPECT_FALSE(targets[0]->move);
    EXPECT_TRUE(fall->enabled);                       // the fall animation plays
    ASSERT_TRUE(s.ShootAt(targets[0]->gameObject())); // a second hit changes nothing
    EXPECT_EQ(s.controller->hitCount, 1);
    EXPECT_EQ(s.Logged("gotHIt"), 1u);

    ASSERT_TRUE(s.ShootAt(targets[2]->gameObject()));
    ASSERT_TRUE(s.ShootAt(targets[1]->gameObject()));
    EXPECT_EQ(s.controller->hitCount, 3);
    EXPECT_EQ(s.Logged("pistol done"), 1u);
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{0});

    // Paused, the second does not pass.
    engine::Time::SetTimeScale(0.0001f);
    s.engine.RunFor(3.0);
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{0});
    EXPECT_FALSE(s.joystick->activeSelf());
    engine::Time::SetTimeScale(1.f);
    s.engine.RunFor(0.5);
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{0}); // 0.7 s after the third hit
    s.engine.RunFor(0.4);
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{1});
    EXPECT_TRUE(s.joystick->activeSelf());
    EXPECT_TRUE(s.DistanceShown());
    EXPECT_FALSE(s.ObjectiveDone(1)); // the training completes no objective

    // A fourth target hit later asks for nothing more.
    s.chain->showNext(0, false);
    ASSERT_TRUE(s.ShootAt(targets[3]->gameObject()));
    s.engine.RunFor(2.0);
    EXPECT_EQ(s.controller->hitCount, 4);
    EXPECT_EQ(s.Logged("pistol done"), 1u);
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{0});
    EXPECT_TRUE(s.NoErrors());
}

TEST(Target, SlidingTargetsEaseBetweenTheirEndsStopWhenHitAndTheSecondHitEndsTheDrill) {
    Range s;
    s.StartRange();
    const Vector3 front = cptest::kOpenGround + Vector3{0.f, 0.f, 12.f};
    GameObject* left = Point("Left", front + Vector3{-4.f, 0.f, 0.f});
    GameObject* right = Point("Right", front + Vector3{4.f, 0.f, 0.f});
    Target* a = MakeTarget("MovingA", front + Vector3{-2.f, 0.f, 0.f}, tType::moving);
    Target* b = MakeTarget("MovingB", front + Vector3{2.f, 0.f, 4.f}, tType::moving);
    for (Target* t : {a, b}) {
        t->startPt = &left->transform();
        t->endPt = &right->transform();
        t->speed = 0.6f;
    }

    // One frame covers speed x dt of the way to the end it heads for.
    const Vector3 before = a->transform().position();
    s.engine.Step();
    const float dt = engine::Time::deltaTime();
    EXPECT_NEAR(a->transform().position().x, before.x + (4.f - -2.f) * 0.6f * dt, 1e-4f);
    EXPECT_TRUE(a->moveRight);
    // It eases in and turns round within 1 unit of the end.
    ASSERT_TRUE(s.engine.RunUntil([&] { return !a->moveRight; }, 10.0));
    EXPECT_LT(engine::Distance(a->transform().position(), right->transform().position()), 1.f);
    EXPECT_GT(engine::Distance(a->transform().position(), right->transform().position()), 0.9f);

    ASSERT_TRUE(s.ShootAt(a->gameObject()));
    EXPECT_TRUE(a->isHit);
    const Vector3 stoppedAt = a->transform().position();
    s.engine.RunFor(0.5);
    EXPECT_EQ(a->transform().position(), stoppedAt);
    EXPECT_EQ(s.controller->hitCountMoving, 1);
    EXPECT_EQ(s.Logged("assalt done"), 0u);

    ASSERT_TRUE(s.ShootAt(b->gameObject()));
    EXPECT_EQ(s.controller->hitCountMoving, 2);
    EXPECT_EQ(s.controller->hitCount, 0);
    EXPECT_EQ(s.Logged("assalt done"), 1u);
    s.engine.RunFor(1.0);
    EXPECT_EQ(s.ShownCheckpoints(), std::vector<int>{2});
    EXPECT_TRUE(s.joystick->activeSelf());
    EXPECT_TRUE(s.NoErrors());
}

TEST(Target, SlidingTargetWithEndsCloserThanOneUnitTurnsEveryFrame) {
    Range s;
    s.StartRange();
    const Vector3 at = cptest::kOpenGround + Vector3{0.f, 0.f, 30.f};
    GameObject* start = Point("Start", at);
    GameObject* end = Point("End", at + Vector3{0.5f, 0.f, 0.f});
    Target* t = MakeTarget("Jitter", at + Vector3{0.2f, 0.f, 0.f}, tType::moving);
    t->startPt = &start->transform();
    t->endPt = &end->transform();
    std::vector<bool> directions;
    for (int frame = 0; frame < 4; ++frame) {
        s.engine.Step();
        directions.push_back(t->moveRight);
    }
    EXPECT_EQ(directions, (std::vector<bool>{false, true, false, true}));

    // A standing target does not move at all, whatever its ends.
    Target* still = MakeTarget("Still", at + Vector3{5.f, 0.f, 0.f}, tType::statics);
    still->startPt = &start->transform();
    still->endPt = &end->transform();
    const Vector3 p = still->transform().position();
    s.engine.RunFor(0.5);
    EXPECT_EQ(still->transform().position(), p);
}

} // namespace
