// Weapon pickups: the pick-up button while in reach, the press, the game's hook before the
// weapon is added, ammunition for an owned weapon, automatic pick-up.
#include "kits/shooter/WeaponPickup.h"

#include <gtest/gtest.h>
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "tests/kits/shooter/PlayerTestRig.h"

using namespace engine;
using namespace player_test;

namespace {

// The game's kind of pickup: notes what the inventory held when its hook ran.
class HookedPickup : public shooter::WeaponPickup {
public:
    // The starting values are ones the tests reject, so a hook that never ran cannot pass for one
    // that saw the right inventory.
    int hookCalls = 0;
    bool ownedAtHook = true;
    int ammunitionAtHook = -1;

protected:
    void OnPickupStart() override {
        ++hookCalls;
        shooter::Inventory& inv = *pickingPlayer()->inventory;
        const int slot = inv.FindWeapon(weapon.name);
        // A negative slot means the inventory does not list the weapon, so the slot is tested
        // before it is used as an index. A weapon that is listed but not owned also counts as not
        // owned.
        ownedAtHook = slot >= 0 && inv.weapons[size_t(slot)].owned;
        ammunitionAtHook = slot >= 0 ? inv.weapons[size_t(slot)].ammunition : -1;
    }
};

// A pickup lying on the floor `z` units ahead, reachable within a 2 x 2 x 2 trigger.
HookedPickup* Pickup(float z, shooter::Weapon weapon, bool autoPickUp = false) {
    // Created inactive so that the trigger size, weapon and pick-up mode are all set before the
    // components wake.
    GameObject* go = GameObject::Create("Pickup " + weapon.name, false);
    go->transform().SetPosition({0, 1, z});
    auto* box = go->AddComponent<BoxCollider>();
    box->size = {2, 2, 2};
    box->isTrigger = true;
    auto* pickup = go->AddComponent<HookedPickup>();
    pickup->weapon = std::move(weapon);
    pickup->autoPickUp = autoPickUp;
    go->SetActive(true);
    return pickup;
}

// Walks along z until the player stands at `z` (roughly), then stops.
void WalkTo(Engine& engine, PlayerRig& rig, float z) {
    rig.input->move = {0, rig.position().z < z ? 1.f : -1.f};
    // Fixed before the walk starts, because comparing again on the way would flip the direction
    // once the player passes `z`. From 0 to 6 it walks +1 until z >= 6; from 6 to 1 it walks -1
    // until z <= 1. This relies on the player still facing +Z, as MakePlayer leaves it.
    const bool forward = rig.position().z < z;
    engine.RunUntil([&] { return forward ? rig.position().z >= z : rig.position().z <= z; }, 10.0);
    rig.input->move = {0, 0};
    engine.RunFor(0.1);
}

} // namespace

TEST(WeaponPickup, ButtonShowsInReachAndThePressGivesTheWeaponAfterTheHook) {
    Engine engine;
    Floor();
    GameObject* buttonObject = GameObject::Create("PickUpButton");
    auto* button = buttonObject->AddComponent<Button>();
    PlayerRig rig = MakePlayer();
    rig.player->pickUpButton = buttonObject;
    // The trigger spans z = 5 to 7, so the player is out of reach both at the start and at z = 1.
    HookedPickup* pickup = Pickup(6.f, MakeWeapon("shotgun", 6, 6, 12, /*owned=*/false));
    engine.Step();
    EXPECT_FALSE(buttonObject->activeSelf()) << "nothing in reach";

    WalkTo(engine, rig, 6.f);
    EXPECT_TRUE(buttonObject->activeSelf()) << "in reach";
    WalkTo(engine, rig, 1.f);
    EXPECT_FALSE(buttonObject->activeSelf()) << "walked away";
    WalkTo(engine, rig, 6.f);
    ASSERT_TRUE(buttonObject->activeSelf());
    EXPECT_EQ(pickup->hookCalls, 0) << "no pick-up without the press";

    EXPECT_TRUE(button->Click());
    engine.Step();
    EXPECT_EQ(pickup->hookCalls, 1);
    EXPECT_FALSE(pickup->ownedAtHook) << "the hook runs before the weapon is added";
    const int slot = rig.inventory->FindWeapon("shotgun");
    // Slots 0 and 1 hold "hands" and "rifle", so an added weapon lands in slot 2. The assert also
    // guards the direct index below.
    ASSERT_EQ(slot, 2);
    const shooter::Weapon& shotgun = rig.inventory->weapons[2];
    EXPECT_TRUE(shotgun.owned);
    EXPECT_EQ(shotgun.bulletsInMagazine, 6);
    EXPECT_EQ(shotgun.ammunition, 12);
    EXPECT_FALSE(pickup->gameObject().activeSelf());
    EXPECT_FALSE(buttonObject->activeSelf());

    // The new weapon is drawn; pressing again picks nothing more up.
    engine.RunFor(1.0);
    EXPECT_EQ(rig.inventory->currentSlot, 2);
    // Calls the player directly, since the button is hidden by now.
    rig.player->PressPickUp();
    engine.RunFor(0.5);
    EXPECT_EQ(pickup->hookCalls, 1);
}

TEST(WeaponPickup, AutomaticPickUpOfAnOwnedWeaponAddsItsAmmunition) {
    Engine engine;
    Floor();
    GameObject* buttonObject = GameObject::Create("PickUpButton");
    PlayerRig rig = MakePlayer();
    rig.player->pickUpButton = buttonObject;
    HookedPickup* pickup = Pickup(4.f, MakeWeapon("rifle", 5, 5, 10), /*autoPickUp=*/true);
    bool buttonEverShown = false;
    engine.Step();

    rig.input->move = {0, 1};
    engine.RunUntil(
        [&] {
            // Sampled before the pick-up test on every check, so a button shown only briefly, or
            // in the last step, is still noticed.
            buttonEverShown = buttonEverShown || buttonObject->activeSelf();
            return pickup->pickedUp();
        },
        5.0);
    rig.input->move = {0, 0};
    engine.RunFor(0.5);

    EXPECT_EQ(pickup->hookCalls, 1);
    EXPECT_EQ(pickup->ammunitionAtHook, 7) << "the hook sees the inventory before";
    const shooter::Weapon& rifle = rig.inventory->weapons[1];
    // 7 in reserve, plus the pickup's 5 in the magazine and 10 in reserve, makes 22. The held
    // rifle's magazine is already full at 5, so the pickup's loaded rounds go to the reserve as
    // well.
    EXPECT_EQ(rifle.ammunition, 7 + 5 + 10);
    EXPECT_EQ(rifle.bulletsInMagazine, 5);
    // The ammunition joins the existing rifle entry; no second one is listed.
    EXPECT_EQ(rig.inventory->weapons.size(), 2u);
    EXPECT_EQ(rig.inventory->currentSlot, 1);
    EXPECT_FALSE(pickup->gameObject().activeSelf());
    EXPECT_FALSE(buttonEverShown);
}
