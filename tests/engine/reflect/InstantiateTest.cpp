/*
 * Checks copying of object trees, both from live objects and from prefab templates. MakeTurret
 * builds a small tree whose components refer to themselves, to each other and to an object
 * outside, and the tests copy it and compare pointers. References into the tree must lead to the
 * copy's own objects, and references out of it must stay. The Awake methods write to a shared
 * static log, which shows when and in what order copies wake. The types have to be in the global
 * registry before anything is copied, so the fixture registers them and clears the log for each
 * test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/PersistentCall.h"
#include "engine/reflect/Prefab.h"
#include "engine/reflect/Registry.h"

using namespace engine;

namespace {
// A plain struct inside a vector: its reference is two levels down, so remapping has to go through
// the elements and their fields to reach it.
struct Mount {
    Ref<GameObject> slot;
    int32_t size = 0;
    void Reflect(Visitor& v) {
        v.Field("slot", slot);
        v.Field("size", size);
    }
};

// Gun and Sight refer to each other, so one of them has to be declared ahead.
class Sight;

class Gun : public Behaviour {
public:
    Ref<GameObject> barrel; // a child
    Ref<Gun> self;          // itself
    Ref<GameObject> world;  // outside the tree
    std::vector<Ref<Transform>> parts;
    std::vector<Mount> mounts;
    Ref<Sight> sight;
    float power = 0.f;
    Event<> onFire;

    // Awake reads the sight's copied field, so it must run after the whole copy exists.
    static inline std::vector<std::string> awakeLog;
    // Tells three cases apart: -1 means Awake has not run, -2 that it ran without a sight, and
    // anything else is the zoom it read.
    int zoomSeen = -1;
    int shots = 0;
    void Fire() { ++shots; }

    // The counters and zoomSeen are left out, because they record what happens to one instance
    // while it runs.
    void Reflect(Visitor& v) override {
        v.Field("barrel", barrel);
        v.Field("self", self);
        v.Field("world", world);
        v.Field("parts", parts);
        v.Field("mounts", mounts);
        v.Field("sight", sight);
        v.Field("power", power);
        v.Field("onFire", onFire);
    }

protected:
    void Awake() override;
};

class Sight : public Behaviour {
public:
    Ref<Gun> owner; // the root's component
    int32_t zoom = 0;
    int flashes = 0;
    void Flash() { ++flashes; }
    void Reflect(Visitor& v) override {
        v.Field("owner", owner);
        v.Field("zoom", zoom);
    }

protected:
    void Awake() override { Gun::awakeLog.push_back("Sight on " + gameObject().name); }
};

// Defined down here because reading zoom needs the complete Sight type.
void Gun::Awake() {
    awakeLog.push_back("Gun on " + gameObject().name);
    zoomSeen = sight ? sight->zoom : -2;
}

// Left out of RegisterGuns on purpose, so that a copy meets a component the registry does not
// know.
class Unlisted : public Component {};

// Runs before each test on the same global registry, which works because adding a type again under
// its name replaces the entry.
void RegisterGuns(Registry& reg) {
    reg.Add<Gun>("Gun").Method("Fire", &Gun::Fire);
    reg.Add<Sight>("Sight").Method("Flash", &Sight::Flash);
}

// Turret (Gun) with child Barrel (Sight, tag and layer, inactive child Cap), and World outside.
struct Turret {
    GameObject* world;
    GameObject* root;
    GameObject* barrel;
    Gun* gun;
    Sight* sight;
};
// The root stays inactive while the tree is put together, so the components added below it do not
// wake until all references are set. With active false it is left that way.
Turret MakeTurret(bool active = true) {
    Turret t;
    t.world = GameObject::Create("World");
    t.root = GameObject::Create("Turret", false);
    t.barrel = GameObject::Create("Barrel");
    t.barrel->transform().SetParent(&t.root->transform(), false);
    t.barrel->transform().SetLocalPosition({0.f, 1.f, 0.f});
    t.barrel->tag = "Weapon";
    t.barrel->SetLayer(9);
    GameObject* cap = GameObject::Create("Cap", false);
    cap->transform().SetParent(&t.barrel->transform(), false);
    t.gun = t.root->AddComponent<Gun>();
    t.sight = t.barrel->AddComponent<Sight>();
    t.gun->barrel = t.barrel;
    t.gun->self = t.gun;
    t.gun->world = t.world;
    t.gun->parts = {&t.root->transform(), &t.barrel->transform()};
    // One reference into the tree and one out of it in the same vector, so each element has to be
    // decided on its own.
    t.gun->mounts = {{t.barrel, 2}, {t.world, 3}};
    t.gun->sight = t.sight;
    t.gun->power = 2.5f;
    t.sight->owner = t.gun;
    t.sight->zoom = 4;
    // Checks that the enabled flag is copied. A disabled component still gets its Awake, which is
    // why the sight shows up in the log.
    t.sight->enabled = false;
    t.root->transform().SetPosition({5.f, 0.f, 0.f});
    if (active) t.root->SetActive(true);
    return t;
}

class InstantiateTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGuns(Registry::Global());
        // The log is static and outlives the fixture, so entries of an earlier test would
        // otherwise be compared here.
        Gun::awakeLog.clear();
    }
    Engine engine;
};
} // namespace

TEST_F(InstantiateTest, ReferencesIntoTheTreeAreRemappedAndOutsideOnesStay) {
    Turret t = MakeTurret();
    GameObject* copy = Instantiate(t.root);
    ASSERT_NE(copy, t.root);
    EXPECT_EQ(copy->name, "Turret(Clone)");
    ASSERT_EQ(copy->transform().childCount(), 1);
    GameObject& barrel = copy->transform().GetChild(0).gameObject();
    Gun* gun = copy->GetComponent<Gun>();
    Sight* sight = barrel.GetComponent<Sight>();
    ASSERT_TRUE(gun && sight);

    EXPECT_EQ(gun->barrel.get(), &barrel);
    EXPECT_EQ(gun->self.get(), gun);
    // The world object is not part of the copied tree, so the copy shares it with the original.
    EXPECT_EQ(gun->world.get(), t.world);
    ASSERT_EQ(gun->parts.size(), 2u);
    EXPECT_EQ(gun->parts[0].get(), &copy->transform());
    EXPECT_EQ(gun->parts[1].get(), &barrel.transform());
    ASSERT_EQ(gun->mounts.size(), 2u);
    EXPECT_EQ(gun->mounts[0].slot.get(), &barrel);
    EXPECT_EQ(gun->mounts[0].size, 2);
    EXPECT_EQ(gun->mounts[1].slot.get(), t.world);
    EXPECT_EQ(gun->sight.get(), sight);
    EXPECT_EQ(sight->owner.get(), gun); // a child's reference to the root's component
    EXPECT_FLOAT_EQ(gun->power, 2.5f);
    EXPECT_EQ(sight->zoom, 4);
    EXPECT_FALSE(sight->enabled);

    // Names, tags, layers, active flags and placement come along.
    EXPECT_EQ(barrel.name, "Barrel");
    EXPECT_EQ(barrel.tag, "Weapon");
    EXPECT_EQ(barrel.layer(), 9);
    GameObject& cap = barrel.transform().GetChild(0).gameObject();
    EXPECT_EQ(cap.name, "Cap");
    EXPECT_FALSE(cap.activeSelf());
    // The root's (5, 0, 0) plus the barrel's local (0, 1, 0).
    EXPECT_TRUE(ApproxEqual(barrel.transform().position(), Vector3(5.f, 1.f, 0.f)));
    EXPECT_EQ(engine.activeScene().objectCount(), 7u); // 4 + the copy of 3

    // The original is untouched.
    EXPECT_EQ(t.gun->barrel.get(), t.barrel);
    EXPECT_EQ(t.sight->owner.get(), t.gun);
}

TEST_F(InstantiateTest, CopiesWakeOnlyOnceTheWholeCopyExists) {
    Turret t = MakeTurret();
    // Activating the original has logged its own two entries; they must not mix with those of the
    // copy.
    Gun::awakeLog.clear();

    GameObject* copy = Instantiate(t.root);
    Gun* gun = copy->GetComponent<Gun>();
    EXPECT_EQ(gun->zoomSeen, 4); // the sight (on a child, made after the gun) was already copied
    EXPECT_EQ(Gun::awakeLog, (std::vector<std::string>{"Gun on Turret(Clone)", "Sight on Barrel"}));

    // An inactive original gives an inactive copy, which wakes when activated.
    Gun::awakeLog.clear();
    t.root->SetActive(false);
    GameObject* asleep = Instantiate(t.root);
    EXPECT_FALSE(asleep->activeSelf());
    EXPECT_TRUE(Gun::awakeLog.empty());
    asleep->SetActive(true);
    // One entry each for the gun and the sight; activating the root wakes the whole copied tree.
    EXPECT_EQ(Gun::awakeLog.size(), 2u);
}

TEST_F(InstantiateTest, ComponentsAndPlacements) {
    Turret t = MakeTurret();
    t.root->transform().SetLocalScale(Vector3(2.f));
    GameObject* holder = GameObject::Create("Holder");
    holder->transform().SetPosition({0.f, 10.f, 0.f});

    // Given a component, Instantiate copies the whole object it sits on and returns the matching
    // component of the copy.
    Sight* sight = Instantiate(t.sight);
    EXPECT_EQ(sight->gameObject().name, "Barrel(Clone)");
    EXPECT_EQ(sight->transform().parent(), nullptr);
    EXPECT_TRUE(
        ApproxEqual(sight->transform().position(), Vector3(5.f, 2.f, 0.f))); // scaled parent
    // Only the barrel was copied this time, so the gun on its parent counts as outside, unlike in
    // a copy of the whole turret.
    EXPECT_EQ(sight->owner.get(), t.gun); // outside the copied tree: kept

    const Quaternion turn = Euler(0.f, 90.f, 0.f);
    // Position and rotation are in world space even with a parent: under the holder at y 10 the
    // copy's local y becomes -8. The scale is taken over as a local value.
    Gun* atSpot = Instantiate(t.gun, Vector3(1.f, 2.f, 3.f), turn, &holder->transform());
    EXPECT_EQ(atSpot->transform().parent(), &holder->transform());
    EXPECT_TRUE(ApproxEqual(atSpot->transform().position(), Vector3(1.f, 2.f, 3.f)));
    EXPECT_TRUE(ApproxEqual(atSpot->transform().rotation(), turn));
    EXPECT_TRUE(ApproxEqual(atSpot->transform().localScale(), Vector3(2.f)));

    // By default the local placement is kept, so this copy ends up at world (5, 10, 0). With true,
    // as below, the world placement is kept and the local y becomes -10.
    GameObject* local = Instantiate(t.root, &holder->transform());
    EXPECT_TRUE(ApproxEqual(local->transform().localPosition(), Vector3(5.f, 0.f, 0.f)));
    GameObject* world = Instantiate(t.root, &holder->transform(), true);
    EXPECT_TRUE(ApproxEqual(world->transform().position(), Vector3(5.f, 0.f, 0.f)));

    EXPECT_THROW(Instantiate(static_cast<GameObject*>(nullptr)), std::invalid_argument);
    EXPECT_THROW(Instantiate(Ref<GameObject>()), std::invalid_argument);
}

// Three listeners aim at a child's component, at the gun itself and at a gun outside. After one
// Invoke on the copy the first two must have hit the copy's objects and the third the shared one,
// with the original's counters still 0.
TEST_F(InstantiateTest, PersistentCallsAreRetargetedOntoTheCopy) {
    Turret t = MakeTurret();
    const FieldType& type = FieldTypeOf<Event<>>();
    AddPersistentCall(*t.gun, "onFire", &t.gun->onFire, type, {Ref<Object>(t.sight), "Flash", {}});
    AddPersistentCall(*t.gun, "onFire", &t.gun->onFire, type, {Ref<Object>(t.gun), "Fire", {}});
    auto* outside = t.world->AddComponent<Gun>();
    AddPersistentCall(*t.gun, "onFire", &t.gun->onFire, type, {Ref<Object>(outside), "Fire", {}});
    t.gun->onFire.AddListener([] { ADD_FAILURE() << "run-time listeners are not copied"; });

    Gun* copy = Instantiate(t.gun);
    Sight* copySight = copy->transform().GetChild(0).GetComponent<Sight>();
    copy->onFire.Invoke();
    EXPECT_EQ(copySight->flashes, 1);
    EXPECT_EQ(copy->shots, 1);
    EXPECT_EQ(outside->shots, 1);
    EXPECT_EQ(t.sight->flashes, 0);
    EXPECT_EQ(t.gun->shots, 0);
    // The copy must carry the record of its calls as well as working listeners, so that it can be
    // copied or inspected in turn.
    ASSERT_NE(FindPersistentCalls(*copy, "onFire", &copy->onFire, type), nullptr);
}

TEST_F(InstantiateTest, AnUnregisteredComponentFailsTheWholeCopy) {
    Turret t = MakeTurret();
    t.barrel->AddComponent<Unlisted>();
    // Counted after the turret is complete, so any difference later is a leftover of the failed
    // copy.
    const size_t before = engine.activeScene().objectCount();
    Gun::awakeLog.clear();
    try {
        Instantiate(t.root);
        FAIL() << "copied";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("on 'Turret/Barrel' is not registered"),
                  std::string::npos)
            << e.what();
    }
    // Gives deferred destruction a frame to finish before the objects are counted.
    engine.Step();
    EXPECT_EQ(engine.activeScene().objectCount(), before);
    EXPECT_TRUE(Gun::awakeLog.empty());
}

TEST_F(InstantiateTest, PrefabTemplatesAreInNoSceneAndNeverWake) {
    Turret t = MakeTurret();
    std::unique_ptr<Prefab> prefab = Prefab::FromObject(*t.root);
    Gun::awakeLog.clear();
    GameObject& root = prefab->root();
    EXPECT_EQ(root.name, "Turret");
    EXPECT_TRUE(root.activeSelf());
    // The template keeps its own active flag but does not count as active, since it belongs to no
    // scene. This is what keeps its components asleep.
    EXPECT_FALSE(root.activeInHierarchy());
    EXPECT_EQ(GameObject::Find("Turret"), t.root); // only the scene object is found
    // The search includes inactive objects, so the template is absent because it is outside the
    // scene and not because it is asleep.
    EXPECT_EQ(FindObjectsOfType<Gun>(true).size(), 1u);
    // Making the template is a copy too, so its references must already point into itself and not
    // at the scene's turret.
    EXPECT_EQ(root.GetComponent<Gun>()->barrel.get(), &root.transform().GetChild(0).gameObject());

    GameObject* copy = Instantiate(prefab.get(), Vector3(0.f), Identity());
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(Gun::awakeLog, (std::vector<std::string>{"Gun on Turret(Clone)", "Sight on Barrel"}));
    EXPECT_EQ(copy->GetComponent<Gun>()->world.get(), t.world);
    EXPECT_EQ(copy->GetComponent<Gun>()->barrel.get(), &copy->transform().GetChild(0).gameObject());

    // Dropping the prefab deletes the template without callbacks; the copy stays.
    Ref<GameObject> templateRoot(&root);
    prefab.reset();
    // A Ref turns false once its object is destroyed, which makes the deletion visible without
    // touching the freed template.
    EXPECT_FALSE(templateRoot);
    engine.Step();
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_TRUE(engine.log().Errors().empty());
}
