/*
 * Checks which colliders of a scene become nav mesh geometry, and with what shape and surface.
 * Scenes are set up in a live engine, the geometry is collected directly without building a mesh,
 * and the resulting triangles are counted or measured. Since collecting reads the scene as it is
 * at that moment, objects that should be gone have to be destroyed for good before it is called.
 */
#include "engine/nav/NavMeshService.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavWalkable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using engine::BoxCollider;
using engine::GameObject;
using engine::NavArea;
using engine::NavMeshGeometry;
using engine::NavMeshService;
using engine::NavSurface;
using engine::NavWalkable;
using engine::Vector3;

// CollectGeometry() is static and needs neither an agent nor a finished build, so a test can call
// it on any scene it has set up.
NavMeshGeometry Collect() {
    NavMeshGeometry g;
    NavMeshService::CollectGeometry(g);
    return g;
}

// Counts triangles, not colliders: an upright walkable box contributes 2, the halves of its top
// face.
int Walkable(const NavMeshGeometry& g) {
    return static_cast<int>(std::count(g.surfaces.begin(), g.surfaces.end(), NavSurface::Walkable));
}

struct Extent {
    Vector3 min, max;
};
// Starts from the first vertex instead of zero, so a box that lies away from the origin is
// measured correctly. On empty geometry at(0) throws rather than returning a made-up extent.
Extent ExtentOf(const NavMeshGeometry& g) {
    Extent e{g.vertices.at(0), g.vertices.at(0)};
    for (const Vector3& v : g.vertices) {
        e.min = glm::min(e.min, v);
        e.max = glm::max(e.max, v);
    }
    return e;
}

// Compares by the distance between the points, so one tolerance covers all three axes, and prints
// both points when it fails.
void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
    EXPECT_LT(engine::Distance(a, b), 1e-4f)
        << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
        << ", " << b.z << ")";
}

// Which static colliders the build takes, and as what.
TEST(NavMeshService, CollectsStaticCollidersAsGroundOrObstacles) {
    // A box that is taken gives 6 x 2 = 12 triangles and one that is left out gives 0. An obstacle
    // therefore reads 12 and 0, which keeps it apart from a skipped collider.
    struct Case {
        const char* name;
        std::function<void(GameObject& go)> setUp; // on an active object with a 1 m box
        int triangles;
        int walkable;
    };
    const std::vector<Case> cases{
        {"marked ground", [](GameObject& go) { go.AddComponent<NavWalkable>(); }, 12, 2},
        {"unmarked: obstacle", [](GameObject&) {}, 12, 0},
        {"marked not walkable",
         [](GameObject& go) { go.AddComponent<NavWalkable>()->area = NavArea::NotWalkable; }, 12,
         0},
        {"marker on a parent",
         [](GameObject& go) {
             GameObject* level = GameObject::Create("Level");
             level->AddComponent<NavWalkable>();
             // The box has no marker of its own here, so the 2 walkable triangles show that the
             // parent's marker applies to it.
             go.transform().SetParent(&level->transform());
         },
         12, 2},
        {"nearest marker wins",
         [](GameObject& go) {
             GameObject* level = GameObject::Create("Level");
             level->AddComponent<NavWalkable>();
             go.transform().SetParent(&level->transform());
             // Parent and child disagree on purpose; the 0 walkable triangles mean the child's own
             // marker was used.
             go.AddComponent<NavWalkable>()->area = NavArea::NotWalkable;
         },
         12, 0},
        {"trigger", [](GameObject& go) { go.GetComponent<BoxCollider>()->isTrigger = true; }, 0, 0},
        {"collider disabled",
         [](GameObject& go) {
             // Marked as ground, so the empty result can only come from the disabled collider.
             go.AddComponent<NavWalkable>();
             go.GetComponent<BoxCollider>()->enabled = false;
         },
         0, 0},
        {"object inactive",
         [](GameObject& go) {
             go.AddComponent<NavWalkable>();
             go.SetActive(false);
         },
         0, 0},
        {"rigid body", [](GameObject& go) { go.AddComponent<engine::Rigidbody>(); }, 0, 0},
        {"rigid body on a parent",
         [](GameObject& go) {
             GameObject* cart = GameObject::Create("Cart");
             // The box itself has no body; the one above it is enough to make it count as moving
             // and be left out.
             cart->AddComponent<engine::Rigidbody>();
             go.transform().SetParent(&cart->transform());
         },
         0, 0},
        {"agent's own collider", [](GameObject& go) { go.AddComponent<engine::NavMeshAgent>(); }, 0,
         0},
        {"character controller",
         [](GameObject& go) {
             // Removes the default box so that the character controller is the only collider left
             // to judge. The removal is completed by the step that runs before collecting.
             engine::Destroy(go.GetComponent<BoxCollider>());
             go.AddComponent<engine::CharacterController>();
         },
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case keeps the objects of one case, such as an extra parent, out
        // of the next one's geometry.
        engine::Engine engine;
        GameObject* go = GameObject::Create("Crate");
        go->AddComponent<BoxCollider>();
        c.setUp(*go);
        engine.Step(); // deferred destruction
        const NavMeshGeometry g = Collect();
        EXPECT_EQ(g.TriangleCount(), c.triangles);
        EXPECT_EQ(Walkable(g), c.walkable);
    }
}

// A box is taken exactly, through every transform above it: rotation, non-uniform and mirrored
// scale. Its faces stay wound outwards, and the faces looking up are the walkable ones.
TEST(NavMeshService, TakesBoxesExactlyThroughRotationAndScale) {
    // A mirrored scale reverses the order of a triangle's corners as seen from outside, so faces
    // would turn inwards unless the winding is corrected. Both signs are run to cover that.
    for (float mirror : {1.f, -1.f}) {
        SCOPED_TRACE(mirror);
        engine::Engine engine;
        GameObject* parent = GameObject::Create("Ramp");
        parent->transform().SetPosition({3.f, 1.f, -2.f});
        parent->transform().SetRotation(engine::Euler(20.f, 30.f, 0.f));
        parent->transform().SetLocalScale({2.f * mirror, 0.5f, 1.5f});
        GameObject* go = GameObject::Create("Slab");
        // Parented first, so that the local position and rotation set next are relative to the
        // scaled and rotated ramp.
        go->transform().SetParent(&parent->transform(), false);
        go->transform().SetLocalPosition({0.5f, 0.f, 1.f});
        go->transform().SetLocalRotation(engine::Euler(0.f, 45.f, 0.f));
        auto* box = go->AddComponent<BoxCollider>();
        box->center = {0.f, 0.2f, -0.3f};
        box->size = {4.f, 1.f, 2.f};
        go->AddComponent<NavWalkable>();

        const NavMeshGeometry g = Collect();
        ASSERT_EQ(g.TriangleCount(), 12);
        // Every corner of the box, carried through the transforms, is a vertex.
        const engine::Transform& t = go->transform();
        // The bits of i choose the signs of the half sizes 2, 0.5 and 1. For i = 5, binary 101,
        // the offset is (2, -0.5, 1) and the local corner (2, -0.3, 0.7).
        for (int i = 0; i < 8; ++i) {
            const Vector3 local =
                box->center +
                Vector3{(i & 1) ? 2.f : -2.f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 1.f : -1.f};
            const Vector3 expected = t.TransformPoint(local);
            // Searches all vertices, so the test does not depend on the order in which the corners
            // are added.
            const bool found = std::any_of(g.vertices.begin(), g.vertices.end(), [&](auto& v) {
                return engine::Distance(v, expected) < 1e-4f;
            });
            EXPECT_TRUE(found) << "corner " << i;
        }
        const Vector3 middle = t.TransformPoint(box->center);
        int up = 0;
        for (int i = 0; i < g.TriangleCount(); ++i) {
            const Vector3 n = g.TriangleNormal(i);
            // Any corner of the triangle will do, because it lies in the face's plane and the sign
            // of the dot product is the same for all of them.
            const Vector3 a = g.vertices[static_cast<std::size_t>(g.indices[i * 3])];
            EXPECT_GT(engine::Dot(n, a - middle), 0.f) << "triangle " << i << " faces inwards";
            const bool walkable = g.surfaces[static_cast<std::size_t>(i)] == NavSurface::Walkable;
            EXPECT_EQ(walkable, n.y > 1e-4f) << "triangle " << i;
            up += walkable;
        }
        // The check in the loop compares against the normal, so this also makes sure that some
        // face did look up.
        EXPECT_GT(up, 0);
    }
}

// Spheres and capsules enter as their bounding boxes, scaled the way the physics scales them.
TEST(NavMeshService, TakesRoundShapesAsBoundingBoxes) {
    engine::Engine engine;
    GameObject* ball = GameObject::Create("Ball");
    ball->transform().SetPosition({1.f, 2.f, 3.f});
    // Three different scale factors on a sphere show which one the radius follows.
    ball->transform().SetLocalScale({1.f, 3.f, 2.f});
    auto* sphere = ball->AddComponent<engine::SphereCollider>();
    sphere->radius = 0.5f;
    sphere->center = {0.f, 1.f, 0.f};
    NavMeshGeometry g = Collect();
    ASSERT_EQ(g.TriangleCount(), 12);
    Extent e = ExtentOf(g);
    // Radius 0.5 x the largest scale, 3; the centre carried by the scale to y = 2 + 3.
    ExpectNear(e.min, {-0.5f, 3.5f, 1.5f}, "sphere min");
    ExpectNear(e.max, {2.5f, 6.5f, 4.5f}, "sphere max");
    // Destroyed immediately because no step runs before the next collection; a deferred removal
    // would leave the ball in the pipe's extent.
    engine::DestroyImmediate(ball);

    GameObject* pipe = GameObject::Create("Pipe");
    pipe->transform().SetLocalScale({2.f, 1.f, 1.5f});
    pipe->transform().SetRotation(engine::Euler(0.f, 90.f, 0.f)); // its local z runs along world x
    auto* capsule = pipe->AddComponent<engine::CapsuleCollider>();
    capsule->radius = 0.5f;
    capsule->height = 4.f;
    // With 2 the capsule lies along its local z. The height of 4 includes the round ends, so the
    // scaled half height of 3 is already the full reach and the radius is not added to it.
    capsule->direction = 2;
    g = Collect();
    ASSERT_EQ(g.TriangleCount(), 12);
    e = ExtentOf(g);
    // Radius 0.5 x max(2, 1) = 1 across; half height 4 x 1.5 / 2 = 3 along local z (world x).
    ExpectNear(e.min, {-3.f, -1.f, -1.f}, "capsule min");
    ExpectNear(e.max, {3.f, 1.f, 1.f}, "capsule max");
}

} // namespace
