// Registration: scene files know the objective trigger and the difficulty row, their fields and
// the methods buttons bind to.
#include "game/world/ObjectiveAndDifficultyComponents.h"

#include <gtest/gtest.h>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/reflect/Registry.h"
#include "engine/sceneio/SceneFiles.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRegistration.h"
#include "kits/minimap/MinimapComponents.h"
#include "game/mission/ObjectiveTrigger.h"
#include "game/world/DifficultySettings.h"

namespace {

// A difficulty row whose buttons call setDifficulty with their level number through scene-file
// listeners, and an objective trigger with its volume, marker and objective text.
constexpr const char* kScene = R"({"name": "DifficultyAndObjective", "objects": [
  {"name": "Row", "components": [{"type": "DifficultySettings", "fields": {"gameDifficulty": [
     {"Level": "Recruit", "_button": "Recruit", "enemySoldierHealth": 60},
     {"Level": "Regular", "_button": "Regular", "enemySoldierHealth": 80,
      "enemySoldierAttackRange": 35, "enemySoldierListenRange": 22.5, "enemySoldierDamage": 4}]}}]},
  {"name": "Recruit", "components": [{"type": "Image"}, {"type": "Button", "fields": {"onClick": [
     {"target": "Row", "component": "DifficultySettings", "method": "setDifficulty",
      "argument": 0}]}}]},
  {"name": "Regular", "components": [{"type": "Image"}, {"type": "Button", "fields": {"onClick": [
     {"target": "Row", "component": "DifficultySettings", "method": "setDifficulty",
      "argument": 1}]}}]},
  {"name": "ObjectiveText", "active": false},
  {"name": "Objective", "components": [
     {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [4, 4, 4]}},
     {"type": "MinimapMarker"},
     {"type": "ObjectiveTrigger", "fields": {"objective": "ObjectiveText",
                                             "lastObjective": true}}]}]})";

} // namespace

// Builds the scene text through the registry, then checks the loaded fields, the method names and
// one button click from end to end. The click passes through the scene-file listener to
// setDifficulty and shows up in PlayerPrefs, so a break anywhere along that path fails the test.
TEST(ObjectiveAndDifficultyComponents, SceneFilesBuildBothAndBindTheLevelButtons) {
    engine::Engine engine;
    engine::Registry& r = engine::Registry::Global();
    // The scene names its component types as strings, so each type must be registered before the
    // text is built: Image and Button, BoxCollider, MinimapMarker, and the two components under
    // test.
    engine::RegisterUiComponents(r);
    engine::RegisterPhysicsComponents(r);
    minimap::RegisterMinimapComponents(r);
    RegisterObjectiveAndDifficultyComponents(r);
    // The row names its buttons before their objects appear in the text, and the buttons name the
    // row in turn, so references have to resolve in both directions.
    engine::SceneFiles::BuildInto(kScene);

    auto* trigger = engine::GameObject::Find("Objective")->GetComponent<ObjectiveTrigger>();
    ASSERT_NE(trigger, nullptr);
    // The text object is inactive in the scene, yet the reference to it must still resolve.
    ASSERT_TRUE(trigger->objective);
    EXPECT_EQ(trigger->objective->name, "ObjectiveText");
    EXPECT_TRUE(trigger->lastObjective);
    // The scene leaves this field out, so the value seen here is the component's default.
    EXPECT_FALSE(trigger->once);
    // Listeners find their method by its string, so renaming either one would break scenes that
    // bind to it.
    for (const char* method : {"Action", "Over"})
        EXPECT_NE(r.FindMethod(*trigger, method), nullptr) << method;

    auto* settings = engine::GameObject::Find("Row")->GetComponent<DifficultySettings>();
    ASSERT_NE(settings, nullptr);
    ASSERT_EQ(settings->gameDifficulty.size(), 2u);
    EXPECT_EQ(settings->gameDifficulty[1].Level, "Regular");
    // 22.5 has an exact float representation, so comparing for equality is sound here.
    EXPECT_EQ(settings->gameDifficulty[1].enemySoldierListenRange, 22.5f);
    // Only the Regular entry sets an attack range; Recruit omits it and must not pick up the 35 of
    // its neighbour.
    EXPECT_EQ(settings->gameDifficulty[0].enemySoldierAttackRange, 30.f) << "default kept";

    // Woken with the scene: level 0 applied. The Regular button then chooses level 1.
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("enemySoldierHealth"), 60.f);
    auto* regular = engine::GameObject::Find("Regular")->GetComponent<engine::Button>();
    // The listener carries the argument 1, which selects the second entry: health goes from 60 to
    // 80 and damage becomes 4.
    ASSERT_TRUE(regular->Click());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("playerselectedLevel"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("enemySoldierHealth"), 80.f);
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("enemySoldierDamage"), 4.f);
    // The button of the level in force can't be pressed again, which also shows that the row's
    // reference to it was resolved.
    EXPECT_FALSE(regular->interactable);
    EXPECT_TRUE(engine.log().Errors().empty());
}
