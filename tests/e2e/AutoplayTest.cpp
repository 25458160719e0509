// `fieldops autoplay` end to end: the bot plays the game from the first scene the content has,
// headless, and the transcript tells what happened; a recorded run played back gives the same
// transcript and the same store.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>
#include "app/run/InputRecording.h"
#include "app/run/StoreSnapshot.h"
#include "tests/e2e/Program.h"

using e2e::Lines;
using e2e::ReadFile;
using e2e::RunFieldops;
using e2e::TempDir;

namespace {

// The lines that follow from the seed and the inputs: all but the closing wall-time line.
std::vector<std::string> Deterministic(const std::string& transcript) {
    std::vector<std::string> lines = Lines(transcript);
    if (!lines.empty() && lines.back().rfind("wall time ", 0) == 0) lines.pop_back();
    return lines;
}

// Index of the first line at or after `from` containing `text`, or -1.
int Find(const std::vector<std::string>& lines, const std::string& text, int from = 0) {
    for (int i = from; i < int(lines.size()); ++i)
        if (lines[size_t(i)].find(text) != std::string::npos) return i;
    return -1;
}

std::vector<fieldops::StoreRow> Store(const std::string& dir) {
    std::vector<fieldops::StoreRow> rows;
    std::string error;
    EXPECT_TRUE(fieldops::ReadStoreFile(dir + "/prefs.sqlite", rows, error)) << error;
    return rows;
}

// The steps of `steps` in this order in `lines`; fails naming the first one missing.
void ExpectInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& steps,
                   const std::string& transcript) {
    int at = -1;
    for (const std::string& step : steps) {
        const int found = Find(lines, step, at + 1);
        ASSERT_GT(found, at) << "missing after line " << at << ": " << step << "\n" << transcript;
        at = found;
    }
}

const char kWelcome[] =
    "popup \"Welcome\": \"Hello Zavedo, you have been assigned the duty to infiltrate a secret "
    "military base.";

} // namespace

// The whole game from the boot scene: the boot scene hands over to the main menu after 6 s, the
// bot declines a popup the menu opens by itself, starts a new game, picks the first level, a
// gun, buys a booster pack with a video, goes through the loading scene and the intro into the
// training run, then the main mission from checkpoint 3 to the escape and the "Game Finished"
// page. Two seeds: the menu's chance popup comes with one and not the other.
TEST(Autoplay, PlaysTheWholeGameFromTheBootSceneToGameFinished) {
    struct Case {
        const char* seed;
        bool rateUsPopup;
    };
    for (const Case& c : {Case{"1", true}, Case{"7", false}}) {
        SCOPED_TRACE(c.seed);
        TempDir data;
        const std::string transcriptFile = data / "transcript.txt";
        const e2e::ProgramRun run =
            RunFieldops({"autoplay", "--fresh", "--seed", c.seed, "--data-dir", data.path(),
                         "--transcript", transcriptFile, "--max-time", "400"});
        ASSERT_NE(run.status, 2) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(ReadFile(transcriptFile), run.out) << "the file and the terminal differ";

        const std::vector<std::string> lines = Lines(run.out);
        ASSERT_GE(lines.size(), 3u) << run.out;
        EXPECT_EQ(lines[0], std::string("[    0.00] fieldops autoplay, seed ") + c.seed);
        const int boot = Find(lines, "] scene Boot loaded (index 0)");
        const int menu = Find(lines, "] scene MainMenu loaded (index 1)", boot);
        const int rate = Find(lines, "popup \"Rate us\": \"We value your feedback", menu);
        const int play = Find(lines, "bot: starting a new game", menu);
        const int level = Find(lines, "bot: choosing the level ", play);
        ASSERT_GE(boot, 0) << run.out;
        ASSERT_GT(menu, boot) << run.out;
        EXPECT_EQ(lines[size_t(menu)].substr(0, 10), "[    6.02]") << "the boot scene waits 6 s";
        EXPECT_EQ(rate >= 0, c.rateUsPopup) << run.out;
        if (rate >= 0) {
            EXPECT_GE(Find(lines, "tapping NO", rate), 0) << run.out;
        }
        EXPECT_GT(play, menu) << run.out;
        EXPECT_GT(level, play) << run.out;
        // A gun, a booster pack bought with a rewarded video, and off to the loading scene.
        const int gun = Find(lines, "bot: taking the m1911 with its DEFAULT skin", level);
        const int video = Find(lines, "popup \"Confirmation\": \"Do you want to watch Ad", gun);
        const int unlocked = Find(lines, "bot: the booster pack is unlocked", video);
        const int off = Find(lines, "bot: off to the mission", unlocked);
        EXPECT_GT(gun, level) << run.out;
        EXPECT_GT(video, gun) << run.out;
        EXPECT_GT(unlocked, video) << run.out;
        EXPECT_GT(off, unlocked) << run.out;
        // Through the loading scene into the mission's training run and its greeting.
        const int loading = Find(lines, "] scene LoadingScreen loaded (index 2)", off);
        const int mission = Find(lines, "] scene Mission loaded (index 3)", loading);
        EXPECT_GT(loading, off) << run.out;
        EXPECT_GT(mission, loading) << run.out;
        EXPECT_GT(Find(lines, kWelcome, mission), mission) << run.out;
        // No error but the one a scene of the build list without its file gives when the menu
        // asks for it (the content says which are missing).
        const int missing = Find(lines, "] content: no scene file for ");
        for (int i = -1; (i = Find(lines, "game error", i + 1)) >= 0;) {
            const std::string& line = lines[size_t(i)];
            const size_t q = line.find("Scene '");
            const std::string scene =
                q == std::string::npos ? "" : line.substr(q + 7, line.find('\'', q + 7) - q - 7);
            EXPECT_TRUE(missing >= 0 && !scene.empty() &&
                        lines[size_t(missing)].find(scene) != std::string::npos &&
                        line.find("no builder is registered") != std::string::npos)
                << line;
        }

        // The closing summary: result, game time, frames, then wall time and frame rate.
        EXPECT_TRUE(std::regex_match(
            lines[lines.size() - 2],
            std::regex(R"(\[ *[0-9.]+\] result: .+  game time [0-9.]+ s  frames [0-9]+)")))
            << lines[lines.size() - 2];
        EXPECT_TRUE(std::regex_match(
            lines.back(),
            std::regex(R"(wall time [0-9.]+ s  [0-9]+ frames per second  peak memory [0-9.]+ MB)")))
            << lines.back();
        // The training run, the main mission checkpoint by checkpoint, the escape and the
        // results page.
        ExpectInOrder(lines,
                      {"popup \"Training Complete\"", "] scene Mission loaded (index 3)",
                       "popup \"Objective\": \"1. Avoid the camera on warehouse.",
                       "bot: shooting the security camera", "bot: picked it up",
                       "bot: saved to Slot1", "popup \"Objectives\": \"1. Grab the sniper",
                       "enemy down: Sniper", "popup \"Objectives\": \"1. Get inside this building.",
                       "enemy down: Villain", "popup \"Objectives\": \"1. Destroy the convoy jeep",
                       "popup \"Objectives\": \"1. Find the hard disk",
                       "popup \"Objective\": \"1. Military officials are escaping",
                       "popup \"Objective\": \"1. Captain Dorida is held hostage",
                       "enemy down: CaptainVillain",
                       "popup \"Objective\": \"1. Air support has arrived.",
                       "minimap: CheckPoint13 marked",
                       "results page: \"Game Finished\" \"Congrats!\"", "result: Game Finished"},
                      run.out);
        // Both security machines hacked on the way, by holding the unlock button; the server
        // machine completes the tenth objective.
        for (const char* machine : {"ServerMachine", "GateMachine"}) {
            SCOPED_TRACE(machine);
            ExpectInOrder(lines,
                          {"bot: picked it up",
                           std::string("bot: holding the unlock button at the ") + machine,
                           std::string("bot: the ") + machine + " is unlocked",
                           "result: Game Finished"},
                          run.out);
        }
        // The partner's guard falls before the bot types at the terminal: the typing still
        // counts for its objective, and the chain stays where it is (checkpoint 7, which only
        // the guard's fall ends, never comes back).
        ExpectInOrder(lines,
                      {"popup \"Objectives\": \"1. Get inside this building.",
                       "enemy down: Villain", "minimap: CheckPoint8 marked",
                       "bot: typing at the terminal", "Your Objective 4 is completed.",
                       "popup \"Objectives\": \"1. Destroy the convoy jeep",
                       "result: Game Finished"},
                      run.out);
        EXPECT_EQ(Find(lines, "minimap: CheckPoint7 marked"), -1) << run.out;
        ExpectInOrder(lines,
                      {"bot: the ServerMachine is unlocked",
                       "objective: \"Congratulation Soldier! \\nYour Objective 10 is completed.\"",
                       "result: Game Finished"},
                      run.out);
        EXPECT_EQ(run.status, 0) << run.err;
    }
}

// The mission scene's whole training run, then into the main mission: the greeting, the pistol
// range, the moving targets, the practice enemies on the bridge, "Training Complete", the scene
// loaded again as the main mission up to its first checkpoint. The training flag is stored.
TEST(Autoplay, PlaysTheTrainingRunOfTheMissionSceneIntoTheMainMission) {
    TempDir data;
    const e2e::ProgramRun run = RunFieldops({"autoplay", "--fresh", "--level", "Mission",
                                             "--data-dir", data.path(), "--max-time", "300"});
    ASSERT_NE(run.status, 2) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    const char* const steps[] = {
        "] scene Mission loaded (index 3)",
        "minimap: CheckPoint0 marked",
        "popup \"Welcome\": \"Hello Zavedo, you have been assigned the duty",
        "popup \"Objective\": \"1. Shoot all three targets with pistol\\n2. Move to the next "
        "checkpoint\"",
        "bot: shooting the standing targets",
        "minimap: CheckPoint1 marked",
        "popup \"Objective\": \"1. Shoot the moving targets with pistol",
        "bot: shooting the moving targets",
        "minimap: CheckPoint2 marked",
        "popup \"Objective\": \"1. Grab the assault rifle.\\n2. Kill the enemy soldiers on the "
        "bridge.\"",
        "enemy down: Practice",
        "popup \"Training Complete\": \"Well done Zavedo. Your training is complete.",
        "] scene Mission loaded (index 3)",
        "popup \"Welcome\": \"Congrats, you have succesfully completed your training.",
        "popup \"Objective\": \"1. Avoid the camera on warehouse.",
    };
    EXPECT_GE(Find(lines, "minimap: CheckPoint3 marked"), 0) << run.out;
    const int first = Find(lines, "enemy down: Practice");
    EXPECT_GT(Find(lines, "enemy down: Practice", first + 1), first) << "both practice enemies";
    int at = -1;
    for (const char* step : steps) {
        const int found = Find(lines, step, at + 1);
        ASSERT_GT(found, at) << "missing after line " << at << ": " << step << "\n" << run.out;
        at = found;
    }
    EXPECT_EQ(Find(lines, "game error"), -1) << run.out;
    // The greeting comes 2 s after the intro's map is closed (fixed frames: the same every run).
    const int closed = Find(lines, "bot: closing the map");
    const int welcome = Find(lines, "popup \"Welcome\"");
    ASSERT_GE(closed, 0);
    ASSERT_GT(welcome, closed);
    const double tClosed = std::stod(lines[size_t(closed)].substr(1, 8));
    const double tWelcome = std::stod(lines[size_t(welcome)].substr(1, 8));
    EXPECT_NEAR(tWelcome - tClosed, 2.0, 0.05);

    bool trained = false;
    for (const fieldops::StoreRow& row : Store(data.path()))
        if (row.key == "PracticeComplete") trained = row.value == fieldops::StoreRow{"", 1}.value;
    EXPECT_TRUE(trained) << "the training's end is stored";
}

// A game saved on the way and carried on in a second run: the first run saves to a slot from
// the pause menu once the rifle is taken; the second run, on the same data folder, loads that
// slot from the main menu through the loading scene and plays on from the next checkpoint
// through the sniper balcony, the rescue, the convoy jeep, the hard disk, the helicopter and the
// captain to the "Game Finished" page.
TEST(Autoplay, SavesToASlotAndASecondRunLoadsItFromTheMainMenuAndPlaysOn) {
    TempDir data;
    const e2e::ProgramRun first =
        RunFieldops({"autoplay", "--fresh", "--data-dir", data.path(), "--max-time", "80",
                     "--quiet", "--transcript", data / "first.txt"});
    ASSERT_NE(first.status, 2) << first.err;
    const std::string firstText = ReadFile(data / "first.txt");
    ExpectInOrder(Lines(firstText),
                  {"bot: no saved game to load", "bot: starting a new game",
                   "popup \"Training Complete\"", "popup \"Objective\": \"1. Avoid the camera",
                   "bot: picked it up", "bot: saved to Slot1: \"Save Point 1\""},
                  firstText);

    const e2e::ProgramRun second =
        RunFieldops({"autoplay", "--data-dir", data.path(), "--max-time", "150"});
    ASSERT_NE(second.status, 2) << second.err;
    const std::vector<std::string> lines = Lines(second.out);
    ExpectInOrder(
        lines,
        {"] scene MainMenu loaded (index 1)", "bot: loading the saved game \"Save Point 1\"",
         "] scene LoadingScreen loaded (index 2)", "] scene Mission loaded (index 3)",
         "minimap: CheckPoint4 marked", "popup \"Objectives\": \"1. Grab the sniper",
         "enemy down: Sniper", "minimap: CheckPoint6 marked",
         "popup \"Objectives\": \"1. Destroy the convoy jeep",
         "popup \"Objectives\": \"1. Find the hard disk",
         "popup \"Objective\": \"1. Military officials are escaping the base on a "
         "helicopter.",
         "bot: shooting the NormalHeli", "popup \"Objective\": \"1. Captain Dorida is held hostage",
         "results page: \"Game Finished\"", "result: Game Finished"},
        second.out);
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(Find(lines, "bot: starting a new game"), -1) << "a loaded game is no new game";
    // The save came before the machines: the loaded game has them locked again.
    ExpectInOrder(lines,
                  {"] scene Mission loaded (index 3)", "bot: the ServerMachine is unlocked",
                   "Your Objective 10 is completed.", "result: Game Finished"},
                  second.out);
}

// The sky-dive level from the helicopter: the jump, the canopy, the steering onto the landing
// target, the hand-over to the first-person player and a fight with the guards there.
TEST(Autoplay, PlaysTheSkyDiveLevelFromTheJumpToTheFightAtTheLandingSpot) {
    // Steering with the on-screen stick, and with the arrow keys where the player switched the
    // on-screen controls off.
    struct Case {
        const char* name;
        std::vector<fieldops::StoreRow> store;
        bool byKeys;
    };
    const Case cases[] = {{"on-screen stick", {}, false},
                          {"arrow keys", {{"controls.touchControls", 0}}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir data;
        std::string error;
        ASSERT_TRUE(fieldops::WriteStoreFile(data / "prefs.sqlite", c.store, error)) << error;
        const e2e::ProgramRun run = RunFieldops(
            {"autoplay", "--level", "SkyDive", "--data-dir", data.path(), "--max-time", "300"});
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        const std::vector<std::string> lines = Lines(run.out);
        const int loaded = Find(lines, "] scene SkyDive loaded");
        const int jumped = Find(lines, "bot: jumped at ", loaded);
        const int canopy = Find(lines, "bot: opening the parachute at ", jumped);
        const int down = Find(lines, "bot: touched down ", canopy);
        const int onFoot = Find(lines, "bot: on foot at the landing spot", down);
        ASSERT_GE(loaded, 0) << run.out;
        ASSERT_GT(jumped, loaded) << run.out;
        ASSERT_GT(canopy, jumped) << run.out;
        ASSERT_GT(down, canopy) << run.out;
        ASSERT_GT(onFoot, down) << run.out;
        EXPECT_EQ(Find(lines, "bot: steering with the arrow keys") != -1, c.byKeys) << run.out;
        // Steered onto the target (the landing zone's pad is a few metres across).
        const std::string& touchdown = lines[size_t(down)];
        const int metres = std::stoi(touchdown.substr(touchdown.find("down ") + 5));
        EXPECT_LE(metres, 2) << touchdown;
        // The three guards fall, and the summary says so.
        int fallen = 0;
        for (int i = onFoot; (i = Find(lines, "] enemy down: Guard", i + 1)) >= 0;)
            ++fallen;
        EXPECT_EQ(fallen, 3) << run.out;
        EXPECT_NE(Find(lines, "result: SkyDive played: landed and 3 enemies down"), -1) << run.out;
        EXPECT_EQ(Find(lines, "game error"), -1) << run.out;
    }
}

// A run recorded and played back into another data folder: the same transcript and the same
// store, whether the run started from an empty store or from one left by an earlier game (the
// recording carries the store it started from).
TEST(Autoplay, ARecordedRunReplaysToTheSameTranscriptAndStore) {
    struct Case {
        const char* name;
        std::vector<fieldops::StoreRow> startStore;
        std::vector<std::string> start; // where the run starts
    };
    const Case cases[] = {
        {"fresh, from the boot scene", {}, {}},
        {"the mission after the training",
         {{"PracticeComplete", 1}, {"playerName", std::string("Zed")}},
         {"--level", "Mission"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir recorded, replayed;
        std::string error;
        ASSERT_TRUE(fieldops::WriteStoreFile(recorded / "prefs.sqlite", c.startStore, error))
            << error;
        // Something else in the replay's folder, which the replay must not start from.
        ASSERT_TRUE(fieldops::WriteStoreFile(replayed / "prefs.sqlite",
                                             {{"PracticeComplete", 7}, {"junk", 1.5f}}, error));

        const std::string recording = recorded / "run.rec";
        std::vector<std::string> args = {"autoplay",   "--seed",        "1",
                                         "--data-dir", recorded.path(), "--record",
                                         recording,    "--max-time",    "25"};
        args.insert(args.end(), c.start.begin(), c.start.end());
        const e2e::ProgramRun first = RunFieldops(args);
        ASSERT_NE(first.status, 2) << first.err;
        fieldops::Recording read;
        ASSERT_TRUE(fieldops::ReadRecording(recording, read, error)) << error;
        EXPECT_EQ(read.header.seed, 1u);
        EXPECT_EQ(read.header.store, c.startStore);
        EXPECT_GT(read.lastFrame, 0);
        int taps = 0;
        for (const fieldops::InputEvent& e : read.events)
            taps += e.kind == fieldops::InputEvent::Kind::Tap;
        EXPECT_GE(taps, 1) << "the bot's taps are inputs of the run";

        const e2e::ProgramRun second =
            RunFieldops({"autoplay", "--data-dir", replayed.path(), "--replay", recording});
        EXPECT_EQ(second.status, first.status) << second.err;
        std::vector<std::string> a = Deterministic(first.out), b = Deterministic(second.out);
        ASSERT_FALSE(a.empty());
        ASSERT_FALSE(b.empty());
        // The first line names the replayed file; everything after it is the game.
        EXPECT_NE(b[0].find("replaying " + recording), std::string::npos) << b[0];
        a.erase(a.begin());
        b.erase(b.begin());
        EXPECT_EQ(a, b);
        const std::vector<fieldops::StoreRow> storeA = Store(recorded.path());
        EXPECT_FALSE(storeA.empty());
        EXPECT_EQ(storeA, Store(replayed.path()));
    }
}

TEST(Autoplay, ABrokenRecordingIsRefusedNamingFileAndLine) {
    TempDir data;
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"", "empty recording"},
        {"{\"something\": 1}\n", ":1: not a fieldops recording"},
        {"{\"fieldops_recording\":1,\"seed\":1,\"frame_time\":0.0166,\"level\":\"\",\"store\":[]}\n"
         "{\"f\":3,\"e\":\"warp\"}\n",
         ":2: unknown input kind 'warp'"},
        {"{\"fieldops_recording\":1,\"seed\":1,\"frame_time\":0.0166,\"level\":\"\",\"store\":[]}\n"
         "{\"f\":9,\"e\":\"tap\",\"x\":1,\"y\":2}\n{\"f\":3,\"e\":\"tap\",\"x\":1,\"y\":2}\n",
         ":3: events out of frame order"},
    };
    for (const Case& c : cases) {
        e2e::WriteFile(data / "bad.rec", c.text);
        const e2e::ProgramRun run = RunFieldops(
            {"autoplay", "--data-dir", data.path(), "--replay", data / "bad.rec", "--quiet"});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(data / "bad.rec"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.says << " in " << run.err;
    }
}
