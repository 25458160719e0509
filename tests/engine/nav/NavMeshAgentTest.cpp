/*
 * Runs nav mesh agents in a live engine and checks where their objects end up. Small helpers put
 * box colliders and agents into the scene, and the mesh is built from those colliders when the
 * first agent needs it, so ground and walls have to be in place before an agent is added. A test
 * then gives orders through the agent, advances the engine by frames or seconds, and compares the
 * object's transform with what the agent reports. Orders take effect at once, whereas walking and
 * noticing a moved transform need engine steps.
 */
#include "engine/nav/NavMeshAgent.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/nav/NavComponents.h"
#include "engine/nav/NavMeshService.h"
#include "engine/nav/NavWalkable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/Instantiate.h"
#include "tests/engine/nav/NavTestScenes.h"

namespace {

using engine::BoxCollider;
using engine::GameObject;
using engine::NavMeshAgent;
using engine::NavMeshPathStatus;
using engine::NavMeshService;
using engine::NavWalkable;
using engine::Vector3;
using navtest::Rect;

// Height is left out, so an agent held above the floor by its base offset still measures 0 from a
// destination straight below it.
float HorizontalDistance(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// A static box collider; a NavWalkable on it makes it ground.
GameObject* AddBlock(const std::string& name, const Vector3& center, const Vector3& size,
                     bool walkable) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(center);
    go->AddComponent<BoxCollider>()->size = size;
    if (walkable) go->AddComponent<NavWalkable>();
    return go;
}

// Ground whose top is at height y over the rectangle.
GameObject* AddFloor(const std::string& name, const Rect& r, float y = 0.f) {
    // The slab is 0.2 m thick and centred 0.1 m below y, which puts its top at y - 0.1 + 0.1 = y.
    return AddBlock(name, {(r.minX + r.maxX) * 0.5f, y - 0.1f, (r.minZ + r.maxZ) * 0.5f},
                    {r.maxX - r.minX, 0.2f, r.maxZ - r.minZ}, true);
}

// The wall stands on y = 0: its centre is at half its height, so the default 2 m spans 0 to 2. It
// gets no NavWalkable and therefore counts as an obstacle.
GameObject* AddWall(const std::string& name, const Rect& r, float height = 2.f) {
    return AddBlock(name, {(r.minX + r.maxX) * 0.5f, height * 0.5f, (r.minZ + r.maxZ) * 0.5f},
                    {r.maxX - r.minX, height, r.maxZ - r.minZ}, false);
}

// The object is created inactive so that position, stopping distance and base offset are all set
// before the agent first becomes active. Activation puts it on the mesh without a frame being run:
// callers check isOnNavMesh() right after this returns.
NavMeshAgent* AddAgent(const Vector3& at, float stoppingDistance = 0.f, float baseOffset = 0.f) {
    GameObject* go = GameObject::Create("Walker", false);
    go->transform().SetPosition(at);
    auto* agent = go->AddComponent<NavMeshAgent>();
    agent->stoppingDistance = stoppingDistance;
    agent->baseOffset = baseOffset;
    go->SetActive(true);
    return agent;
}

// Reads the object's transform, not the agent's own nextPosition(), so the tests see what the rest
// of the scene would see.
Vector3 PositionOf(const NavMeshAgent* agent) {
    return agent->transform().position();
}

// The 20 x 20 m course with a block across the straight line from kStart to kEnd.
class NavMeshAgentCourse : public testing::Test {
protected:
    void SetUp() override {
        // Both colliders go in before a test adds its agent, because a collider added after the
        // build stays unknown to the mesh until a rebuild.
        AddFloor("Floor", navtest::kCourseFloor);
        AddWall("Block", navtest::kBlock);
    }

    // GoogleTest makes a new fixture object for each test, so every course test starts with its
    // own engine, constructed before SetUp() fills the scene.
    engine::Engine engine;
};

// The agent walks around the block, never through it, its remaining distance only shrinks, and
// its object comes to rest at the stopping distance from the destination.
TEST_F(NavMeshAgentCourse, WalksTheTransformAroundTheObstacle) {
    for (float stopping : {0.f, 1.5f}) {
        SCOPED_TRACE(stopping);
        // The base offset of 1 keeps the object's height apart from the floor's, so a walk that
        // dropped the offset would show in the y checks.
        NavMeshAgent* agent = AddAgent(navtest::kStart, stopping, 1.f);
        ASSERT_TRUE(agent->isOnNavMesh());
        EXPECT_NEAR(PositionOf(agent).y, 1.f, 1e-3f) << "placed baseOffset above the floor";
        ASSERT_TRUE(agent->SetDestination(navtest::kEnd));
        EXPECT_TRUE(agent->hasPath());
        EXPECT_FALSE(agent->pathPending());
        EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
        const float total = agent->remainingDistance();
        EXPECT_GT(total, HorizontalDistance(navtest::kStart, navtest::kEnd) + 1.f)
            << "the path goes round the block";

        // Path length / speed plus time to speed up and brake, with some slack.
        const int bound = static_cast<int>((total / agent->speed + 2.f) * 60.f);
        // For a path of 21 m at 3.5 m/s the bound would be (6 + 2) x 60 = 480 frames. It turns an
        // agent that never arrives into a failed check after the loop instead of an endless one.
        float last = total;
        int frames = 0;
        while (agent->remainingDistance() > stopping + 1e-3f && frames < bound) {
            engine.Step();
            ++frames;
            // The 0.3 margin asks for clearance from the block's sides, not merely for a centre
            // that is outside it.
            ASSERT_FALSE(navtest::kBlock.Contains(PositionOf(agent), 0.3f))
                << "inside the block at frame " << frames;
            // The small tolerance absorbs rounding; a real step backwards along the path would
            // exceed it and stop the test at that frame.
            ASSERT_LE(agent->remainingDistance(), last + 1e-4f) << "frame " << frames;
            last = agent->remainingDistance();
            ASSERT_LE(engine::Magnitude(agent->velocity()), agent->speed + 1e-3f);
        }
        EXPECT_LE(agent->remainingDistance(), stopping + 1e-3f) << "after " << frames << " frames";
        // The loop ends as soon as the distance is reached, when the agent may still be slowing
        // down. A few more frames let the velocity become exactly zero, which the next check
        // compares without a tolerance.
        engine.RunFrames(5);
        EXPECT_EQ(agent->velocity(), Vector3(0.f)) << "at rest";
        // Arriving does not discard the path: hasPath() stays true and the status stays complete
        // until something else changes them.
        EXPECT_TRUE(agent->hasPath());
        EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
        EXPECT_NEAR(HorizontalDistance(PositionOf(agent), navtest::kEnd), stopping,
                    stopping > 0 ? 0.3f : 1e-3f);
        EXPECT_NEAR(PositionOf(agent).y, 1.f, 1e-3f);
        // The object stands at y = 1 here, so this equality also shows that nextPosition()
        // includes the base offset.
        EXPECT_EQ(agent->nextPosition(), PositionOf(agent));
        // It last walked towards +x, and the object turned to face that way.
        EXPECT_GT(agent->transform().forward().x, 0.5f);
        // Destruction is deferred, so a step is run to complete it; otherwise the next round would
        // start with the previous agent still in the scene.
        engine::Destroy(&agent->gameObject());
        engine.Step();
    }
}

// A successful warp places the object at once and drops the path, so the old destination must not
// pull it away again. A failed warp leaves position and mesh contact as they were.
TEST_F(NavMeshAgentCourse, WarpMovesWithoutWalking) {
    NavMeshAgent* agent = AddAgent(navtest::kStart);
    ASSERT_TRUE(agent->SetDestination(navtest::kEnd));
    engine.RunFrames(30);

    // The agent is in the middle of a walk here, so there is a path and a velocity for the warp to
    // clear. The target is 0.5 m above the floor to show the snap down to it.
    ASSERT_TRUE(agent->Warp({15.f, 0.5f, 3.f}));
    EXPECT_LT(HorizontalDistance(PositionOf(agent), {15.f, 0.f, 3.f}), 1e-3f);
    EXPECT_NEAR(PositionOf(agent).y, 0.f, 1e-3f) << "snapped onto the floor";
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathInvalid);
    EXPECT_EQ(agent->velocity(), Vector3(0.f));
    // Kept for exact comparison, both after 30 idle frames and after the refused warp.
    const Vector3 warped = PositionOf(agent);
    engine.RunFrames(30);
    EXPECT_EQ(PositionOf(agent), warped) << "no walk after a warp";

    EXPECT_FALSE(agent->Warp({200.f, 0.f, 200.f})) << "off the mesh";
    EXPECT_EQ(PositionOf(agent), warped);
    EXPECT_TRUE(agent->isOnNavMesh());
}

// Disabling halts the object where it stands; enabling lets it walk on to its destination.
TEST_F(NavMeshAgentCourse, DisabledAgentDoesNotMove) {
    NavMeshAgent* agent = AddAgent(navtest::kStart);
    ASSERT_TRUE(agent->SetDestination(navtest::kEnd));
    engine.RunFrames(30);
    const Vector3 halted = PositionOf(agent);
    // Makes sure the agent really was walking; one that had never left the start would pass the
    // halted checks below for the wrong reason.
    ASSERT_GT(HorizontalDistance(halted, navtest::kStart), 0.5f);

    // Clearing the flag works without a step: mesh contact and velocity are already gone on the
    // next lines.
    agent->enabled = false;
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_EQ(agent->velocity(), Vector3(0.f));
    // The point lies on the course floor, so the refusal comes from the agent being disabled and
    // not from the target.
    EXPECT_FALSE(agent->SetDestination({2.f, 0.f, 2.f})) << "a disabled agent takes no orders";
    EXPECT_FALSE(agent->Warp({2.f, 0.f, 2.f}));
    engine.RunFor(1.0);
    EXPECT_EQ(PositionOf(agent), halted);

    // The object's deactivation halts it the same way.
    agent->enabled = true;
    // No frame runs between enabling the agent and deactivating its object, so it cannot walk in
    // between and the same halted position still applies.
    agent->gameObject().SetActive(false);
    engine.RunFor(1.0);
    EXPECT_EQ(PositionOf(agent), halted);

    // The destination is not given again. It has to survive both interruptions for the agent to
    // reach it below.
    agent->gameObject().SetActive(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(engine.RunUntil([&] { return agent->remainingDistance() < 1e-3f; }, 10.0));
    // remainingDistance() is also 0 for an agent without a path, so only the position proves that
    // it arrived.
    EXPECT_LT(HorizontalDistance(PositionOf(agent), navtest::kEnd), 1e-3f);
}

// With a time scale of 0 frames still run but the agent makes no progress, and it resumes its walk
// without a new order once the scale is back.
TEST_F(NavMeshAgentCourse, StandsStillWhileTimeIsStopped) {
    NavMeshAgent* agent = AddAgent(navtest::kStart);
    ASSERT_TRUE(agent->SetDestination(navtest::kEnd));
    engine.RunFrames(10);
    engine::Time::SetTimeScale(0.f);
    const Vector3 held = PositionOf(agent);
    engine.RunFor(1.0);
    EXPECT_EQ(PositionOf(agent), held);
    // The scale has to be restored before the second half; at 0 the ten frames below would move
    // nothing.
    engine::Time::SetTimeScale(1.f);
    engine.RunFrames(10);
    EXPECT_GT(HorizontalDistance(PositionOf(agent), held), 0.1f);
}

// Code that moves the object is obeyed: the agent carries on from the new place.
TEST_F(NavMeshAgentCourse, PicksUpATransformMovedByCode) {
    NavMeshAgent* agent = AddAgent(navtest::kStart);
    ASSERT_TRUE(agent->SetDestination(navtest::kEnd));
    engine.RunFrames(20);
    const Vector3 moved{16.f, 0.f, 3.f};
    agent->transform().SetPosition(moved);
    // The new transform position is picked up during a step, so one is needed before the agent's
    // state is read.
    engine.Step();
    // The 0.2 m leaves room for the walking the agent may already do within that one frame.
    EXPECT_LT(HorizontalDistance(PositionOf(agent), moved), 0.2f) << "not pulled back";
    EXPECT_TRUE(agent->hasPath());
    // The bound is the straight line from the new place, so a path still measured from the old one
    // would be too long to pass.
    EXPECT_LT(agent->remainingDistance(), HorizontalDistance(moved, navtest::kEnd) + 0.1f);
    EXPECT_TRUE(engine.RunUntil([&] { return agent->remainingDistance() < 1e-3f; }, 10.0));
    EXPECT_LT(HorizontalDistance(PositionOf(agent), navtest::kEnd), 1e-3f);

    // Placed off the mesh by code, it stops there, off the mesh, and takes no orders.
    agent->transform().SetPosition({50.f, 0.f, 50.f});
    engine.RunFrames(3);
    // Compared exactly: the agent must neither snap back to the mesh nor nudge the object.
    EXPECT_EQ(PositionOf(agent), Vector3(50.f, 0.f, 50.f));
    EXPECT_FALSE(agent->isOnNavMesh());
    // The start point is on the mesh, so the order is refused because of where the agent stands.
    EXPECT_FALSE(agent->SetDestination(navtest::kStart));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathInvalid);
}

// A wall added after the first build is seen once the mesh is rebuilt; a walk in progress is
// planned again around it.
TEST_F(NavMeshAgentCourse, RebuildReplansWalksInProgress) {
    // Both points share z = 2, so the first path is 18 - 2 = 16 m long.
    const Vector3 from{2.f, 0.f, 2.f}, to{18.f, 0.f, 2.f};
    NavMeshAgent* agent = AddAgent(from);
    ASSERT_TRUE(agent->SetDestination(to));
    EXPECT_NEAR(agent->remainingDistance(), 16.f, 1e-2f) << "a straight line";
    // Covers x 7 to 8 and z 0 to 5, which cuts the line at z = 2.
    const Rect wall{7.f, 0.f, 8.f, 5.f};
    AddWall("Fence", wall);
    // Remembered because activating the agent has already caused a build; the check is on the
    // difference that one Rebuild() makes.
    const int builds = NavMeshService::Current().buildCount();
    ASSERT_TRUE(NavMeshService::Current().Rebuild());
    EXPECT_EQ(NavMeshService::Current().buildCount(), builds + 1);
    EXPECT_TRUE(agent->hasPath());
    // Passing the wall at its z = 5 end takes at least 5.83 + 1 + 10.44 = 17.27 m, even before any
    // clearance for the agent.
    EXPECT_GT(agent->remainingDistance(), 17.f) << "round the new wall";
    int frames = 0;
    // The 600 frames only limit a walk that never ends; the position check after the loop then
    // reports it.
    while (agent->remainingDistance() > 1e-3f && frames++ < 600) {
        engine.Step();
        ASSERT_FALSE(wall.Contains(PositionOf(agent), 0.3f)) << "frame " << frames;
    }
    EXPECT_LT(HorizontalDistance(PositionOf(agent), to), 1e-3f);
}

// An NPC cloned from a template at a spawn point stands on the mesh there and walks with the
// template's settings.
TEST_F(NavMeshAgentCourse, ClonedAgentWalksWithTheTemplatesSettings) {
    engine::RegisterNavComponents(engine::Registry::Global());
    // The template is never activated, so it takes no part in the walk and only supplies settings
    // to the copy.
    GameObject* npc = GameObject::Create("Npc", false);
    auto* original = npc->AddComponent<NavMeshAgent>();
    original->speed = 6.f;
    original->stoppingDistance = 1.f;
    original->baseOffset = 0.5f;
    original->updateRotation = false;

    GameObject* copy = engine::Instantiate(npc, {3.f, 0.f, 3.f}, engine::Identity());
    copy->SetActive(true);
    auto* agent = copy->GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_TRUE(agent->isOnNavMesh());
    // The spawn point was at y = 0, so the height of 0.5 comes from the copied base offset.
    EXPECT_NEAR(PositionOf(agent).y, 0.5f, 1e-3f);
    ASSERT_TRUE(agent->SetDestination({17.f, 0.f, 3.f}));
    engine.RunFor(1.0);
    // The route is 14 m and the agent stops 1 m short. At 6 m/s those 13 m take over two seconds,
    // so after one second it is still at full speed.
    EXPECT_NEAR(engine::Magnitude(agent->velocity()), 6.f, 1e-3f);
    EXPECT_TRUE(engine.RunUntil([&] { return agent->velocity() == Vector3(0.f); }, 5.0));
    EXPECT_NEAR(HorizontalDistance(PositionOf(agent), {17.f, 0.f, 3.f}), 1.f, 1e-2f);
    EXPECT_EQ(agent->transform().rotation(), engine::Identity()) << "updateRotation was off";
}

// An order to a place the mesh does not connect to is still accepted. The agent walks to the end
// of the partial path and keeps reporting it as partial after arriving.
TEST(NavMeshAgent, UnreachablePlatformGivesPartialPath) {
    engine::Engine engine;
    AddFloor("Near", navtest::kNearFloor);
    AddFloor("Island", navtest::kIsland);
    NavMeshAgent* agent = AddAgent({2.f, 0.f, 5.f});
    ASSERT_TRUE(agent->SetDestination({35.f, 0.f, 5.f}));
    EXPECT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
    // The remaining distance counts to the end of the partial path: it falls to zero near x = 19.5
    // although the destination at x = 35 is some 15 m further on.
    EXPECT_TRUE(engine.RunUntil([&] { return agent->remainingDistance() < 1e-3f; }, 10.0));
    EXPECT_LT(HorizontalDistance(PositionOf(agent), {19.5f, 0.f, 5.f}), 0.4f)
        << "at the edge closest to the platform";
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
}

// Without walkable ground the build fails once, with one error line; agents stay off the mesh
// and report invalid paths.
TEST(NavMeshAgent, SceneWithoutWalkableGroundLogsOneError) {
    engine::Engine engine;
    AddWall("Block", navtest::kBlock);
    // Two agents each ask for a mesh that cannot be built, which is what makes the single error
    // line below worth checking.
    NavMeshAgent* first = AddAgent(navtest::kStart);
    NavMeshAgent* second = AddAgent(navtest::kEnd);
    EXPECT_FALSE(first->isOnNavMesh());
    EXPECT_FALSE(first->SetDestination(navtest::kEnd));
    EXPECT_FALSE(second->SetDestination(navtest::kStart));
    EXPECT_FALSE(second->Warp(navtest::kStart));
    // Frames are run as well, so that a build retried on each update would show up as further
    // errors.
    engine.RunFor(0.5);
    for (NavMeshAgent* agent : {first, second}) {
        EXPECT_FALSE(agent->hasPath());
        EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathInvalid);
        EXPECT_EQ(agent->remainingDistance(), 0.f);
        EXPECT_EQ(agent->velocity(), Vector3(0.f));
    }
    EXPECT_EQ(PositionOf(first), navtest::kStart);
    EXPECT_EQ(PositionOf(second), navtest::kEnd);
    // An assertion rather than an expectation, because the following lines read element 0.
    ASSERT_EQ(engine.log().Errors().size(), 1u);
    EXPECT_NE(engine.log().Errors()[0].find("nav mesh"), std::string::npos)
        << engine.log().Errors()[0];
    EXPECT_FALSE(NavMeshService::Current().lastError().empty());
}

// Each scene gets its own mesh, built from its own colliders when its first agent needs it. An
// agent kept across the switch loses its walk and stands on the new mesh once it is put there.
TEST(NavMeshAgent, SceneSwitchBuildsTheNewScenesMesh) {
    engine::Engine engine;
    AddFloor("Near", navtest::kNearFloor);
    NavMeshAgent* old = AddAgent({2.f, 0.f, 5.f});
    ASSERT_TRUE(old->SetDestination({18.f, 0.f, 5.f}));
    NavMeshAgent* kept = AddAgent({2.f, 0.f, 8.f});
    // Agents made by AddAgent() are all called "Walker"; renaming this one keeps the later
    // Find("Walker") from returning it.
    kept->gameObject().name = "Kept";
    engine::DontDestroyOnLoad(&kept->gameObject());
    ASSERT_TRUE(kept->SetDestination({18.f, 0.f, 8.f}));
    engine.RunFrames(10);
    auto& service = NavMeshService::Current();
    // Two agents are active in this scene, yet they share one build.
    EXPECT_EQ(service.buildCount(), 1);

    // Objects created from here until ActivateBuiltScene() belong to the new scene. The first
    // agent's pointer is not used after the switch, since only the kept object is carried over.
    engine.BeginSceneBuild("Island", 1);
    AddFloor("Island", navtest::kIsland);
    AddAgent({32.f, 0.f, 5.f});
    engine.ActivateBuiltScene();
    EXPECT_EQ(service.buildCount(), 2);
    auto* agent = GameObject::Find("Walker")->GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->SetDestination({38.f, 0.f, 8.f}));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_FALSE(agent->Warp({5.f, 0.f, 5.f})) << "the old scene's floor is gone from the mesh";
    EXPECT_TRUE(engine.RunUntil([&] { return agent->remainingDistance() < 1e-3f; }, 10.0));

    const Vector3 stranded = PositionOf(kept);
    EXPECT_FALSE(kept->hasPath());
    EXPECT_FALSE(kept->isOnNavMesh()) << "its old floor is gone";
    // The target is on the new mesh, so the refusal comes from the agent still standing where the
    // old floor was.
    EXPECT_FALSE(kept->SetDestination({35.f, 0.f, 5.f}));
    EXPECT_EQ(PositionOf(kept), stranded);
    kept->transform().SetPosition({31.f, 0.f, 2.f});
    // Unlike activation or a warp, a position set on the transform is noticed only when the engine
    // steps.
    engine.Step();
    EXPECT_TRUE(kept->isOnNavMesh());
    EXPECT_TRUE(kept->SetDestination({35.f, 0.f, 5.f}));
    EXPECT_EQ(kept->pathStatus(), NavMeshPathStatus::PathComplete);
    // Moving the kept agent onto the mesh reuses the one the new scene already has.
    EXPECT_EQ(service.buildCount(), 2);
    EXPECT_TRUE(engine.log().Errors().empty());
}

} // namespace
