// The gameplay scenes as a player sees them: content/scenes/Mission.json and SkyDive.json loaded
// through the scene manager, and every solid thing in them drawn by meshes that stand where its
// collider stands and have its size.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <span>
#include <string>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "tests/game/GameContent.h"

using engine::Bounds;
using engine::GameObject;
using engine::Vector3;

namespace {

// The world box around the meshes drawn by `root` and everything below it, active or not; empty
// (negative size) when nothing there draws a mesh.
struct Box {
    Vector3 min{std::numeric_limits<float>::max()};
    Vector3 max{std::numeric_limits<float>::lowest()};
    bool empty() const { return min.x > max.x; }
    bool Contains(const Vector3& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z &&
               p.z <= max.z;
    }
};

Box DrawnBox(GameObject& root) {
    Box box;
    for (engine::MeshRenderer* r : root.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        const engine::Mesh* mesh = r->mesh();
        if (!r->enabled || !mesh || mesh->triangles.empty()) continue;
        const engine::Matrix4x4 m = r->transform().localToWorldMatrix();
        const Vector3 lo = mesh->boundsMin(), hi = mesh->boundsMax();
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 local{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y,
                                corner & 4 ? hi.z : lo.z};
            const Vector3 world = Vector3(m * engine::Vector4(local, 1.f));
            box.min = glm::min(box.min, world);
            box.max = glm::max(box.max, world);
        }
    }
    return box;
}

class WorldMeshes : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gamecontent::UseGameContent())
            << "no content folder above " << std::filesystem::current_path();
    }
    void Load(const std::string& scene) {
        engine::SceneManager::LoadScene(scene);
        engine.Step(); // the switch happens at the end of this frame
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name, scene)
            << "errors:" << gamecontent::Joined(engine.log().Errors());
    }
    GameObject& At(const std::string& path) {
        return gamecontent::ObjectAt(engine.activeScene(), path);
    }

    engine::Engine engine;
};

// A solid object and the object whose meshes show it; `slack` is how far (metres) the drawn box
// may stand off the collider's on any side: 0.02 for a shape cut to the collider, more for a
// model made of parts (wheels, skids, a tail).
struct Shown {
    const char* collider;
    const char* drawn;
    float slack;
};

const Shown kMission[] = {
    {"World/Floor", "World/Floor/Visual", 0.02f},
    {"CheckPoints/CheckPoint0/Target1", "CheckPoints/CheckPoint0/Target1/Visual", 0.02f},
    {"CheckPoints/CheckPoint1/TargetMoving2", "CheckPoints/CheckPoint1/TargetMoving2/Visual",
     0.02f},
    {"MainMission/SecurityCamera", "MainMission/SecurityCamera/Body", 0.08f},
    {"MainMission/GateMachine/Door/Leaf", "MainMission/GateMachine/Door/Leaf/Visual", 0.02f},
    {"Training/TrainingRanges/Bridge/Practice1/Body",
     "Training/TrainingRanges/Bridge/Practice1/Body/Model/Torso", 0.02f},
    {"Training/TrainingRanges/Bridge/Practice1/Corpse",
     "Training/TrainingRanges/Bridge/Practice1/Corpse/Visual", 0.02f},
    {"CheckPoints/Stages/SniperEnemies/Sniper3/Body",
     "CheckPoints/Stages/SniperEnemies/Sniper3/Body/Model/Torso", 0.02f},
    {"CheckPoints/Stages/Jeep", "CheckPoints/Stages/Jeep/Model", 0.25f},
    {"CheckPoints/Stages/NormalHeli", "CheckPoints/Stages/NormalHeli/Model", 0.35f},
    {"CheckPoints/Stages/EscapeHeliStatic", "CheckPoints/Stages/EscapeHeliStatic", 0.35f},
};

const Shown kSkyDive[] = {
    {"World/Ground", "World/Ground/Visual", 0.02f},
    {"World/Rocks", "World/Rocks/Visual", 0.02f},
    {"World/Hut", "World/Hut/Visual", 0.02f},
    {"World/FuelTanks", "World/FuelTanks", 0.15f},
    {"World/LandingZone/Target", "World/LandingZone/Target/Visual", 0.02f},
    {"World/LandingZone/CoverWall", "World/LandingZone/CoverWall/Visual", 0.02f},
    {"Helicopter/Body", "Helicopter/Body", 0.2f},
    {"Helicopter/Stairs", "Helicopter/Stairs/Visual", 0.02f},
    {"SkyDiver", "SkyDiver/Model/Torso", 0.02f},
    {"Enemies/Guard3/Body", "Enemies/Guard3/Body/Model/Torso", 0.02f},
};

void ExpectDrawnOverCollider(GameObject& solid, GameObject& drawn, float slack) {
    const engine::Collider* collider = solid.GetComponent<engine::Collider>();
    ASSERT_NE(collider, nullptr) << solid.name;
    const Bounds b = collider->bounds();
    const Box box = DrawnBox(drawn);
    ASSERT_FALSE(box.empty()) << "nothing drawn";
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(box.min[axis], b.min()[axis], slack) << "axis " << axis;
        EXPECT_NEAR(box.max[axis], b.max()[axis], slack) << "axis " << axis;
    }
}

// Every solid collider of the loaded scene, active or not, has meshes drawn over it: below its
// object, or (a head inside a body) below the object's parent. Only the first-person player,
// whose camera sits inside him, shows nothing.
void ExpectEverySolidThingDrawn(engine::Engine& engine) {
    for (engine::Collider* c : engine::FindObjectsOfType<engine::Collider>(true)) {
        if (c->isTrigger || dynamic_cast<engine::CharacterController*>(c)) continue;
        GameObject& go = c->gameObject();
        Box box = DrawnBox(go);
        if (box.empty() && go.transform().parent())
            box = DrawnBox(go.transform().parent()->gameObject());
        const Bounds b = c->bounds();
        EXPECT_TRUE(!box.empty() && box.Contains(b.center))
            << engine.activeScene().name() << ": " << go.name << " at (" << b.center.x << ", "
            << b.center.y << ", " << b.center.z << ") is solid but not drawn";
    }
}

} // namespace

TEST_F(WorldMeshes, TheLevelsDrawTheirSolidThingsWhereTheirCollidersStand) {
    struct Level {
        const char* scene;
        std::span<const Shown> shown;
    };
    for (const Level& level : {Level{"Mission", kMission}, Level{"SkyDive", kSkyDive}}) {
        SCOPED_TRACE(level.scene);
        Load(level.scene);
        for (const Shown& s : level.shown) {
            SCOPED_TRACE(s.collider);
            ExpectDrawnOverCollider(At(s.collider), At(s.drawn), s.slack);
        }
        ExpectEverySolidThingDrawn(engine);
    }
    EXPECT_TRUE(engine.log().Errors().empty()) << gamecontent::Joined(engine.log().Errors());
}

TEST_F(WorldMeshes, TheMissionStandsOnGroundInsideWallsUnderLitMaterials) {
    Load("Mission");
    // The ground reaches past the floor's edge on every side and the walls close the base round,
    // so the view from anywhere on the floor meets ground below and walls at the horizon.
    const Box ground = DrawnBox(At("World/MissionScenery/Terrain"));
    const Box walls = DrawnBox(At("World/MissionScenery/Walls"));
    const Box floor = DrawnBox(At("World/Floor"));
    for (int axis : {0, 2}) {
        EXPECT_LT(ground.min[axis], walls.min[axis]);
        EXPECT_GT(ground.max[axis], walls.max[axis]);
        EXPECT_LT(walls.min[axis], floor.min[axis]);
        EXPECT_GT(walls.max[axis], floor.max[axis]);
    }
    EXPECT_GT(walls.max.y, 2.f) << "higher than the eyes of a standing player";
    // Every mesh of the scenery has a material of its own from the content, not the engine's
    // plain white one.
    int drawn = 0;
    for (engine::MeshRenderer* r :
         At("World/MissionScenery").GetComponentsInChildren<engine::MeshRenderer>(true)) {
        ++drawn;
        EXPECT_NE(r->sharedMaterial.get(), nullptr) << r->gameObject().name;
        EXPECT_NE(r->sharedMaterial.get(), engine::Material::Default()) << r->gameObject().name;
    }
    EXPECT_GT(drawn, 0);
}

TEST_F(WorldMeshes, ThePeopleOfTheMissionShowABodyWhereTheyStand) {
    Load("Mission");
    for (const char* person :
         {"MainMission/Hostage", "MainMission/Companion", "MainMission/Captain",
          "CutIn/ThirdPersonModel", "CheckPoints/Stages/PartnerAssets/Villain/Body"}) {
        SCOPED_TRACE(person);
        GameObject& go = At(person);
        const Box body = DrawnBox(go);
        ASSERT_FALSE(body.empty());
        EXPECT_NEAR(body.min.y, go.transform().position().y, 0.05f) << "on his feet";
        EXPECT_NEAR(body.max.y - body.min.y, 1.8f, 0.1f) << "a man's height";
        EXPECT_TRUE(body.Contains(go.transform().position() + Vector3(0.f, 1.f, 0.f)));
    }
}
