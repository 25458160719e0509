/*
 * Loads valid scenes and prefabs and checks the objects that come out: references, field values,
 * event listeners, overrides and the moment at which behaviours wake. Door carries most of the
 * field kinds under test, and its static wake counter shows whether objects woke once and only
 * after everything was built. LoadScene replaces the active scene, whereas BuildInto adds objects
 * either to a scene being built or to the active one. Tests with files write them to a temporary
 * content root first, because scenes and prefabs are looked up there by path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/reflect/Instantiate.h"
#include "engine/sceneio/SceneFiles.h"
#include "tests/engine/sceneio/TestComponents.h"

using namespace engine;
using namespace sceneio_test;

namespace {
// Gives each test a fresh engine and a cleared wake counter. Unlike a scene set up in advance, the
// starting scene gets no objects, so the counts in the tests come from what they load or
// instantiate.
class SceneLoad : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestComponents(Registry::Global());
        // Static, so without this the count of the previous test would carry over.
        Door::awakeCount = 0;
    }
    void TearDown() override {
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    // A content folder of its own, set as this engine's content root.
    void WriteContent(const std::string& path, const std::string& text) {
        // Only the first call in a test picks the folder and sets the content root; later calls
        // add files to it. The name holds both process id and test name, so neither parallel
        // processes nor other tests share it.
        if (dir_.empty()) {
            dir_ = std::filesystem::temp_directory_path() /
                   ("sceneio-" + std::to_string(getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
            Resources::SetContentRoot(dir_.string());
        }
        // Creates the folders in between, so a path such as "scenes/Range.json" needs no
        // preparation.
        std::filesystem::create_directories((dir_ / path).parent_path());
        std::ofstream(dir_ / path) << text;
    }
    // Returns null when no object has the path, which callers can assert on. An index past the
    // object's last Door makes at() throw instead.
    static Door* DoorOn(const char* path, int index = 0) {
        GameObject* go = GameObject::Find(path);
        return go ? go->GetComponents<Door>().at(size_t(index)) : nullptr;
    }

    Engine engine;
    std::filesystem::path dir_;
};
} // namespace

TEST_F(SceneLoad, EveryReferenceResolvesBeforeAnyAwake) {
    // Has to come before the load: the "badge" field is looked up among the resources while the
    // scene is built, and a missing asset is an error.
    Resources::Add("badges/gold", std::make_unique<Badge>());
    Scene& scene = SceneFiles::LoadScene(R"({"name": "Yard", "objects": [
      {"name": "Gate", "tag": "Finish", "layer": 3,
       "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
       "components": [{"type": "Door", "fields": {
         "leaf": "Gate/Leaf",
         "hinge": "Shed",
         "partner": {"path": "Shed", "component": "Door"},
         "linked": ["Shed", {"path": "Shed", "component": "Door", "index": 1},
                    {"path": "Gate", "component": "Door"}],
         "route": [{"point": [1, 0, 0], "wait": 0.5, "marker": "Shed/Lamp"}],
         "team": "Green", "codes": [1, 2, 3], "flags": [true, false, true],
         "badge": "badges/gold", "tint": [1, 0, 0], "tilt": [0, 90, 0], "size": [3, 4]}}],
       "children": [{"name": "Leaf", "active": false,
                     "components": [{"type": "Marker", "fields": {"id": 7}}]}]},
      {"name": "Shed",
       "components": [{"type": "Door", "fields": {"label": "ready", "team": 1, "partner": "Gate"}},
                      {"type": "Door", "enabled": false}],
       "children": [{"name": "Lamp"}]}]})",
                                         4);
    EXPECT_EQ(scene.name(), "Yard");
    EXPECT_EQ(scene.buildIndex(), 4);
    EXPECT_EQ(&scene, &engine.activeScene());

    GameObject* gate = GameObject::Find("Gate");
    GameObject* shed = GameObject::Find("Shed");
    ASSERT_TRUE(gate && shed);
    Door* g = gate->GetComponent<Door>();
    // Shed has two Doors, kept in file order, so index 1 is the disabled one.
    Door* s1 = DoorOn("Shed", 0);
    Door* s2 = DoorOn("Shed", 1);
    // One path syntax serves several kinds of field: "leaf" yields the object itself, "hinge" the
    // Transform of the object and "partner" a Door on it.
    EXPECT_EQ(g->leaf.get(), &gate->transform().GetChild(0).gameObject());
    EXPECT_EQ(g->hinge.get(), &shed->transform());
    EXPECT_EQ(g->partner.get(), s1); // defined later in the file
    EXPECT_EQ(s1->partner.get(), g);
    ASSERT_EQ(g->linked.size(), 3u);
    // A bare path picks the first Door of Shed; the entry with "index": 1 picks the second. The
    // third entry shows that a component may refer to itself.
    EXPECT_EQ(g->linked[0].get(), s1);
    EXPECT_EQ(g->linked[1].get(), s2);
    EXPECT_EQ(g->linked[2].get(), g);
    ASSERT_EQ(g->route.size(), 1u);
    EXPECT_EQ(g->route[0].marker.get(), &shed->transform().GetChild(0).gameObject());
    EXPECT_FLOAT_EQ(g->route[0].wait, 0.5f);
    // Enums are accepted by name, as "Green" here, or by number: Shed's team is written as 1 and
    // reads back as Blue.
    EXPECT_EQ(g->team, Team::Green);
    EXPECT_EQ(s1->team, Team::Blue);
    EXPECT_EQ(g->codes, (std::array<int32_t, 3>{1, 2, 3}));
    EXPECT_EQ(g->flags, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(g->badge.get(), Resources::Find("badges/gold"));
    // The file gives three numbers, and alpha is filled in as 1.
    EXPECT_EQ(g->tint, (Color{1.f, 0.f, 0.f, 1.f}));
    // A rotation is written as three angles and compared with what Euler makes of them,
    // approximately because of rounding.
    EXPECT_TRUE(ApproxEqual(g->tilt, Euler(0.f, 90.f, 0.f)));
    EXPECT_EQ(g->size, Vector2(3.f, 4.f));

    EXPECT_EQ(gate->tag, "Finish");
    EXPECT_EQ(gate->layer(), 3);
    EXPECT_TRUE(ApproxEqual(gate->transform().localPosition(), Vector3(1.f, 2.f, 3.f)));
    EXPECT_TRUE(ApproxEqual(gate->transform().localRotation(), Euler(0.f, 90.f, 0.f)));
    EXPECT_TRUE(ApproxEqual(gate->transform().localScale(), Vector3(2.f)));
    GameObject& leaf = gate->transform().GetChild(0).gameObject();
    EXPECT_FALSE(leaf.activeSelf());
    EXPECT_EQ(leaf.GetComponent<Marker>()->id, 7);
    EXPECT_FALSE(s2->enabled);

    // Awake ran once per behaviour of an active object, disabled ones included, and only after
    // the whole file was built: the gate, created first, saw its partner's fields.
    EXPECT_EQ(Door::awakeCount, 3);
    EXPECT_TRUE(g->sawPartnerReady);
}

// Persistent listeners are those stored in the scene file. They have to survive a clear that
// removes the ones added by code.
TEST_F(SceneLoad, PersistentListenersCallTheirMethodsAndSurviveRemoveAllListeners) {
    SceneFiles::LoadScene(R"({"objects": [
      {"name": "Button", "components": [{"type": "Door", "fields": {
        "onOpened": [
          {"target": "Gate", "component": "Door", "method": "SetSpeed", "argument": 3},
          {"target": "Gate", "component": "Door", "method": "SetLabel", "argument": "pressed"},
          {"target": "Gate", "component": "Door", "method": "Lock", "argument": true},
          {"target": "Gate", "component": "Door", "method": "AddCode", "argument": 4},
          {"target": "Gate", "component": "Door", "method": "Link",
           "argument": {"path": "Button", "component": "Door"}},
          {"target": "Gate", "component": "Door", "method": "Open"},
          {"target": "Lamp", "method": "SetActive", "argument": false}],
        "onSpeed": [{"target": "Gate", "component": "Door", "method": "SetSpeed"}]}}]},
      {"name": "Gate", "components": [{"type": "Door"}]},
      {"name": "Lamp"}]})");
    Door* button = DoorOn("Button");
    Door* gate = DoorOn("Gate");
    GameObject* lamp = GameObject::Find("Lamp");
    ASSERT_TRUE(button && gate && lamp);

    int runtimeCalls = 0;
    // Added only to be removed again: the counter must stay 0, while the seven listeners from the
    // file remain.
    button->onOpened.AddListener([&] { ++runtimeCalls; });
    button->onOpened.RemoveAllListeners();
    EXPECT_EQ(button->onOpened.GetPersistentEventCount(), 7u);
    EXPECT_EQ(gate->opened, 0); // nothing runs at load

    button->onOpened.Invoke();
    EXPECT_EQ(runtimeCalls, 0);
    // One Invoke runs the whole list, and each check from here covers one kind of stored argument:
    // float, string, bool, integer, component reference and none.
    EXPECT_FLOAT_EQ(gate->speed, 3.f);
    EXPECT_EQ(gate->label, "pressed");
    EXPECT_TRUE(gate->locked);
    EXPECT_EQ(gate->codes[0], 4);
    ASSERT_EQ(gate->linked.size(), 1u);
    EXPECT_EQ(gate->linked[0].get(), button);
    EXPECT_EQ(gate->opened, 1);
    // This listener names no "component", so the method is called on the object Lamp itself.
    EXPECT_FALSE(lamp->activeSelf());

    // Without "argument" a method taking a float is passed the event's own argument.
    button->onSpeed.Invoke(7.5f);
    EXPECT_FLOAT_EQ(gate->speed, 7.5f);

    // A destroyed target is skipped.
    Destroy(&gate->gameObject());
    // Lets the destruction of Gate finish before the event fires again. Six of the seven listeners
    // then have no target, and the empty log shows that they are passed over without an error.
    engine.Step();
    button->onOpened.Invoke();
    EXPECT_TRUE(engine.log().Errors().empty());
}

TEST_F(SceneLoad, PrefabInstancesTakeOverridesAndPrefabReferencesInstantiate) {
    // Paths inside a prefab file start at its own root name, as in "Enemy/Gun". They must still
    // lead to the right object after an instance is renamed.
    WriteContent("prefabs/Enemy.json", R"({"objects": [
      {"name": "Enemy", "tag": "npcSpawn",
       "components": [{"type": "Door", "fields": {"leaf": "Enemy/Gun", "speed": 2}}],
       "children": [{"name": "Gun", "components": [{"type": "Door", "fields": {
          "partner": {"path": "Enemy", "component": "Door"}}}]}]}]})");
    // Override keys start below the root: "." is the root itself and "Gun" its child. Paths used
    // as values in an override belong to the scene, which is how the guard's partner can be
    // Spawner.
    WriteContent("scenes/Range.json", R"({"objects": [
      {"prefab": "prefabs/Enemy", "name": "Guard", "transform": {"position": [4, 0, 2]},
       "overrides": {".": {"components": [{"type": "Door", "fields": {"speed": 5,
                                                                      "partner": "Spawner"}}]},
                     "Gun": {"active": false}}},
      {"name": "Spawner", "components": [{"type": "Door", "fields": {
         "spawn": {"prefab": "prefabs/Enemy"}, "prefab": "prefabs/Enemy",
         "leaf": {"prefab": "prefabs/Enemy", "path": "Gun"}}}]}]})");
    Scene& scene = SceneFiles::LoadScene("scenes/Range");
    EXPECT_EQ(scene.name(), "Range"); // from the file name

    Prefab* prefab = Resources::Load<Prefab>("prefabs/Enemy");
    ASSERT_NE(prefab, nullptr);
    GameObject* guard = GameObject::Find("Guard");
    ASSERT_NE(guard, nullptr);
    Door* g = guard->GetComponent<Door>();
    GameObject& gun = guard->transform().GetChild(0).gameObject();
    EXPECT_EQ(guard->tag, "npcSpawn");
    EXPECT_TRUE(ApproxEqual(guard->transform().position(), Vector3(4.f, 0.f, 2.f)));
    EXPECT_FLOAT_EQ(g->speed, 5.f);
    EXPECT_FLOAT_EQ(prefab->root().GetComponent<Door>()->speed, 2.f); // the template keeps its own
    // The guard's own Gun and not the template's: references within a prefab are redirected to the
    // copy, and so is the Gun's partner below.
    EXPECT_EQ(g->leaf.get(), &gun);
    EXPECT_FALSE(gun.activeSelf());
    EXPECT_EQ(gun.GetComponent<Door>()->partner.get(), g);
    Door* spawner = DoorOn("Spawner");
    EXPECT_EQ(g->partner.get(), spawner);

    // A reference with only "prefab" leads to the template's root, and an added "path" leads to an
    // object below it. These point at the template itself and not at a copy.
    EXPECT_EQ(spawner->spawn.get(), &prefab->root());
    EXPECT_EQ(spawner->prefab.get(), prefab);
    EXPECT_EQ(spawner->leaf.get(), &prefab->root().transform().GetChild(0).gameObject());
    EXPECT_EQ(GameObject::Find("Enemy"), nullptr); // templates are in no scene
    // The guard's Gun has a Door too, but the override made it inactive, so it does not wake.
    EXPECT_EQ(Door::awakeCount, 2);                // the guard and the spawner, not the template

    GameObject* copy = Instantiate(spawner->spawn, Vector3(0.f, 0.f, 9.f), Identity());
    EXPECT_EQ(copy->name, "Enemy(Clone)");
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(copy->GetComponent<Door>()->leaf.get(), &copy->transform().GetChild(0).gameObject());
    // Two more than before: the copy's root and its Gun. The Gun is active here because the
    // override changed only the guard and not the template.
    EXPECT_EQ(Door::awakeCount, 4);
}

TEST_F(SceneLoad, BuildIntoServesAsASceneBuilder) {
    // BuildInto fills the scene opened by this call, and ActivateBuiltScene below makes it the
    // active one. The order matters: without an open build, the objects go straight into the
    // active scene, as at the end of this test.
    engine.BeginSceneBuild("Built", 2);
    std::vector<GameObject*> roots = SceneFiles::BuildInto(R"({"objects": [
      {"name": "A", "components": [{"type": "Door", "fields": {"partner": "B"}}]},
      {"name": "B", "components": [{"type": "Door", "fields": {"label": "ready"}}]}]})");
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(Door::awakeCount, 0); // the scene build decides when objects wake
    engine.ActivateBuiltScene();
    EXPECT_EQ(engine.activeScene().name(), "Built");
    EXPECT_EQ(engine.activeScene().buildIndex(), 2);
    EXPECT_EQ(Door::awakeCount, 2);
    // A comes before its partner B in the file, so seeing B's label means that A woke only after B
    // had its fields.
    EXPECT_TRUE(roots[0]->GetComponent<Door>()->sawPartnerReady);

    // Additively into the active scene: the objects wake when BuildInto returns.
    SceneFiles::BuildInto(R"({"objects": [{"name": "C", "components": [{"type": "Door"}]}]})");
    EXPECT_EQ(Door::awakeCount, 3);
    // A and B from the build plus C, so the second call added to the scene and did not replace it.
    EXPECT_EQ(engine.activeScene().objectCount(), 3u);
}
