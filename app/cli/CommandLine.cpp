/*
 * Turns the argument words into an Options value or a one-line error. ParseCommandLine walks the
 * words once from left to right, looks each long option up in a table and lets that entry's
 * function check and store the value. Rules that involve several options wait until the walk is
 * over, so they hold whatever order the options came in. The command is the exception: it has to
 * stand before its options, because it decides which of them are accepted.
 */
#include "app/cli/CommandLine.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#ifndef FIELDOPS_VERSION
// Fallback for a build that defines no version. A definition from the build must be a quoted
// string, since VersionText appends it to a std::string.
#define FIELDOPS_VERSION "0.0.0"
#endif

namespace fieldops {

namespace {

// The whole text must be decimal digits that fit 32 bits: "7x" fails because parsing stops before
// the end, 4294967296 because it overflows. A failed call may still have changed out ("7x" stores
// 7), so callers must go by the result.
bool ParseUnsigned(const std::string& text, uint32_t& out) {
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Exponents are accepted, so "1e3" is 1000. from_chars also reads "inf" and "nan", which is why
// isfinite is checked. Zero and negative numbers are refused, though out may already hold them.
bool ParsePositive(const std::string& text, double& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out) && out > 0.0;
}

// "WIDTHxHEIGHT", each a whole number of pixels from 1 to 16384.
bool ParseSize(const std::string& text, int& width, int& height) {
    // Splits at the first 'x': "640x360" gives "640" and "360", while "640x360x2" leaves "360x2",
    // which ParseUnsigned refuses.
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    uint32_t w = 0, h = 0;
    if (!ParseUnsigned(text.substr(0, x), w) || !ParseUnsigned(text.substr(x + 1), h)) return false;
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    // Written only after both halves have passed, so a refused size leaves the caller's width and
    // height as they were. The upper limit also keeps the casts to int lossless.
    width = int(w);
    height = int(h);
    return true;
}

// One table entry. For an option without a value, apply is called with an empty string; for the
// others the parser has already made sure the text is not empty.
struct OptionSpec {
    bool takesValue;
    std::function<std::string(Options&, const std::string&)> apply; // returns an error or ""
};

// Built on the first call and shared afterwards. It holds the options of both commands: one that
// play should take as well must also be named in PlayAccepts, and UsageText is kept by hand.
const std::map<std::string, OptionSpec, std::less<>>& AutoplayOptions() {
    static const std::map<std::string, OptionSpec, std::less<>> options = {
        {"--seed",
         {true,
          [](Options& o, const std::string& v) -> std::string {
              if (!ParseUnsigned(v, o.seed))
                  return "--seed needs a whole number from 0 to 4294967295, not '" + v + "'";
              // Remembered separately because a typed "--seed 1" equals the default, and --replay
              // must refuse it all the same.
              o.seedGiven = true;
              return {};
          }}},
        {"--level", {true, [](Options& o, const std::string& v) { return (o.level = v, ""); }}},
        {"--transcript",
         {true, [](Options& o, const std::string& v) { return (o.transcript = v, ""); }}},
        {"--data-dir",
         {true, [](Options& o, const std::string& v) { return (o.dataDir = v, ""); }}},
        {"--content",
         {true, [](Options& o, const std::string& v) { return (o.contentDir = v, ""); }}},
        {"--fresh", {false, [](Options& o, const std::string&) { return (o.fresh = true, ""); }}},
        {"--record", {true, [](Options& o, const std::string& v) { return (o.record = v, ""); }}},
        {"--replay", {true, [](Options& o, const std::string& v) { return (o.replay = v, ""); }}},
        {"--max-time",
         {true,
          [](Options& o, const std::string& v) -> std::string {
              if (!ParsePositive(v, o.maxGameTime))
                  return "--max-time needs a positive number of seconds, not '" + v + "'";
              return {};
          }}},
        {"--quiet", {false, [](Options& o, const std::string&) { return (o.quiet = true, ""); }}},
        {"--window", {false, [](Options& o, const std::string&) { return (o.window = true, ""); }}},
        {"--screenshot",
         {true, [](Options& o, const std::string& v) { return (o.screenshot = v, ""); }}},
        {"--at",
         {true,
          [](Options& o, const std::string& v) -> std::string {
              // ParsePositive refuses zero, so the exact text "0" is let past it and stored below.
              // The store matters when the option is repeated: "--at 5 --at 0" ends at 0.
              if (v != "0" && !ParsePositive(v, o.screenshotAt))
                  return "--at needs a number of seconds of game time, not '" + v + "'";
              if (v == "0") o.screenshotAt = 0.0;
              o.screenshotAtGiven = true;
              return {};
          }}},
        {"--quit",
         {false, [](Options& o, const std::string&) { return (o.quitAfterShot = true, ""); }}},
        {"--size",
         {true,
          [](Options& o, const std::string& v) -> std::string {
              if (!ParseSize(v, o.windowWidth, o.windowHeight))
                  return "--size needs WIDTHxHEIGHT in pixels (1 to 16384 each), such as "
                         "640x360, not '" +
                         v + "'";
              o.sizeGiven = true;
              return {};
          }}},
    };
    return options;
}

// The options play takes; the parser refuses the rest of the table, such as --record or
// --max-time, once the command is play.
bool PlayAccepts(std::string_view name) {
    return name == "--data-dir" || name == "--content" || name == "--fresh" || name == "--level" ||
           name == "--seed" || name == "--screenshot" || name == "--at" || name == "--quit" ||
           name == "--size";
}

} // namespace

// Stops at the first problem. The options read up to then stay in the result, so callers must look
// at error before using them. A repeated option overwrites its earlier value.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Does not end the walk, so a bad word after --help is still reported as an error.
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            continue;
        }
        if (arg == "--version") {
            o.version = true;
            continue;
        }
        if (arg.rfind("--", 0) == 0) {
            const size_t eq = arg.find('=');
            // Without '=', eq is npos and substr takes the whole word. "--seed=7" gives the name
            // "--seed" here and the value "7" below.
            const std::string name = arg.substr(0, eq);
            const auto& table = AutoplayOptions();
            auto it = table.find(name);
            if (it == table.end()) return fail("unknown option '" + name + "'");
            if (o.command == Command::None)
                return fail("option '" + name + "' comes after a command (autoplay or play)");
            if (o.command == Command::Play && !PlayAccepts(name))
                return fail("option '" + name + "' is for autoplay, not play");
            std::string value;
            if (it->second.takesValue) {
                if (eq != std::string::npos) {
                    value = arg.substr(eq + 1);
                } else if (i + 1 < args.size()) {
                    // Consumes the next word, even one that starts with a dash, so that the loop
                    // does not read it again: "--at -5" reaches the option's own check and gets
                    // its message.
                    value = args[++i];
                } else {
                    return fail("option '" + name + "' needs a value");
                }
                // Catches "--level=" and an empty word. The checks after the loop rely on this, as
                // they take an empty string to mean the option was not given.
                if (value.empty()) return fail("option '" + name + "' needs a value");
            } else if (eq != std::string::npos) {
                return fail("option '" + name + "' takes no value");
            }
            if (std::string problem = it->second.apply(o, value); !problem.empty())
                return fail(problem);
            continue;
        }
        // A lone "-" passes this test and is then judged as a command word.
        if (arg.size() > 1 && arg[0] == '-') return fail("unknown option '" + arg + "'");
        if (o.command != Command::None) return fail("unexpected argument '" + arg + "'");
        if (arg == "autoplay") {
            o.command = Command::Autoplay;
        } else if (arg == "play") {
            o.command = Command::Play;
        } else {
            return fail("unknown command '" + arg + "'");
        }
    }
    // Leaves before the checks below, so "fieldops --help" is good without a command.
    if (o.help || o.version) return result;
    if (o.command == Command::None) return fail("no command given");
    // Only autoplay needs testing here: play has a window anyway, and PlayAccepts has already
    // refused --window for it.
    if (o.command == Command::Autoplay && !o.screenshot.empty() && !o.window)
        return fail("--screenshot is for play and autoplay --window");
    if (o.command == Command::Autoplay && o.sizeGiven && !o.window)
        return fail("--size is for play and autoplay --window");
    if ((o.screenshotAtGiven || o.quitAfterShot) && o.screenshot.empty())
        return fail("--at and --quit go with --screenshot FILE");
    if (!o.record.empty() && !o.replay.empty())
        return fail("--record and --replay cannot be used together");
    // A replay brings its own starting conditions, so options that would set them differently are
    // refused rather than silently ignored.
    if (!o.replay.empty() && (o.seedGiven || !o.level.empty() || o.fresh))
        return fail("--replay takes the seed, level and store from its file: drop --seed, "
                    "--level and --fresh");
    return result;
}

// The defaults quoted here repeat the initial values in Options (seed 1, 3600 seconds, 1280x720)
// and must be changed together with them.
std::string UsageText() {
    return "usage: fieldops [--help] [--version] COMMAND [OPTIONS]\n"
           "\n"
           "Commands:\n"
           "  autoplay   the bot plays the game headless, faster than real time, and writes a\n"
           "             transcript of what happens\n"
           "  play       the windowed game\n"
           "\n"
           "Options of autoplay:\n"
           "  --seed N          randomness of the run (default 1)\n"
           "  --level NAME      start at the scene NAME instead of the boot scene\n"
           "  --transcript FILE also write the transcript to FILE\n"
           "  --data-dir DIR    where the preference store and the analytics log live\n"
           "                    (default $XDG_DATA_HOME/fieldops, else ~/.local/share/fieldops)\n"
           "  --fresh           start from an empty preference store\n"
           "  --record FILE     write every input of the run to FILE\n"
           "  --replay FILE     play back the inputs of FILE instead of the bot\n"
           "  --max-time S      give the run up after S seconds of game time (default 3600)\n"
           "  --content DIR     read the game's content from DIR\n"
           "  --quiet           no transcript on standard output\n"
           "  --window          show the run in a window (takes --size, --screenshot, --at,\n"
           "                    --quit)\n"
           "\n"
           "Options of play (besides --seed, --level, --data-dir, --fresh and --content):\n"
           "  --screenshot FILE write the frame at the time given by --at as a PNG file\n"
           "  --at S            seconds of game time of that frame (default 0: the first)\n"
           "  --quit            end the program once the screenshot is written\n"
           "  --size WxH        the window's size in pixels (default 1280x720); the game's\n"
           "                    1280 x 720 screen is drawn scaled into it\n"
           "\n"
           "Exit status: 0 the run finished the game (or played the level it was given to its\n"
           "end), 1 it did not (or could not start), 2 bad usage.\n";
}

// The first literal is wrapped in std::string because two string literals cannot be joined with +.
// No newline is added; main prints one.
std::string VersionText() {
    return std::string("fieldops ") + FIELDOPS_VERSION;
}

} // namespace fieldops
