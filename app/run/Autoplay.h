#pragma once
// Autoplay: one headless run of the game, played by the bot (or by a recording), with its
// transcript. Owns everything a run needs: the content, the locked data folder, the engine,
// the input recording or replay, the observer and the bot.
//
// Frame by frame: the bot (or the recording) sends this frame's input, the engine runs the
// frame, the observer writes what changed on screen. The run ends when the bot's plan ends (or
// the recording's last frame is reached), when the results page shows, or after the game-time
// limit; a scene file that does not load stops it at once with the loader's message.
#include <string>
#include "app/cli/CommandLine.h"

namespace fieldops {

struct AutoplayOutcome {
    int exitStatus = 1; // 0 the game was finished, 1 it was not or could not run, 2 bad usage
    std::string error;  // one line for standard error when the run could not go on
    std::string result; // the result of the summary line
};

AutoplayOutcome RunAutoplay(const Options& options, const std::string& exePath);

} // namespace fieldops
