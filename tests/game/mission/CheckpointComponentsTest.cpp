// Registration: scene files and Instantiate know the chain's components and their fields.
#include "game/mission/CheckpointComponents.h"

#include <gtest/gtest.h>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Registry.h"
#include "game/mission/CheckPoint.h"
#include "game/mission/CheckPointController.h"
#include "game/mission/EnemyType.h"

// The chain is built by hand, just the controller is passed to Instantiate, and the copy is
// compared with its source. Two kinds of reference must come out differently: one to an object
// under the copied root moves to the copy's counterpart, one to an object outside keeps its
// target.
TEST(CheckpointComponents, RegistersTheChainAndCopiesItWithReferencesInside) {
    engine::Engine engine;
    engine::Registry& r = engine::Registry::Global();
    RegisterCheckpointComponents(r);

    engine::GameObject* stage = engine::GameObject::Create("Jeep", false);
    engine::GameObject* root = engine::GameObject::Create("CheckPoints", false);
    auto* chain = root->AddComponent<CheckPointController>();
    chain->hardDisk = stage;
    chain->sniperEnemyCount = 7;
    for (int k = 0; k < 2; ++k) {
        engine::GameObject* go = engine::GameObject::Create("CheckPoint" + std::to_string(k));
        // Parenting under root is what puts a checkpoint inside the copied hierarchy; stage gets
        // no parent and so stays outside it.
        go->transform().SetParent(&root->transform(), false);
        auto* checkpoint = go->AddComponent<CheckPoint>();
        // The numbers 7 and 8 differ from the list positions 0 and 1, so the check on the copy
        // also shows that the list kept its order.
        checkpoint->checkPtNumber = k + 7;
        checkpoint->Jeep = stage;
        chain->checkPtArr.push_back(checkpoint);
    }
    ASSERT_NE(r.FindMethod(*chain->checkPtArr[0], "JeepActive"), nullptr);
    ASSERT_NE(r.FindMethod(*chain, "PracticeEnKilled"), nullptr);
    ASSERT_NE(r.FindMethod(*chain, "ShowCheckPt"), nullptr);

    auto* copy = engine::Instantiate(chain);
    // A fatal check, because the loop below indexes the copied list.
    ASSERT_EQ(copy->checkPtArr.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        CheckPoint* copied = copy->checkPtArr[size_t(k)].get();
        ASSERT_NE(copied, nullptr);
        EXPECT_NE(copied, chain->checkPtArr[size_t(k)].get()); // the copy's own checkpoint
        EXPECT_TRUE(copied->transform().IsChildOf(copy->transform()));
        EXPECT_EQ(copied->checkPtNumber, k + 7);
        EXPECT_EQ(copied->Jeep, stage); // outside the copy: kept
    }
    EXPECT_EQ(copy->hardDisk, stage);
    EXPECT_EQ(copy->sniperEnemyCount, 7);

    const engine::EnumEntry* kinds = r.FindEnum(typeid(EnemyType));
    ASSERT_NE(kinds, nullptr);
    ASSERT_NE(kinds->ValueOf("CaptainVillain"), nullptr);
    EXPECT_EQ(*kinds->ValueOf("CaptainVillain"), 6);
    EXPECT_EQ(*kinds->NameOf(3), "Practice");
}
