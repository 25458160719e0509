#include "engine/nav/NavAgentMotor.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/nav/NavMesh.h"
#include "tests/engine/nav/NavTestScenes.h"

namespace {

using engine::NavAgentMotor;
using engine::NavMesh;
using engine::NavPathStatus;
using engine::Vector3;
using namespace navtest;

constexpr float kDt = 1.f / 60.f;

float HorizontalDistance(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

class NavAgentMotorTest : public testing::Test {
protected:
    void SetUp() override {
        mesh = BuildCourse();
        ASSERT_NE(mesh, nullptr);
    }

    // Ticks until the agent arrives or maxTicks pass; returns the ticks used.
    int RunUntilArrived(NavAgentMotor& agent, int maxTicks) {
        int ticks = 0;
        while (!agent.arrived() && ticks < maxTicks) {
            agent.Tick(kDt);
            ++ticks;
        }
        return ticks;
    }

    std::unique_ptr<NavMesh> mesh;
};

// The agent walks around the block, never through it, its remaining distance only shrinks, and
// it comes to rest at the stopping distance from the destination.
TEST_F(NavAgentMotorTest, WalksAroundObstacleAndStopsAtStoppingDistance) {
    for (float stopping : {0.f, 1.5f}) {
        SCOPED_TRACE(stopping);
        NavAgentMotor agent(mesh.get(), kStart);
        agent.stoppingDistance = stopping;
        ASSERT_TRUE(agent.SetDestination(kEnd));
        EXPECT_TRUE(agent.hasPath());
        EXPECT_FALSE(agent.pathPending());
        EXPECT_EQ(agent.pathStatus(), NavPathStatus::Complete);
        const float total = agent.remainingDistance();
        EXPECT_NEAR(total, NavMesh::PathLength(agent.path()), 1e-3f);

        // Path length / speed plus time to speed up and brake, with some slack.
        const int bound = static_cast<int>((total / agent.speed + 2.f) / kDt);
        float last = total;
        float topSpeed = 0.f;
        int ticks = 0;
        while (!agent.arrived() && ticks < bound) {
            agent.Tick(kDt);
            ++ticks;
            ASSERT_FALSE(kBlock.Contains(agent.position(), 0.3f))
                << "inside the block at tick " << ticks;
            ASSERT_LE(agent.remainingDistance(), last + 1e-4f) << "tick " << ticks;
            last = agent.remainingDistance();
            topSpeed = std::max(topSpeed, engine::Magnitude(agent.velocity()));
        }
        ASSERT_TRUE(agent.arrived()) << "after " << ticks << " ticks";
        EXPECT_GE(ticks, static_cast<int>((total - stopping) / agent.speed / kDt)) << "too fast";
        EXPECT_LE(topSpeed, agent.speed + 1e-3f);
        EXPECT_NEAR(agent.remainingDistance(), stopping, 1e-3f);
        EXPECT_NEAR(HorizontalDistance(agent.position(), kEnd), stopping,
                    stopping > 0 ? 0.3f : 1e-3f);

        // At rest: further ticks change nothing.
        const Vector3 rest = agent.position();
        for (int i = 0; i < 30; ++i)
            agent.Tick(kDt);
        EXPECT_EQ(agent.position(), rest);
        EXPECT_EQ(agent.velocity(), Vector3(0.f));
        EXPECT_TRUE(agent.hasPath());
    }
}

TEST_F(NavAgentMotorTest, IsStoppedBrakesAndHoldsThenResumes) {
    NavAgentMotor agent(mesh.get(), kStart);
    ASSERT_TRUE(agent.SetDestination(kEnd));
    for (int i = 0; i < 60; ++i)
        agent.Tick(kDt);
    agent.isStopped = true;
    const float before = agent.remainingDistance();
    for (int i = 0; i < 60; ++i)
        agent.Tick(kDt); // braking at 8 m/s² from 3.5 m/s takes < 0.5 s
    const Vector3 held = agent.position();
    const float braked = before - agent.remainingDistance();
    EXPECT_GT(braked, 0.f) << "it slows down rather than freezing";
    EXPECT_LT(braked, 1.f);
    for (int i = 0; i < 60; ++i)
        agent.Tick(kDt);
    EXPECT_EQ(agent.position(), held);
    EXPECT_TRUE(agent.hasPath());

    agent.isStopped = false;
    RunUntilArrived(agent, 600);
    EXPECT_TRUE(agent.arrived());
    EXPECT_LT(HorizontalDistance(agent.position(), kEnd), 1e-3f);
}

TEST_F(NavAgentMotorTest, TurnsTowardsWalkingDirectionAtAngularSpeed) {
    // Facing +Z (identity), sent along -X: a 90 degree turn at 120 degrees per second.
    NavAgentMotor agent(mesh.get(), {6.f, 0.f, 3.f});
    ASSERT_TRUE(agent.SetDestination({1.f, 0.f, 3.f}));
    engine::Quaternion previous = agent.rotation();
    for (int i = 0; i < 30; ++i) {
        agent.Tick(kDt);
        EXPECT_LE(engine::Angle(previous, agent.rotation()), agent.angularSpeed * kDt + 1e-2f);
        previous = agent.rotation();
    }
    for (int i = 0; i < 30; ++i)
        agent.Tick(kDt);
    const Vector3 facing = engine::Rotate(agent.rotation(), engine::Vec3::forward);
    EXPECT_NEAR(facing.x, -1.f, 1e-3f);
    EXPECT_NEAR(facing.y, 0.f, 1e-4f);
}

TEST_F(NavAgentMotorTest, WarpTeleportsWithoutPath) {
    NavAgentMotor agent(mesh.get(), kStart);
    ASSERT_TRUE(agent.SetDestination(kEnd));
    for (int i = 0; i < 30; ++i)
        agent.Tick(kDt);

    ASSERT_TRUE(agent.Warp({15.f, 0.5f, 3.f}));
    EXPECT_LT(HorizontalDistance(agent.position(), {15.f, 0.f, 3.f}), 1e-3f);
    EXPECT_NEAR(agent.position().y, 0.f, 1e-3f) << "snapped onto the mesh";
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), 0.f);
    EXPECT_EQ(agent.velocity(), Vector3(0.f));
    const Vector3 warped = agent.position();
    agent.Tick(kDt);
    EXPECT_EQ(agent.position(), warped);

    EXPECT_FALSE(agent.Warp({200.f, 0.f, 200.f})) << "off the mesh";
    EXPECT_EQ(agent.position(), warped);

    // From the new place it paths again.
    ASSERT_TRUE(agent.SetDestination({15.f, 0.f, 17.f}));
    RunUntilArrived(agent, 600);
    EXPECT_LT(HorizontalDistance(agent.position(), {15.f, 0.f, 17.f}), 1e-3f);
}

TEST(NavAgentMotor, DestinationsWithoutPath) {
    auto islands = BuildIslands();
    ASSERT_NE(islands, nullptr);
    NavAgentMotor agent(islands.get(), {2.f, 0.f, 5.f});

    // Unreachable: walks to the closest point and stops there.
    ASSERT_TRUE(agent.SetDestination({35.f, 0.f, 5.f}));
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::Partial);
    int ticks = 0;
    while (!agent.arrived() && ticks++ < 600)
        agent.Tick(kDt);
    EXPECT_TRUE(agent.arrived());
    EXPECT_LT(HorizontalDistance(agent.position(), {19.5f, 0.f, 5.f}), 0.4f);

    // Off the mesh: refused, the path is dropped and the agent stays put.
    const Vector3 here = agent.position();
    EXPECT_FALSE(agent.SetDestination({80.f, 0.f, 80.f}));
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::Invalid);
    agent.Tick(kDt);
    EXPECT_EQ(agent.position(), here);

    // Without a mesh nothing can be planned; Warp places the agent but reports it off the mesh.
    NavAgentMotor loose;
    EXPECT_FALSE(loose.SetDestination({1.f, 0.f, 1.f}));
    EXPECT_FALSE(loose.Warp({4.f, 0.f, 4.f}));
    EXPECT_EQ(loose.position(), Vector3(4.f, 0.f, 4.f));
}

} // namespace
