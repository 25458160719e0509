// The command line of fieldops as a user meets it: help, version, usage errors, the data
// folder (default place, created on first use, one process at a time) and scene files that do
// not load.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>
#include "app/run/DataFolder.h"
#include "tests/e2e/Program.h"

using e2e::RunFieldops;
using e2e::TempDir;

namespace {

// True only when the first line break is also the last character: "a\n" passes, "a\nb\n" and "a"
// do not. The empty check comes first because back() on an empty string is undefined.
bool IsOneLine(const std::string& text) {
    return !text.empty() && text.back() == '\n' && text.find('\n') == text.size() - 1;
}

} // namespace

TEST(FieldopsCommandLine, HelpAndVersionSucceedOnStandardOutput) {
    const e2e::ProgramRun help = RunFieldops({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(help.out.rfind("usage: fieldops", 0), 0u) << help.out;
    for (const char* word : {"autoplay", "play", "--seed", "--level", "--transcript", "--data-dir",
                             "--fresh", "--record", "--replay"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;

    // Help is also accepted after a command, where it replaces the run and still counts as
    // success.
    EXPECT_EQ(RunFieldops({"autoplay", "--help"}).status, 0);

    const e2e::ProgramRun version = RunFieldops({"--version"});
    EXPECT_EQ(version.status, 0);
    // regex_match has to cover the whole output, so anything beyond the three-part number and its
    // line break fails.
    EXPECT_TRUE(std::regex_match(version.out, std::regex("fieldops [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << version.out;
}

// Usage errors have their own exit status, 2. A correct command line that fails later, on a data
// folder in use or a broken scene file, gives 1 in the tests below.
TEST(FieldopsCommandLine, BadUsageExitsTwoWithOneLineNamingTheProblem) {
    struct Case {
        std::vector<std::string> args;
        // A fragment looked for anywhere in the message, so the wording around it can change
        // freely.
        const char* says;
    };
    // Values come both as a separate word and joined with "=". In `--seed -4` the word after the
    // option is taken as its value despite the dash, so the complaint is about the number and not
    // about an unknown option. 99999999999 is all digits but does not fit in 32 bits, and gets the
    // same message as -4.
    const Case cases[] = {
        {{}, "no command given"},
        {{"fly"}, "unknown command 'fly'"},
        {{"autoplay", "--speed", "3"}, "unknown option '--speed'"},
        {{"autoplay", "-x"}, "unknown option '-x'"},
        {{"autoplay", "--seed"}, "option '--seed' needs a value"},
        {{"autoplay", "--seed", "-4"}, "--seed needs a whole number"},
        {{"autoplay", "--seed=99999999999"}, "--seed needs a whole number"},
        {{"autoplay", "--fresh=yes"}, "option '--fresh' takes no value"},
        {{"autoplay", "--max-time", "0"}, "--max-time needs a positive number"},
        {{"autoplay", "extra"}, "unexpected argument 'extra'"},
        {{"--seed", "3", "autoplay"}, "comes after a command"},
        {{"play", "--record", "a"}, "is for autoplay, not play"},
        {{"play", "--window"}, "is for autoplay, not play"},
        {{"play", "--at", "3"}, "--at and --quit go with --screenshot FILE"},
        {{"play", "--screenshot", "a.png", "--at", "soon"}, "--at needs a number of seconds"},
        {{"autoplay", "--screenshot", "a.png"}, "--screenshot is for play and autoplay --window"},
        {{"autoplay", "--size", "320x180"}, "--size is for play and autoplay --window"},
        {{"play", "--size", "320"}, "--size needs WIDTHxHEIGHT"},
        {{"play", "--size", "0x180"}, "--size needs WIDTHxHEIGHT"},
        {{"play", "--size", "320x-1"}, "--size needs WIDTHxHEIGHT"},
        {{"play", "--size=320x180x2"}, "--size needs WIDTHxHEIGHT"},
        {{"play", "--size", "99999x180"}, "--size needs WIDTHxHEIGHT"},
        {{"autoplay", "--record", "a", "--replay", "b"}, "cannot be used together"},
        {{"autoplay", "--replay", "a", "--seed", "2"}, "--replay takes the seed"},
    };
    for (const Case& c : cases) {
        const e2e::ProgramRun run = RunFieldops(c.args);
        // The arguments joined together tell which case failed; for the first case, which has
        // none, this stays empty.
        std::string shown;
        for (const std::string& a : c.args)
            shown += " " + a;
        EXPECT_EQ(run.status, 2) << shown;
        EXPECT_EQ(run.out, "") << shown;
        EXPECT_TRUE(IsOneLine(run.err)) << shown << ": " << run.err;
        EXPECT_EQ(run.err.rfind("fieldops: ", 0), 0u) << shown << ": " << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << shown << ": " << run.err;
    }
}

#ifndef GAME_HAVE_WINDOW
// Built only when GAME_HAVE_WINDOW is not defined. The command is a valid one, yet it ends with
// the usage status because this build cannot carry it out.
TEST(FieldopsCommandLine, PlaySaysThatNoWindowBackendIsBuilt) {
    const e2e::ProgramRun run = RunFieldops({"play"});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(IsOneLine(run.err)) << run.err;
    EXPECT_NE(run.err.find("no window backend"), std::string::npos) << run.err;
}
#endif

// No --data-dir is passed, so the place follows from the environment alone. Each case has its own
// HOME, so a store left by one case cannot satisfy another.
TEST(FieldopsCommandLine, DataFolderDefaultsToThePerUserFolderAndIsCreatedOnFirstUse) {
    namespace fs = std::filesystem;
    TempDir tmp;
    struct Case {
        std::vector<std::string> env;
        std::string folder; // where the store must appear
    };
    // The first case sets both variables and shows that XDG_DATA_HOME wins over HOME. The entry
    // with a leading dash and no value stands for a variable that is left out, which leads to the
    // same fallback under HOME as the relative path.
    const Case cases[] = {
        {{"XDG_DATA_HOME=" + (tmp / "xdg"), "HOME=" + (tmp / "home1")}, tmp / "xdg/fieldops"},
        // Not an absolute path: the variable is ignored, as the base directory rules say.
        {{"XDG_DATA_HOME=relative/data", "HOME=" + (tmp / "home2")},
         tmp / "home2/.local/share/fieldops"},
        {{"-XDG_DATA_HOME", "HOME=" + (tmp / "home3")}, tmp / "home3/.local/share/fieldops"},
    };
    for (const Case& c : cases) {
        const e2e::ProgramRun run =
            RunFieldops({"autoplay", "--quiet", "--max-time", "0.5"}, c.env);
        // Half a second of play is far too short to finish the game, so only the usage status is
        // ruled out here.
        EXPECT_NE(run.status, 2) << run.err;
        // The test never makes these folders itself, so finding the files shows that the program
        // created the whole path.
        EXPECT_TRUE(fs::is_regular_file(c.folder + "/prefs.sqlite")) << c.folder << run.err;
        EXPECT_TRUE(fs::is_regular_file(c.folder + "/analytics.jsonl")) << c.folder;
    }
}

TEST(FieldopsCommandLine, ASecondProcessOnTheSameDataFolderIsRefused) {
    TempDir data;
    std::string error;
    {
        // The test process itself is the first holder. The folder stays taken as long as `held`
        // lives, so the run that must be refused has to happen inside this block.
        auto held = fieldops::DataFolder::Open(data.path(), error);
        ASSERT_TRUE(held) << error;
        const e2e::ProgramRun refused =
            RunFieldops({"autoplay", "--quiet", "--max-time", "0.5", "--data-dir", data.path()});
        // The command line is correct, so this is a failure with status 1 and not a usage error.
        EXPECT_EQ(refused.status, 1);
        EXPECT_TRUE(IsOneLine(refused.err)) << refused.err;
        // The message names the holder of the folder, which is this test and not the refused
        // child, hence getpid().
        EXPECT_NE(refused.err.find("in use by another fieldops process (pid " +
                                   std::to_string(::getpid()) + ")"),
                  std::string::npos)
            << refused.err;
        EXPECT_NE(refused.err.find(data.path()), std::string::npos) << refused.err;
        // Opening the folder does not create the store, so the file would exist only if the
        // refused run had gone on past the check.
        EXPECT_FALSE(std::filesystem::exists(data / "prefs.sqlite")) << "the store was opened";
    }
    // Once the first holder is gone, the folder is free again.
    const e2e::ProgramRun after =
        RunFieldops({"autoplay", "--quiet", "--max-time", "0.5", "--data-dir", data.path()});
    // The exit status of so short a run is not the point; the missing refusal and the new store
    // file show that it got in.
    EXPECT_EQ(after.err.find("in use"), std::string::npos) << after.err;
    EXPECT_TRUE(std::filesystem::exists(data / "prefs.sqlite"));
}

TEST(FieldopsCommandLine, ASceneFileThatDoesNotLoadStopsTheProgramNamingFileObjectAndField) {
    // Both folders serve all the cases: each one overwrites the same Mission.json, the only scene
    // file the test puts there.
    TempDir content, data;
    struct Case {
        const char* text;
        std::vector<std::string> says;
    };
    const Case cases[] = {
        {R"({"name": "Mission", "objects": [{"name": "World", "children": [
             {"name": "Floor", "components": [{"type": "BoxCollider",
                                               "fields": {"size": "big"}}]}]}]})",
         {"object 'World/Floor'", "field 'BoxCollider.size'"}},
        {R"({"name": "Mission", "objects": [{"name": "HUD", "components": [{"type": "Canvass"}]}]})",
         {"object 'HUD'", "unknown component type 'Canvass'"}},
        {"{\"name\": \"Mission\",\n \"objects\": [{\"name\": }]}",
         {"Mission.json:2:", "malformed"}},
    };
    for (const Case& c : cases) {
        e2e::WriteFile(content / "scenes/Mission.json", c.text);
        const e2e::ProgramRun run = RunFieldops(
            {"autoplay", "--content", content.path(), "--data-dir", data.path(), "--quiet"});
        EXPECT_EQ(run.status, 1) << c.text;
        EXPECT_TRUE(IsOneLine(run.err)) << run.err;
        // The full path is expected, so the user can tell which content folder the broken file is
        // in.
        EXPECT_NE(run.err.find(content / "scenes/Mission.json"), std::string::npos) << run.err;
        for (const std::string& part : c.says)
            EXPECT_NE(run.err.find(part), std::string::npos) << part << " in " << run.err;
    }
}
