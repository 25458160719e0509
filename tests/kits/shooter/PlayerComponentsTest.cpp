// The player side's reflection: registered types clone with their scene settings, records and
// lists included (what scene files and prefabs rely on).
#include "kits/shooter/PlayerComponents.h"

#include <gtest/gtest.h>
#include "engine/core/Engine.h"
#include "engine/reflect/Instantiate.h"
#include "engine/render/Sprite.h"
#include "kits/shooter/Inventory.h"
#include "kits/shooter/WeaponPickup.h"
#include "tests/kits/shooter/PlayerTestRig.h"

using namespace engine;
using namespace player_test;

TEST(PlayerComponents, ClonesKeepTheirSceneSettings) {
    Engine engine;
    shooter::RegisterShooterPlayerComponents(Registry::Global());
    ASSERT_NE(Registry::Global().Find("WeaponPickup"), nullptr);
    // Methods are looked up by name on a live component, so a throwaway object supplies an
    // Inventory to ask.
    ASSERT_NE(Registry::Global().FindMethod(
                  *GameObject::Create("x")->AddComponent<shooter::Inventory>(), "SwitchToSlot"),
              nullptr);

    // The sprite has no texture; the test only needs its address, to compare it after cloning.
    Sprite* picture = Resources::Add("sprites/ak47", Sprite::Create(Ref<Texture2D>()));
    GameObject* original = GameObject::Create("Crate", false);
    auto* pickup = original->AddComponent<shooter::WeaponPickup>();
    pickup->weapon = MakeWeapon("ak47", 30, 12, 60, /*owned=*/false);
    pickup->weapon.range = 250.f;
    pickup->weapon.picture = picture;
    pickup->autoPickUp = true;
    pickup->destroyOnPickUp = true;
    auto* inventory = original->AddComponent<shooter::Inventory>();
    // The second slot copies the pickup's weapon, so a nested record is cloned both as a single
    // field and as a list element.
    inventory->weapons = {MakeWeapon("hands", 0, 0, 0), pickup->weapon};
    inventory->grenades = {MakeWeapon("frag", 0, 0, 3)};
    inventory->currentSlot = 1;

    GameObject* copy = Instantiate(original);
    const auto* p = copy->GetComponent<shooter::WeaponPickup>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->weapon.name, "ak47");
    EXPECT_EQ(p->weapon.magazineSize, 30);
    EXPECT_EQ(p->weapon.bulletsInMagazine, 12);
    EXPECT_EQ(p->weapon.ammunition, 60);
    EXPECT_FLOAT_EQ(p->weapon.range, 250.f);
    // The picture is a shared resource outside the crate, so the clone must hold the very same
    // pointer, not a duplicate.
    EXPECT_EQ(p->weapon.picture.get(), picture);
    EXPECT_FALSE(p->weapon.owned);
    EXPECT_TRUE(p->autoPickUp);
    EXPECT_TRUE(p->destroyOnPickUp);
    const auto* inv = copy->GetComponent<shooter::Inventory>();
    // The size is asserted first because indexing slot 1 of a shorter list would be undefined
    // behaviour; `at(0)` below throws on an empty list instead.
    ASSERT_EQ(inv->weapons.size(), 2u);
    EXPECT_EQ(inv->weapons[1].name, "ak47");
    // The 3 is the last argument given to MakeWeapon for "frag", which ends up as its ammunition.
    EXPECT_EQ(inv->grenades.at(0).ammunition, 3);
    EXPECT_EQ(inv->currentSlot, 1);
}
