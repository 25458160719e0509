// Difficulty settings: the menu's row of level buttons, the stored level with its four enemy
// soldier values, and the log lines read back from the store.
#include "game/world/DifficultySettings.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioWorld.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "kits/menu/SoundPlayer.h"

using engine::PlayerPrefs;

namespace {

// The colours record a button's history: red for the chosen level, black for one that was chosen
// and then left, white for one not chosen since the row was built.
const engine::Color kRed{1.f, 0.f, 0.f, 1.f};
const engine::Color kBlack{0.f, 0.f, 0.f, 1.f};
const engine::Color kWhite = engine::Color::white(); // as the scene left it

// The main menu's difficulty row: four level buttons, each bound to setDifficulty with its own
// number, in front of a sound player. Veteran has values of its own; the others keep the
// defaults except Recruit's hit points. Preferences are set before Wake().
struct DifficultyRow {
    // Members are built in this order: the engine comes first so that it exists before the objects
    // are created, and settings needs row already set.
    engine::Engine engine;
    // Created switched off, so the entries and preferences can be filled in before Wake() starts
    // the component.
    engine::GameObject* row = engine::GameObject::Create("Difficulty", false);
    DifficultySettings* settings = row->AddComponent<DifficultySettings>();
    std::vector<engine::Button*> buttons;

    DifficultyRow() {
        engine::Resources::Add("sounds/Click", engine::AudioClip::Create("Click", 0.1f));
        engine::GameObject::Create("SoundPlayer")->AddComponent<menukit::SoundPlayer>();
        const char* names[] = {"Recruit", "Regular", "Hardened", "Veteran"};
        for (int level = 0; level < 4; ++level) {
            auto* go = engine::GameObject::Create(names[level]);
            go->AddComponent<engine::Image>();
            auto* button = go->AddComponent<engine::Button>();
            // The listener outlives the loop, so it captures copies of the pointer and the number.
            // A reference to level would dangle, and the buttons would no longer keep their own
            // numbers.
            DifficultySettings* s = settings;
            button->onClick.AddListener([s, level] { s->setDifficulty(level); });
            buttons.push_back(button);
            DifficultySettings::difficulty entry;
            entry.Level = names[level];
            entry._button = button;
            settings->gameDifficulty.push_back(entry);
        }
        // Level 0 therefore stores 60, 30, 20 and 2, while Regular and Hardened store the defaults
        // 100, 30, 20 and 2.
        settings->gameDifficulty[0].enemySoldierHealth = 60.f;
        // Replaces the whole entry, so name and button are given again. The numbers are hit
        // points, attack range, listen range and damage, in the same order as Stored() lists them.
        settings->gameDifficulty[3] = {"Veteran", buttons[3], 150.5f, 45.f, 27.25f, 3.5f};
    }
    void Wake() { row->SetActive(true); }

    engine::Color ColorOf(int level) const {
        return buttons.at(level)->GetComponent<engine::Image>()->color;
    }
    // Reads back what the component wrote to the preferences, not the entries themselves, so a
    // value that was never saved shows up as a mismatch.
    static std::vector<float> Stored() {
        return {PlayerPrefs::GetFloat("enemySoldierHealth"),
                PlayerPrefs::GetFloat("enemySoldierAttackRange"),
                PlayerPrefs::GetFloat("enemySoldierListenRange"),
                PlayerPrefs::GetFloat("enemySoldierDamage")};
    }
    // A running total: waking the row already counts as one play, so after one accepted press the
    // tests expect 2.
    static int Clicks() { return engine::AudioWorld::Current().nullBackend()->PlayCount("Click"); }
};

} // namespace

TEST(DifficultySettings, CreationShowsAndAppliesTheStoredLevel) {
    struct Case {
        int stored; // -1: never chosen
        int shown;
        std::vector<float> values;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {-1,
         0,
         {60.f, 30.f, 20.f, 2.f},
         {"difficultlevel 0", "enemy hit points :  60", "enemy attack range :  30",
          "enemy listen range :  20", "enemy damage :  2"}},
        {3,
         3,
         {150.5f, 45.f, 27.25f, 3.5f},
         {"difficultlevel 3", "enemy hit points :  150.5", "enemy attack range :  45",
          "enemy listen range :  27.25", "enemy damage :  3.5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        DifficultyRow menu;
        // For -1 the key is left alone, and the component has to fall back to level 0 by itself.
        if (c.stored >= 0) PlayerPrefs::SetInt("playerselectedLevel", c.stored);
        // Drops whatever the set-up logged, so the comparison below covers just the lines written
        // by waking.
        menu.engine.log().Clear();
        menu.Wake();

        // The fallback of -1 differs from every expected level, so this also shows that waking
        // writes the key. In the first case nothing is stored here, yet 0 is read back.
        EXPECT_EQ(PlayerPrefs::GetInt("playerselectedLevel", -1), c.shown);
        EXPECT_EQ(DifficultyRow::Stored(), c.values);
        EXPECT_EQ(menu.engine.log().Lines(), c.lines);
        EXPECT_EQ(DifficultyRow::Clicks(), 1);
        for (int level = 0; level < 4; ++level) {
            SCOPED_TRACE(level);
            // The shown level's button is locked and the rest stay open. With 3 stored, buttons 0
            // to 2 are white and pressable, and button 3 is red and takes no press.
            EXPECT_EQ(menu.buttons[level]->interactable, level != c.shown);
            EXPECT_EQ(menu.ColorOf(level), level == c.shown ? kRed : kWhite);
        }
    }
}

TEST(DifficultySettings, ChoosingAnotherLevelTurnsTheOldButtonBlackAndTheNewOneRed) {
    DifficultyRow menu;
    menu.Wake();
    // Waking has already applied level 0 and logged its five lines; without this they would stand
    // in front of Hardened's.
    menu.engine.log().Clear();

    ASSERT_TRUE(menu.buttons[2]->Click()); // Hardened, default values
    EXPECT_EQ(PlayerPrefs::GetInt("playerselectedLevel"), 2);
    EXPECT_EQ(DifficultyRow::Stored(), (std::vector<float>{100.f, 30.f, 20.f, 2.f}));
    EXPECT_EQ(menu.engine.log().Lines(),
              (std::vector<std::string>{"difficultlevel 2", "enemy hit points :  100",
                                        "enemy attack range :  30", "enemy listen range :  20",
                                        "enemy damage :  2"}));
    // One click from waking and one from the press.
    EXPECT_EQ(DifficultyRow::Clicks(), 2);
    // Recruit is black because waking had chosen it; Regular and Veteran were never chosen and
    // keep the scene's white.
    const engine::Color afterHardened[] = {kBlack, kWhite, kRed, kWhite};
    for (int level = 0; level < 4; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(menu.ColorOf(level), afterHardened[level]);
        EXPECT_EQ(menu.buttons[level]->interactable, level != 2);
    }

    // The chosen button takes no press.
    EXPECT_FALSE(menu.buttons[2]->Click());
    // Still the five lines of the first press, so the refused one did not reach setDifficulty.
    EXPECT_EQ(menu.engine.log().Lines().size(), 5u);

    ASSERT_TRUE(menu.buttons[3]->Click());
    EXPECT_EQ(PlayerPrefs::GetInt("playerselectedLevel"), 3);
    EXPECT_EQ(DifficultyRow::Stored(), (std::vector<float>{150.5f, 45.f, 27.25f, 3.5f}));
    // Black stays: Recruit keeps it from the first change and Hardened now gets it too, while
    // Regular is still untouched.
    const engine::Color afterVeteran[] = {kBlack, kWhite, kBlack, kRed};
    for (int level = 0; level < 4; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(menu.ColorOf(level), afterVeteran[level]);
        EXPECT_EQ(menu.buttons[level]->interactable, level != 3);
    }
    EXPECT_TRUE(menu.engine.log().Errors().empty());
}

TEST(DifficultySettings, LevelWithoutAnEntryChangesNothing) {
    DifficultyRow menu;
    menu.Wake();
    // Moves away from the level that waking picks, so that a fallback to level 0 would be noticed
    // below.
    ASSERT_TRUE(menu.buttons[1]->Click());
    menu.engine.log().Clear();

    // One past the last index and one below the first. The level must be checked before anything
    // is saved, logged or recoloured, or the old choice would be half undone when the exception
    // leaves.
    for (int level : {4, -1}) {
        SCOPED_TRACE(level);
        EXPECT_THROW(menu.settings->setDifficulty(level), std::out_of_range);
        EXPECT_EQ(PlayerPrefs::GetInt("playerselectedLevel"), 1);
        EXPECT_EQ(DifficultyRow::Stored(), (std::vector<float>{100.f, 30.f, 20.f, 2.f}));
        EXPECT_EQ(menu.ColorOf(1), kRed);
        EXPECT_FALSE(menu.buttons[1]->interactable);
        EXPECT_EQ(menu.ColorOf(0), kBlack);
        EXPECT_TRUE(menu.buttons[0]->interactable);
    }
    EXPECT_TRUE(menu.engine.log().Lines().empty());
    // Waking and the one valid press; the two failed calls play nothing.
    EXPECT_EQ(DifficultyRow::Clicks(), 2);
}

TEST(DifficultySettings, StoredLevelWithoutAnEntryIsLoggedAndAnyButtonStillWorks) {
    DifficultyRow menu;
    PlayerPrefs::SetInt("playerselectedLevel", 7); // from a menu with more levels
    menu.Wake();
    // Unlike the direct calls with a bad level, waking lets no exception out to the caller: it
    // ends as a single error line.
    ASSERT_EQ(menu.engine.log().Errors().size(), 1u);
    EXPECT_NE(menu.engine.log().Errors()[0].find("no difficulty level 7"), std::string::npos);
    // The bad number stays stored until a button is pressed; it is not replaced by 0.
    EXPECT_EQ(PlayerPrefs::GetInt("playerselectedLevel"), 7);

    ASSERT_TRUE(menu.buttons[1]->Click());
    EXPECT_EQ(PlayerPrefs::GetInt("playerselectedLevel"), 1);
    EXPECT_EQ(DifficultyRow::Stored(), (std::vector<float>{100.f, 30.f, 20.f, 2.f}));
    EXPECT_EQ(menu.ColorOf(1), kRed);
    // No level was shown before this press, so there is no old button to turn black. Recruit stays
    // white here, whereas after a normal wake it would be black.
    for (int level : {0, 2, 3})
        EXPECT_EQ(menu.ColorOf(level), kWhite);
    EXPECT_EQ(menu.engine.log().Errors().size(), 1u);
}
