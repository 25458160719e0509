/*
 * Checks that BoosterGrant adds the active pack's health and ammunition to the player once, when
 * the player object first becomes active. Mission builds the sleeping player and its inventory; a
 * test may put a ConfigStore beside it, with or without an active pack, then activates the player
 * and compares hit points and weapon reserves. The store and its pack must be in place before that
 * activation, because the grant is made then.
 */
#include "game/frontend/BoosterGrant.h"

#include <gtest/gtest.h>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "kits/menu/ConfigStore.h"
#include "kits/shooter/Inventory.h"
#include "kits/shooter/Player.h"

using namespace engine;

namespace {
struct Mission {
    Engine engine;
    GameObject* playerObject = nullptr;
    shooter::Player* player = nullptr;
    shooter::Inventory* inventory = nullptr;

    // A player asleep until the mission starts, carrying a pistol and a rifle, with an unowned
    // second rifle and a shotgun in its inventory.
    Mission() {
        playerObject = GameObject::Create("Player", false);
        inventory = playerObject->AddComponent<shooter::Inventory>();
        auto gun = [](const char* name, int reserve, bool owned) {
            shooter::Weapon w;
            w.name = name;
            w.ammunition = reserve;
            w.owned = owned;
            return w;
        };
        // The order matters: Reserves returns one number per weapon in this order, and the
        // expected lists below rely on it.
        inventory->weapons = {gun("none", 0, true), gun("m1911", 48, true), gun("ak47", 120, true),
                              gun("m4", 0, false), gun("shotgun", 16, true)};
        player = playerObject->AddComponent<shooter::Player>();
        player->hitPoints = 100.f;
        playerObject->AddComponent<BoosterGrant>();
    }
    std::vector<int> Reserves() const {
        std::vector<int> out;
        for (const shooter::Weapon& w : inventory->weapons)
            out.push_back(w.ammunition);
        return out;
    }
};
} // namespace

TEST(BoosterGrant, TheActivePackAddsItsHealthAndAmmunitionWhenThePlayerFirstWakes) {
    Mission m;
    auto* store = GameObject::Create("ConfigStore")->AddComponent<menukit::ConfigStore>();
    menukit::BoosterPack pack;
    pack.sku = "assault_pack";
    pack.HealthAmount = 50;
    pack.RiffleAmmo = 90;
    pack.PistolAmmo = 24;
    store->ActivateBooster(pack);

    m.playerObject->SetActive(true);
    // 100 + 50 goes above the maximum of 100, so the granted health is not clamped to it.
    EXPECT_FLOAT_EQ(m.player->hitPoints, 150.f);
    EXPECT_FLOAT_EQ(m.player->maxHitPoints, 100.f) << "the maximum stays";
    // The pistol goes from 48 to 72 and the rifle from 120 to 210. The unowned m4 stays at 0
    // although the pack brings rifle ammunition.
    EXPECT_EQ(m.Reserves(), (std::vector<int>{0, 48 + 24, 120 + 90, 0, 16}));
    EXPECT_TRUE(m.engine.log().Contains("Booster assault_pack: +50 health"));

    // Once per start: switching the player off and on again adds nothing.
    m.playerObject->SetActive(false);
    m.playerObject->SetActive(true);
    EXPECT_FLOAT_EQ(m.player->hitPoints, 150.f);
    // A second grant would have given 96 and 300 here, and 200 hit points above.
    EXPECT_EQ(m.Reserves(), (std::vector<int>{0, 72, 210, 0, 16}));
}

TEST(BoosterGrant, WithoutAnActivePackOrAStoreNothingChanges) {
    for (bool withStore : {false, true}) {
        SCOPED_TRACE(withStore ? "store without a pack" : "no store");
        Mission m;
        if (withStore) GameObject::Create("ConfigStore")->AddComponent<menukit::ConfigStore>();
        m.playerObject->SetActive(true);
        EXPECT_FLOAT_EQ(m.player->hitPoints, 100.f);
        EXPECT_EQ(m.Reserves(), (std::vector<int>{0, 48, 120, 0, 16}));
        EXPECT_TRUE(m.engine.log().Errors().empty());
    }
}
