// fieldops: the game as a program. `fieldops autoplay` lets the bot play headless;
// `fieldops play` is the windowed game.
#include <cstdio>
#include <string>
#include <vector>
#include "app/cli/CommandLine.h"
#include "app/run/Autoplay.h"
#ifdef GAME_HAVE_WINDOW
#include "app/run/Play.h"
#endif

// Answers the first case that applies: error, help, version, play, and autoplay for what is left.
// No command at all cannot get as far as autoplay, since the parser reports it as an error unless
// help or version was asked for.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const fieldops::ParseResult parsed = fieldops::ParseCommandLine(args);
    // Comes first because after an error the options may be only partly filled in.
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "fieldops: %s (see 'fieldops --help')\n", parsed.error.c_str());
        return 2;
    }
    const fieldops::Options& options = parsed.options;
    if (options.help) {
        std::fputs(fieldops::UsageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("%s\n", fieldops::VersionText().c_str());
        return 0;
    }
    if (options.command == fieldops::Command::Play) {
#ifdef GAME_HAVE_WINDOW
        const fieldops::PlayOutcome played = fieldops::RunPlay(options, argv[0]);
        if (!played.error.empty()) std::fprintf(stderr, "fieldops: %s\n", played.error.c_str());
        return played.exitStatus;
#else
        // The parser accepts play in every build, so a program without a window has to turn it
        // down here.
        std::fprintf(stderr, "fieldops: play: no window backend is built into this program; "
                             "'fieldops autoplay' plays the game headless\n");
        return 2;
#endif
    }
    const fieldops::AutoplayOutcome outcome = fieldops::RunAutoplay(options, argv[0]);
    if (!outcome.error.empty()) std::fprintf(stderr, "fieldops: %s\n", outcome.error.c_str());
    return outcome.exitStatus;
}
