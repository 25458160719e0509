/*
 * Checks a menu button that shows what is saved in its slot and registers with the in-game menus
 * of its scene. Save writes a slot's preferences and MakeSlot builds a button that reads them as
 * it is activated, so a save must come first or be followed by RefreshSlot. RecordingMenus takes
 * the place of real menus and keeps the buttons it is given, in order.
 */
#include "kits/menu/LoadSlotButton.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "kits/menu/InGameMenus.h"

using namespace engine;
using menukit::LoadSlotButton;

namespace {
// Stands in for a game's in-game menus: remembers what the kit asked of it.
class RecordingMenus : public Behaviour, public menukit::InGameMenus {
public:
    std::vector<Ref<LoadSlotButton>> registered;
    void RegisterLoadSlot(LoadSlotButton& button) override { registered.emplace_back(button); }
    void HideInGameMenus() override {}
    void RaisePause() override {}
    void RaiseUnpause() override {}
};

LoadSlotButton* MakeSlot(int n, const std::string& name = "Empty", const std::string& percent = "-",
                         const std::string& scene = "") {
    // The object stays inactive until the slot number, labels and scene are set, because
    // activation reads the preferences and overwrites these values if the slot holds a save.
    auto* go = GameObject::Create("Slot" + std::to_string(n), false);
    auto* slot = go->AddComponent<LoadSlotButton>();
    slot->slotNumber = n;
    slot->nameText = GameObject::Create("Name")->AddComponent<Text>();
    slot->nameText->text = name;
    slot->percentText = GameObject::Create("Percent")->AddComponent<Text>();
    slot->percentText->text = percent;
    slot->sceneName = scene;
    go->SetActive(true);
    return slot;
}

void Save(int n, const std::string& name, float percent, const std::string& scene) {
    const std::string s = std::to_string(n);
    // The slot's own number is the mark of a save: slot_3 must hold 3, and another value means the
    // slot is empty.
    PlayerPrefs::SetInt("slot_" + s, n);
    PlayerPrefs::SetString("slot_saveName_" + s, name);
    PlayerPrefs::SetFloat("slot_savePercentage_" + s, percent);
    PlayerPrefs::SetString("slot_sceneName_" + s, scene);
}
} // namespace

TEST(LoadSlotButton, ASavedSlotShowsItsNameAndPercentageAndRemembersItsScene) {
    struct Case {
        float percent;
        const char* shown;
    };
    // The percentage is shown without trailing zeros, so 40 gives "40%" while 12.25 keeps both
    // decimals.
    const Case cases[] = {
        {36.5f, "36.5%"}, {40.f, "40%"}, {0.f, "0%"}, {100.f, "100%"}, {12.25f, "12.25%"}};
    for (const Case& c : cases) {
        Engine engine;
        Save(3, "Save Point 3", c.percent, "Mission");
        LoadSlotButton* slot = MakeSlot(3);
        EXPECT_EQ(slot->nameText->text, "Save Point 3");
        EXPECT_EQ(slot->percentText->text, c.shown);
        EXPECT_EQ(slot->sceneName, "Mission");
    }
}

TEST(LoadSlotButton, AnEmptySlotKeepsItsConfiguredLabelsAndTheQuickSaveSlotShowsNoPercentage) {
    Engine engine;
    PlayerPrefs::SetInt("slot_2", 5); // not 2: no save in slot 2
    // A leftover name alone must not make the slot look saved.
    PlayerPrefs::SetString("slot_saveName_2", "stale");
    LoadSlotButton* empty = MakeSlot(2, "Empty slot", "--", "Training");
    EXPECT_EQ(empty->nameText->text, "Empty slot");
    EXPECT_EQ(empty->percentText->text, "--");
    EXPECT_EQ(empty->sceneName, "Training");

    // "quickSaveSlot" missing reads 0 on this side: slot 1 is an ordinary slot.
    Save(1, "Quicksave : Mission", 55.f, "Mission");
    EXPECT_EQ(MakeSlot(1)->percentText->text, "55%");
    // The same save is now the quick save: its name and scene still show, but the percentage label
    // is cleared instead of keeping its configured "-".
    PlayerPrefs::SetInt("quickSaveSlot", 1);
    LoadSlotButton* quick = MakeSlot(1);
    EXPECT_EQ(quick->nameText->text, "Quicksave : Mission");
    EXPECT_EQ(quick->percentText->text, "");
    EXPECT_EQ(quick->sceneName, "Mission");

    // Refreshing later picks up a save made since.
    Save(2, "Save Point 2", 20.5f, "Mission");
    // The button does not follow the preferences by itself. The save above changed slot_2 from 5
    // to 2, and this call makes the button read it.
    empty->RefreshSlot();
    EXPECT_EQ(empty->nameText->text, "Save Point 2");
    EXPECT_EQ(empty->percentText->text, "20.5%");
    EXPECT_EQ(empty->sceneName, "Mission");
}

TEST(LoadSlotButton, RegistersWithTheInGameMenusOfItsSceneWhenThereAreAny) {
    Engine engine;
    // Activation must cope with finding no menus, since a slot button can also stand in a scene
    // without them.
    LoadSlotButton* alone = MakeSlot(1);
    EXPECT_NE(alone, nullptr); // no menus in the scene: nothing to register with

    SceneManager::SetBuildList({"Mission"});
    Ref<RecordingMenus> menus;
    std::vector<Ref<LoadSlotButton>> slots;
    // The builder captures menus and slots by reference, so both must outlive the load that runs
    // it.
    SceneManager::RegisterBuilder("Mission", [&] {
        // This button is activated before the menus exist and must still end up registered, so
        // registering cannot depend on the order in which the scene's objects are created.
        slots.emplace_back(MakeSlot(1)); // listed before the menus
        menus = GameObject::Create("InGameMenus")->AddComponent<RecordingMenus>();
        slots.emplace_back(MakeSlot(2));
    });
    SceneManager::LoadScene("Mission");
    engine.Step();
    ASSERT_NE(menus, nullptr);
    EXPECT_EQ(menukit::InGameMenus::Find(), menus.get());
    // The comparison covers order as well as content: each button is registered exactly once, in
    // creation order.
    EXPECT_EQ(menus->registered, slots);
    EXPECT_TRUE(engine.log().Errors().empty());
}
