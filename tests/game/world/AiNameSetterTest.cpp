// The NPC name tag: the first child is hidden two seconds after creation.
#include "game/world/AiNameSetter.h"

#include <gtest/gtest.h>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

using engine::GameObject;

// The tag is parented before the model, which makes it the first child; swapping the two SetParent
// calls would hide the model instead.
TEST(AiNameSetter, HidesTheFirstChildTwoSecondsAfterCreation) {
    engine::Engine engine;
    GameObject* npc = GameObject::Create("Npc");
    GameObject* tag = GameObject::Create("NameTag");
    GameObject* model = GameObject::Create("Model");
    tag->transform().SetParent(&npc->transform(), false);
    model->transform().SetParent(&npc->transform(), false);
    npc->AddComponent<AiNameSetter>();

    engine.RunFor(1.9);
    EXPECT_TRUE(tag->activeSelf());
    // 1.9 plus 0.2 gives 2.1 seconds, so the two checks enclose the two-second mark.
    engine.RunFor(0.2);
    EXPECT_FALSE(tag->activeSelf());
    EXPECT_TRUE(model->activeSelf());
    EXPECT_TRUE(engine.log().Errors().empty());
}

// With no child to hide, the error appears once the delay has run out, and exactly once.
TEST(AiNameSetter, AnObjectWithoutChildrenLogsAnError) {
    engine::Engine engine;
    GameObject::Create("Npc")->AddComponent<AiNameSetter>();
    engine.RunFor(2.1);
    EXPECT_EQ(engine.log().Errors().size(), 1u);
}
