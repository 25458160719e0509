#pragma once
// Play: the windowed game. Opens a window on the display, draws every frame into it and feeds the
// player's keyboard, mouse and touches to the game, from the boot scene (or --level) until the
// window is closed or the game quits. Frames advance by the time they really took (at most a
// tenth of a second), except when a screenshot is asked for: then by exactly 1/60 s, so that
// `--at S` names the same frame on any machine.
#include <string>
#include "app/cli/CommandLine.h"

namespace fieldops {

struct PlayOutcome {
    int exitStatus = 0; // 0 the player closed the window (or the screenshot was written)
    std::string error;  // one line for standard error when the game could not run
};

PlayOutcome RunPlay(const Options& options, const std::string& exePath);

} // namespace fieldops
