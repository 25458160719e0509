/*
 * Builds a complete HUD scene, feeds the status bar with mission events, key taps or changed
 * player values, and reads back its widgets, flags and stored preferences. Events change the
 * counts and percentages at once, while a refresh in each frame copies the player's state to the
 * widgets and watches for zero health. Both paths can end in the game-over menu, whose openings
 * the rig counts. The Engine must exist before BuildHud, and preferences that the bar reads on
 * waking must be stored before it too.
 */
#include "game/hud/StatusBar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <unistd.h>
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/KeyCode.h"
#include "engine/reflect/Registry.h"
#include "engine/storage/PlayerPrefs.h"
#include "kits/touch/VirtualInput.h"
#include "game/hud/HudComponents.h"
#include "tests/game/hud/StatusBarFixture.h"

using engine::Engine;
using engine::PlayerPrefs;
using hud_test::BuildHud;
using hud_test::HudOptions;

namespace {

// With times at 0 nothing is sent, and so nothing is refreshed either.
void Send(StatusBar& bar, EventNamee event, int times) {
    for (int i = 0; i < times; ++i)
        bar.GameEvent(event);
}

} // namespace

// ---- Statistics ------------------------------------------------------------------------------

TEST(StatusBar, PercentagesFollowKillsAndTasksWithoutClamping) {
    struct Case {
        int totalEnemy, totalTask, kills, tasks;
        float enemy, task, game;
    };
    // The enemy and task shares are count divided by total, and the game share is their mean. For
    // the first row that is 11/33 = 0.3333 and 2/5 = 0.4, giving 0.36667; for the third 15/10 =
    // 1.5 and 1/4 = 0.25, giving 0.875.
    const Case cases[] = {
        {33, 5, 11, 2, 1.f / 3.f, 0.4f, 0.36667f}, // the worked example
        {33, 5, 0, 0, 0.f, 0.f, 0.f},
        {10, 4, 15, 1, 1.5f, 0.25f, 0.875f}, // kills beyond the total go past 1
        {10, 4, 0, 3, 0.f, 0.75f, 0.375f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kills) + " kills, " + std::to_string(c.tasks) + " tasks");
        Engine engine;
        auto rig = BuildHud(HudOptions{.totalEnemy = c.totalEnemy, .totalTask = c.totalTask});
        StatusBar& bar = *rig->bar;
        Send(bar, EventNamee::EnemyKilled, c.kills);
        Send(bar, EventNamee::TaskCompleted, c.tasks);
        bar.GameEvent(EventNamee::EnemySpawned); // a refresh even when nothing was counted
        EXPECT_EQ(bar.killedEnemy, c.kills);
        EXPECT_EQ(bar.taskCompleted, c.tasks);
        EXPECT_NEAR(bar.enemyPercent, c.enemy, 1e-4f);
        EXPECT_NEAR(bar.taskPercent, c.task, 1e-4f);
        EXPECT_NEAR(bar.gamePercent, c.game, 1e-4f);
        // Only the bars stop at full: a share of 1.5 stays 1.5 in the field and is drawn as 1.
        EXPECT_NEAR(bar.killedEnemy_bar->fillAmount(), std::min(c.enemy, 1.f), 1e-4f);
        EXPECT_NEAR(bar.remainingGame_bar->fillAmount(), std::min(c.game, 1.f), 1e-4f);
    }
}

TEST(StatusBar, SpawnEventsChangeNoCountButRefreshThePercentages) {
    Engine engine;
    auto rig = BuildHud();
    StatusBar& bar = *rig->bar;
    bar.killedEnemy = 11; // written directly: nothing is refreshed yet
    bar.taskCompleted = 2;
    EXPECT_EQ(bar.gamePercent, 0.f);
    bar.GameEvent(EventNamee::EnemySpawned);
    EXPECT_EQ(bar.killedEnemy, 11);
    EXPECT_EQ(bar.taskCompleted, 2);
    EXPECT_NEAR(bar.gamePercent, 0.36667f, 1e-4f);
    // The same share on a scale of 100. The argument is a save slot, not a factor.
    EXPECT_NEAR(bar.GetGamePercent(1), 36.667f, 1e-2f);

    // A share whose total is 0 counts as 0: a save never stores an infinite or undefined figure.
    bar.totalEnemy = 0;
    // The counts are still 11 and 2, so a plain division by these totals would give infinity.
    bar.totalTask = 0;
    bar.GameEvent(EventNamee::EnemySpawned);
    EXPECT_EQ(bar.enemyPercent, 0.f);
    EXPECT_EQ(bar.taskPercent, 0.f);
    EXPECT_EQ(bar.gamePercent, 0.f);
    EXPECT_EQ(bar.killedEnemy_bar->fillAmount(), 0.f);
    EXPECT_EQ(bar.GetGamePercent(1), 0.f);
}

TEST(StatusBar, FirstRefreshComesOneSecondAfterCreation) {
    Engine engine;
    auto rig = BuildHud();
    StatusBar& bar = *rig->bar;
    EXPECT_EQ(StatusBar::instance, &bar);
    EXPECT_FALSE(bar.GameFailed);
    // Set without an event, so only the timed refresh can carry it into the percentage: not yet at
    // 0.9 seconds, but done at 1.1.
    bar.killedEnemy = 11;
    engine.RunFor(0.9);
    EXPECT_EQ(bar.enemyPercent, 0.f);
    engine.RunFor(0.2);
    EXPECT_NEAR(bar.enemyPercent, 1.f / 3.f, 1e-5f);
}

// ---- The per-frame display -------------------------------------------------------------------

TEST(StatusBar, ShowsAmmunitionWeaponHealthAndStaminaEveryFrame) {
    Engine engine;
    auto rig = BuildHud();
    StatusBar& bar = *rig->bar;
    bar.killedEnemy = 4;
    engine.Step();
    EXPECT_EQ(bar.remainingBullet_txt->text, "7");
    EXPECT_EQ(bar.totalBullet_txt->text, "12");
    EXPECT_EQ(bar.remainingGrenades_txt->text, "4");
    EXPECT_EQ(bar.Bullets->text, "36");
    EXPECT_EQ(bar.GunImage->sprite, rig->pistolPicture);
    EXPECT_EQ(bar.killedEnemy_txt->text, "4");
    EXPECT_EQ(bar.totalEnemy_txt->text, "33");
    // 75 of 100 hit points, and below it 2 of 5 units of stamina.
    EXPECT_FLOAT_EQ(bar.hp_bar->fillAmount(), 0.75f);
    EXPECT_FLOAT_EQ(bar.energy_bar->fillAmount(), 0.4f);

    // The empty-handed slot has no picture: the pistol's stays. Hit points above the maximum
    // show a full bar.
    rig->inventory->SetSlotImmediate(0);
    // Slot 0 is in use now, so the label must read this 0 instead of the pistol's 12.
    rig->inventory->weapons[0].magazineSize = 0;
    rig->inventory->grenades[0].ammunition = 2;
    rig->player->hitPoints = 130.f;
    engine.Step();
    EXPECT_EQ(bar.totalBullet_txt->text, "0");
    EXPECT_EQ(bar.remainingGrenades_txt->text, "2");
    EXPECT_EQ(bar.GunImage->sprite, rig->pistolPicture);
    EXPECT_EQ(bar.hp_bar->fillAmount(), 1.f);
    EXPECT_FALSE(bar.GameFailed);
}

TEST(StatusBar, NoGrenadesOrNoWeaponReadZeroAndAFaultyRefresherStopsNoOther) {
    Engine engine;
    auto rig = BuildHud();
    StatusBar& bar = *rig->bar;
    rig->inventory->grenades.clear();
    // The inventory holds two weapons, so index 5 is past its end and must be treated like no
    // weapon instead of being read.
    rig->inventory->currentSlot = 5; // outside the inventory: empty hands
    engine.Step();
    EXPECT_EQ(bar.remainingGrenades_txt->text, "0");
    EXPECT_EQ(bar.remainingBullet_txt->text, "0");
    EXPECT_EQ(bar.totalBullet_txt->text, "0");
    EXPECT_EQ(bar.Bullets->text, "0");
    EXPECT_EQ(bar.killedEnemy_txt->text, "0");
    // Empty grenades and empty hands are ordinary states and log nothing, unlike the missing label
    // below.
    EXPECT_TRUE(engine.log().Errors().empty());

    // A label missing from the scene faults its own refresher, once a frame; the kill count, the
    // stamina, the J key and the health check that fails the mission still work.
    bar.remainingBullet_txt = nullptr;
    // New values are set for the kill count and the stamina, so that leftovers from the previous
    // frame cannot pass for a refresh.
    bar.killedEnemy = 3;
    rig->walker->sprintStamina = 1.f;
    touchkit::VirtualInput::TapKey(engine::KeyCode::J);
    engine.Step();
    EXPECT_EQ(bar.killedEnemy_txt->text, "3");
    EXPECT_FLOAT_EQ(bar.energy_bar->fillAmount(), 0.2f);
    EXPECT_TRUE(bar.NightView);
    // One frame has run with the label missing, so there is one error, and it names the refresher
    // that failed.
    ASSERT_EQ(engine.log().Errors().size(), 1u);
    EXPECT_NE(engine.log().Errors()[0].find("UpdateBullets"), std::string::npos);
    // The label is still missing here, and the health check must get its turn all the same.
    rig->player->hitPoints = 0.f;
    engine.Step();
    EXPECT_TRUE(bar.GameFailed);
    EXPECT_EQ(rig->gameOverOpenings, 1);
}

TEST(StatusBar, WithoutAPlayerTheDisplayIsLeftAloneAndNothingFails) {
    Engine engine;
    auto rig = BuildHud(HudOptions{.withPlayer = false});
    engine.RunFor(0.5);
    EXPECT_EQ(rig->bar->remainingBullet_txt->text, "");
    // The kill count does not come from the player, yet it is left blank as well: without a player
    // the whole display is skipped.
    EXPECT_EQ(rig->bar->killedEnemy_txt->text, "");
    EXPECT_TRUE(engine.log().Errors().empty());
    EXPECT_FALSE(rig->bar->GameFailed);
}

// ---- Mission end -----------------------------------------------------------------------------

TEST(StatusBar, ZeroHealthFailsTheMissionOpensGameOverOnceAndStopsTheRefresh) {
    Engine engine;
    auto rig = BuildHud();
    StatusBar& bar = *rig->bar;
    // An ordinary frame first: it shows the 7 bullets that the freeze check below compares with.
    engine.Step();
    EXPECT_EQ(rig->gameOverOpenings, 0);
    rig->player->hitPoints = 0.f;
    engine.Step();
    EXPECT_TRUE(bar.GameFailed);
    EXPECT_EQ(rig->gameOverOpenings, 1);
    EXPECT_TRUE(rig->menus->isOpen);
    // Game time almost stands still while the menu is open, so what follows counts frames instead
    // of seconds.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0001f);

    // A refresh that was still running would show 3 in the next frame.
    rig->inventory->weapons[1].bulletsInMagazine = 3;
    engine.RunFrames(5);
    EXPECT_EQ(bar.remainingBullet_txt->text, "7") << "the display froze at the failure";
    EXPECT_EQ(rig->gameOverOpenings, 1);

    // Starting values that the call must replace: a health of -1 or a failure flag of false would
    // show that it had not been written.
    int kills = -1, heads = -1, health = -1;
    bool failed = false;
    bar.GetGameOverStats(kills, heads, health, failed);
    EXPECT_TRUE(failed);
    EXPECT_EQ(health, 0);
}

TEST(StatusBar, LastTaskOpensGameOverTwoSecondsLaterAsASuccess) {
    Engine engine;
    auto rig = BuildHud(HudOptions{.totalTask = 2});
    StatusBar& bar = *rig->bar;
    // The timed refresh at one second must be over, because any refresh that finds all tasks done
    // schedules another end.
    engine.RunFor(1.5); // past the first refresh
    bar.GameEvent(EventNamee::TaskCompleted);
    bar.GameFailed = true; // a failure reported meanwhile is overturned by the last task
    bar.GameEvent(EventNamee::TaskCompleted);
    EXPECT_FALSE(bar.GameFailed);
    // The end is only scheduled at this point. The menu stays shut at 1.9 seconds and is open at
    // 2.1.
    EXPECT_TRUE(bar.IsInvoking(&StatusBar::GameOver));
    engine.RunFor(1.9);
    EXPECT_EQ(rig->gameOverOpenings, 0);
    engine.RunFor(0.2);
    EXPECT_EQ(rig->gameOverOpenings, 1);
    EXPECT_TRUE(rig->menus->isOpen);
    // Starts as true so that the false checked below must come from the call.
    bool failed = true;
    int kills = 0, heads = 0, health = 0;
    bar.GetGameOverStats(kills, heads, health, failed);
    EXPECT_FALSE(failed);
}

TEST(StatusBar, EveryRefreshWithAllTasksDoneSchedulesTheEndAgain) {
    Engine engine;
    auto rig = BuildHud(HudOptions{.totalTask = 1});
    StatusBar& bar = *rig->bar;
    // The timed refresh passes while 0 of 1 tasks are done, so it schedules nothing and does not
    // add to the count below.
    engine.RunFor(1.5);
    bar.GameEvent(EventNamee::TaskCompleted);
    bar.GameEvent(EventNamee::EnemyKilled);
    bar.GameEvent(EventNamee::EnemySpawned);
    engine.RunFor(2.1);
    // The completed task and the two events after it each found 1 of 1 tasks done. Their three
    // calls were scheduled in the same frame and fall due together, so the menu opens three times.
    EXPECT_EQ(rig->gameOverOpenings, 3);
}

TEST(StatusBar, SceneWithoutTasksEndsAsASuccessThreeSecondsAfterItsStart) {
    Engine engine;
    // With 0 of 0 tasks the first refresh, one second in, already finds the mission complete and
    // schedules the end two seconds later: 1 + 2 = 3 seconds.
    auto rig = BuildHud(HudOptions{.totalTask = 0});
    engine.RunFor(2.9);
    EXPECT_EQ(rig->gameOverOpenings, 0);
    engine.RunFor(0.15);
    EXPECT_EQ(rig->gameOverOpenings, 1);
    EXPECT_FALSE(rig->bar->GameFailed);
}

TEST(StatusBar, GameOverStatsReportWholeHitPointsNeverBelowZero) {
    struct Case {
        float hitPoints;
        int reported;
    };
    // Fractions are cut off, not rounded: 73.9 gives 73 and 0.6 gives 0. Converting NaN or 1e12
    // straight to int is undefined in C++, so those rows need their own handling: 0 for the first
    // and the largest int for the second.
    const Case cases[] = {{73.9f, 73},
                          {100.f, 100},
                          {0.6f, 0},
                          {-12.f, 0},
                          {std::numeric_limits<float>::quiet_NaN(), 0},
                          {1e12f, std::numeric_limits<int>::max()}};
    Engine engine;
    auto rig = BuildHud();
    StatusBar& bar = *rig->bar;
    bar.killedEnemy = 7;
    bar.headShoot = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hitPoints);
        rig->player->hitPoints = c.hitPoints;
        int kills = 0, heads = 0, health = -1;
        bool failed = true;
        bar.GetGameOverStats(kills, heads, health, failed);
        EXPECT_EQ(kills, 7);
        EXPECT_EQ(heads, 2);
        EXPECT_EQ(health, c.reported);
        // No frame runs inside the loop, so the health check never sees the zero and negative rows
        // and the mission does not count as failed.
        EXPECT_FALSE(failed);
    }
}

TEST(StatusBar, TaskCompletePopsUpTheTaskNumberThreeSecondsLater) {
    Engine engine;
    auto rig = BuildHud();
    StatusBar& bar = *rig->bar;
    // Two tasks are finished before the first message is due, so the text that finally appears
    // must carry the number 2.
    bar.taskcompelete();
    bar.taskcompelete();
    EXPECT_EQ(bar.taskCompleted, 2);
    // The share is already refreshed by the call itself, 2 of 5, although no frame has run.
    EXPECT_NEAR(bar.taskPercent, 0.4f, 1e-6f);
    // Stops just short of the three seconds; the next 0.2 carry the clock past them.
    engine.RunFor(2.9);
    EXPECT_EQ(rig->menus->PopUpString->text, "");
    engine.RunFor(0.2);
    EXPECT_EQ(rig->menus->PopUpString->text, "You have completed task 2 successfully !!!");
}

// ---- Vision filters --------------------------------------------------------------------------

TEST(StatusBar, KeyJSwitchesNightVisionAndTheThermalFlagStaysIndependent) {
    Engine engine;
    auto rig = BuildHud();
    StatusBar& bar = *rig->bar;
    // A tap lasts one frame. The second frame sees the key released, so that the next tap counts
    // as a new press.
    auto pressJ = [&] {
        touchkit::VirtualInput::TapKey(engine::KeyCode::J);
        engine.RunFrames(2); // down, then up
    };
    pressJ();
    EXPECT_TRUE(bar.NightView);
    EXPECT_TRUE(rig->night->enabled);
    EXPECT_FALSE(rig->thermal->enabled);
    pressJ();
    EXPECT_FALSE(bar.NightView);
    EXPECT_FALSE(rig->night->enabled);
    EXPECT_FALSE(rig->thermal->enabled);

    // Both filters are off here, so this call simply switches thermal on.
    bar.Thermal();
    EXPECT_TRUE(bar.ThermalView);
    EXPECT_TRUE(rig->thermal->enabled);
    EXPECT_FALSE(rig->night->enabled);
    pressJ(); // night replaces thermal, but the thermal switch still reads on
    EXPECT_TRUE(bar.NightView);
    EXPECT_TRUE(bar.ThermalView);
    EXPECT_TRUE(rig->night->enabled);
    EXPECT_FALSE(rig->thermal->enabled);
    bar.Thermal(); // so thermal switches everything off rather than on
    EXPECT_FALSE(bar.ThermalView);
    EXPECT_FALSE(rig->night->enabled);
    EXPECT_FALSE(rig->thermal->enabled);
    // The night flag stays on although its filter was just disabled: the flags record what each
    // switch last did, not which filter is showing.
    EXPECT_TRUE(bar.NightView);
    EXPECT_TRUE(engine.log().Errors().empty());
}

// ---- Auto-shoot ------------------------------------------------------------------------------

TEST(StatusBar, AutoShootToggleReachesTheDiskAtOnceAndSwapsTheFireButton) {
    // The process id in the name keeps test runs that share a temporary directory from using the
    // same file.
    const std::string path = (std::filesystem::path(testing::TempDir()) /
                              ("status_bar_" + std::to_string(::getpid()) + ".db"))
                                 .string();
    // SQLite keeps recent writes in companion files next to the database. One left behind could
    // bring old values back, so all three go, both before and after the test.
    auto removeStore = [&] {
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(path + suffix);
    };
    removeStore();
    // What a second engine opening the same file sees, while the first one is still running.
    auto onDisk = [&](const char* key) {
        // PlayerPrefs reads through this engine for as long as it lives. It is gone when the
        // lambda returns, and the test carries on with the first one. The -1 marks a key that
        // never reached the file.
        Engine reopened(engine::EngineOptions{.prefsPath = path});
        return PlayerPrefs::GetInt(key, -1);
    };
    {
        Engine engine(engine::EngineOptions{.prefsPath = path});
        auto rig = BuildHud();
        StatusBar& bar = *rig->bar;
        EXPECT_FALSE(bar.isAutoShoot);
        // The button shows what a press would do, so the "on" picture belongs to the off state.
        // The fire button is visible only while auto-shoot is off.
        EXPECT_EQ(rig->autoShootImage->sprite, rig->autoOnPicture);
        EXPECT_TRUE(bar.btn_Fire->activeSelf());

        PlayerPrefs::SetInt("unflushed", 1); // an ordinary write waits for the frame's end
        ASSERT_TRUE(bar.btn_autoShoot->Click());
        EXPECT_TRUE(bar.isAutoShoot);
        EXPECT_EQ(rig->autoShootImage->sprite, rig->autoOffPicture);
        EXPECT_FALSE(bar.btn_Fire->activeSelf());
        // No frame has run since the click, so the toggle itself must have written the value to
        // the file.
        EXPECT_EQ(onDisk("isAutoShoot"), 1);

        // Written before the click: the toggle flushes the whole store, so this 2 goes to the file
        // along with the toggle's own key.
        PlayerPrefs::SetInt("unflushed", 2);
        ASSERT_TRUE(bar.btn_autoShoot->Click());
        EXPECT_FALSE(bar.isAutoShoot);
        EXPECT_EQ(rig->autoShootImage->sprite, rig->autoOnPicture);
        EXPECT_TRUE(bar.btn_Fire->activeSelf());
        // Written after the flush and before the end of a frame, so it is still pending and the
        // file keeps the 2.
        PlayerPrefs::SetInt("unflushed", 3);
        EXPECT_EQ(onDisk("isAutoShoot"), 0);
        EXPECT_EQ(onDisk("unflushed"), 2) << "the last write was not flushed by anyone";
    }
    {
        // Any stored value other than 1 counts as off, and the toggle turns it on.
        Engine engine;
        // Must be stored before BuildHud, because the bar reads it on waking.
        PlayerPrefs::SetInt("isAutoShoot", 5);
        auto rig = BuildHud();
        EXPECT_FALSE(rig->bar->isAutoShoot);
        rig->bar->OnAutoShootPress();
        EXPECT_EQ(PlayerPrefs::GetInt("isAutoShoot"), 1);
        EXPECT_TRUE(rig->bar->isAutoShoot);
    }
    // Runs after both engines have gone out of scope, so the file is no longer open.
    removeStore();
}

// ---- Saving and loading ----------------------------------------------------------------------

TEST(StatusBar, SavingWritesThePlacementAndStatisticsKeysOfTheSlot) {
    Engine engine;
    auto rig = BuildHud();
    StatusBar& bar = *rig->bar;
    // A turn about the vertical axis, whose quaternion has y = sin 15°, about 0.26, and zero for x
    // and z.
    const engine::Quaternion turn = glm::angleAxis(glm::radians(30.f), engine::Vector3{0, 1, 0});
    rig->player->transform().SetPosition({1.5f, -2.f, 30.25f});
    rig->player->transform().SetRotation(turn);
    Send(bar, EventNamee::EnemyKilled, 11);
    Send(bar, EventNamee::TaskCompleted, 2);
    bar.headShoot = 3;

    // The call does two jobs: it returns the percentage and stores the player's position and
    // rotation under the given slot.
    EXPECT_NEAR(bar.GetGamePercent(12), 36.667f, 1e-2f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("saveTriggerId_12_posX"), 1.5f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("saveTriggerId_12_posY"), -2.f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("saveTriggerId_12_posZ"), 30.25f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("saveTriggerId_12_rotX"), turn.x);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("saveTriggerId_12_rotY"), turn.y);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("saveTriggerId_12_rotZ"), turn.z);
    // Without this the rotation checks could pass on zeros alone, which a missing key would also
    // read as.
    EXPECT_NE(turn.y, 0.f);
    EXPECT_FALSE(PlayerPrefs::HasKey("saveTriggerId_12_rotW"));

    // The statistics are stored by this call, separately from the placement above.
    bar.saveGame(12);
    const struct {
        const char* key;
        int value;
    } ints[] = {{"slot_killedEnemy_12", 11},
                {"slot_totalEnemy_12", 33},
                {"slot_totalTask_12", 5},
                {"slot_taskCompleted_12", 2},
                {"slot_headShoot_12", 3}};
    for (const auto& i : ints) {
        SCOPED_TRACE(i.key);
        EXPECT_EQ(PlayerPrefs::GetInt(i.key, -1), i.value);
        // Reading a key as the other type returns the default, so getting -1 back proves which
        // type was stored.
        EXPECT_EQ(PlayerPrefs::GetFloat(i.key, -1.f), -1.f) << "stored as an int";
    }
    const struct {
        const char* key;
        float value;
    } floats[] = {{"slot_enemyPercent_12", 1.f / 3.f},
                  {"slot_taskPercent_12", 0.4f},
                  {"slot_gamePercent_12", bar.gamePercent}};
    for (const auto& f : floats) {
        SCOPED_TRACE(f.key);
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(f.key, -1.f), f.value);
        EXPECT_EQ(PlayerPrefs::GetInt(f.key, -1), -1) << "stored as a float";
    }
    // Slot 1 must stay untouched, even though its number is the first digit of 12.
    EXPECT_FALSE(PlayerPrefs::HasKey("slot_killedEnemy_1"));
    EXPECT_FALSE(PlayerPrefs::HasKey("totalenemieskilled12")) << "the NPC saver's key, not ours";
}

TEST(StatusBar, ALoadedGameRestoresOnlyTheKillCount) {
    struct Case {
        const char* name;
        int playloadedGame; // -1: key missing
        int saveSlot;       // -1: key missing
        int expectedKills;
    };
    // Only the flag value 1 together with slot 3 leads to the stored 7. The last row looks for
    // "totalenemieskilled0", which is never written, and so starts from 0.
    const Case cases[] = {
        {"loaded slot 3", 1, 3, 7},
        {"fresh start", 0, 3, 0},
        {"only 1 counts as loaded", 2, 3, 0},
        {"flag missing", -1, 3, 0},
        {"slot missing reads slot 0", 1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        if (c.playloadedGame >= 0) PlayerPrefs::SetInt("playloadedGame", c.playloadedGame);
        if (c.saveSlot >= 0) PlayerPrefs::SetInt("saveSlot", c.saveSlot);
        PlayerPrefs::SetInt("totalenemieskilled3", 7);
        PlayerPrefs::SetInt("totalenemieskilled", 9); // slot 0 would need "...killed0"
        // These values differ from the 7 or belong to fields that start at 0, so a bar that loaded
        // from the wrong key would fail the checks below.
        PlayerPrefs::SetInt("slot_killedEnemy_3", 8);
        PlayerPrefs::SetInt("slot_taskCompleted_3", 4);
        PlayerPrefs::SetInt("slot_headShoot_3", 2);
        PlayerPrefs::SetFloat("slot_taskPercent_3", 0.8f);
        auto rig = BuildHud();
        StatusBar& bar = *rig->bar;
        // Read before any frame has run: the count is loaded while the HUD wakes inside BuildHud.
        EXPECT_EQ(bar.killedEnemy, c.expectedKills);
        EXPECT_EQ(bar.taskCompleted, 0);
        EXPECT_EQ(bar.headShoot, 0);
        // Goes past the timed refresh at one second, which turns the loaded 7 into 7/33, about
        // 0.212.
        engine.RunFor(1.1);
        EXPECT_NEAR(bar.enemyPercent, c.expectedKills / 33.f, 1e-6f);
        EXPECT_EQ(bar.taskPercent, 0.f);
    }
}

// ---- Scene wiring ----------------------------------------------------------------------------

TEST(StatusBar, SceneControlsReachItsOperationsByNameAndTheInstanceGoesWithItsScene) {
    // Declared outside the block because it holds type descriptions, not scene objects, and is
    // filled before any engine exists.
    engine::Registry registry;
    RegisterHudComponents(registry);
    {
        Engine engine;
        auto rig = BuildHud();
        StatusBar& bar = *rig->bar;
        const engine::MethodEntry* gameEvent = registry.FindMethod(bar, "GameEvent");
        ASSERT_NE(gameEvent, nullptr);
        // The scene passes the event as a plain integer, so the numbers used below are the enum's
        // values and reordering the enum would break wired controls.
        ASSERT_EQ(gameEvent->arg, engine::ArgKind::Int);
        gameEvent->call(bar, int32_t(1)); // EnemyKilled
        gameEvent->call(bar, int32_t(2)); // TaskCompleted
        gameEvent->call(bar, int32_t(0)); // EnemySpawned
        EXPECT_EQ(bar.killedEnemy, 1);
        EXPECT_EQ(bar.taskCompleted, 1);
        const engine::MethodEntry* night = registry.FindMethod(bar, "Night");
        ASSERT_NE(night, nullptr);
        night->call(bar, {});
        EXPECT_TRUE(rig->night->enabled);
        const engine::EnumEntry* names = registry.FindEnum(typeid(EventNamee));
        ASSERT_NE(names, nullptr);
        ASSERT_NE(names->ValueOf("TaskCompleted"), nullptr);
        EXPECT_EQ(*names->ValueOf("TaskCompleted"), 2);
        EXPECT_NE(StatusBar::instance, nullptr);
    }
    // The reference is static and outlives the engine, so it must read as null once the HUD is
    // gone.
    EXPECT_EQ(StatusBar::instance, nullptr) << "left over from a scene that is gone";
}

TEST(StatusBar, TheInstanceGoesWithItsSceneAndTheNextScenesHudTakesOver) {
    Engine engine;
    std::unique_ptr<hud_test::HudRig> rig;
    // LoadScene takes positions in this list: 3 is Mission and 1 is MainMenu.
    engine::SceneManager::SetBuildList({"Boot", "MainMenu", "LoadingScreen", "Mission"});
    // Each load of the mission replaces the rig, so after the second load rig->bar is the new
    // scene's HUD.
    engine::SceneManager::RegisterBuilder("Mission", [&] { rig = BuildHud(); });
    engine::SceneManager::RegisterBuilder("MainMenu", [] { engine::GameObject::Create("Menu"); });
    engine::SceneManager::LoadScene(3);
    // The scene is built during this step, not inside LoadScene, hence a step after every load.
    engine.Step();
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(StatusBar::instance.get(), rig->bar);

    engine::SceneManager::LoadScene(1);
    engine.Step();
    // Makes sure that the scene really changed; otherwise the next check would say nothing about
    // unloading.
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "MainMenu");
    EXPECT_EQ(StatusBar::instance, nullptr) << "left over from the unloaded scene";

    engine::SceneManager::LoadScene(3);
    engine.Step();
    EXPECT_EQ(StatusBar::instance.get(), rig->bar) << "the new scene's HUD";
    EXPECT_TRUE(engine.log().Errors().empty());
}
