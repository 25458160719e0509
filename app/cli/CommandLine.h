#pragma once
// CommandLine: what `fieldops` was asked to do, parsed from argv.
//
//   fieldops [--help] [--version] COMMAND [OPTIONS]
//     autoplay   the bot plays the game headless and writes a transcript
//     play       the windowed game
//
// Long options take their value as the next word or after '=' (`--seed 7`, `--seed=7`). Parsing
// never exits: bad usage comes back as `error`, one line, and the caller prints it with a hint
// and exits with status 2.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fieldops {

enum class Command { None, Autoplay, Play };

struct Options {
    Command command = Command::None;
    bool help = false;
    bool version = false;

    uint32_t seed = 1;
    bool seedGiven = false;
    std::string level;           // start at this scene (by name) instead of the boot scene
    std::string transcript;      // also write the transcript to this file
    std::string dataDir;         // empty: the per-user data folder
    std::string contentDir;      // empty: the installed or source content folder
    bool fresh = false;          // start from an empty preference store
    std::string record;          // write every input of the run to this file
    std::string replay;          // play the inputs of this file back instead of the bot
    double maxGameTime = 3600.0; // seconds of game time before the run is given up
    bool quiet = false;          // no transcript on standard output
    bool window = false;         // autoplay: draw the run in a window
    std::string screenshot;      // play: write a PNG of the frame at screenshotAt to this file
    double screenshotAt = 0.0;   // seconds of game time
    bool screenshotAtGiven = false;
    bool quitAfterShot = false; // end once the screenshot is written
    // The window's size; the game's 1280 x 720 screen is drawn scaled into it when given.
    int windowWidth = 1280;
    int windowHeight = 720;
    bool sizeGiven = false;
};

struct ParseResult {
    Options options;
    std::string error; // empty when the command line is good
};

ParseResult ParseCommandLine(const std::vector<std::string>& args); // args without argv[0]

// The text `--help` prints.
std::string UsageText();
// The text `--version` prints: "fieldops <version>".
std::string VersionText();

} // namespace fieldops
