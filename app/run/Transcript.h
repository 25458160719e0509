#pragma once
// Transcript: the readable record of a run, one line per event a player would care about,
// stamped with the game time (seconds of simulated time since the run started):
//
//   [   6.02] scene MainMenu loaded (index 1)
//   [  14.50] popup "Welcome": "Hello Zavedo, ..." [Confirm] [ ok]
//   ...
//   [ 612.40] result: Game Finished  game time 612.40 s  frames 36744
//   wall time 2.31 s  15906 frames per second  peak memory 41.2 MB
//
// Everything but the last line (wall time, frame rate, the process's peak resident memory)
// follows from the seed and the inputs alone, so a replayed run
// writes the same transcript up to that line. Lines go to standard output (unless quiet) and to
// a file when one is given. While standard output is a terminal, a progress line (scene,
// checkpoint, game time) stands below the transcript and is rewritten in place.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace fieldops {

class Transcript {
public:
    // `file` empty: no file. False, with `error` set, when the file cannot be written.
    bool Open(const std::string& file, bool toStdout, std::string& error);

    void Line(double gameTime, const std::string& text);
    // The progress line (terminal only); cheap to call every frame: it redraws a few times a
    // second of wall time at most.
    void Progress(const std::string& scene, const std::string& checkpoint, double gameTime);
    void Summary(const std::string& result, double gameTime, int64_t frames, double wallSeconds);

    const std::vector<std::string>& lines() const { return lines_; }

private:
    void Emit(const std::string& line);
    void ClearProgress();

    std::ofstream file_;
    bool toStdout_ = true;
    bool tty_ = false;
    bool progressShown_ = false;
    double lastProgressWall_ = -1.0;
    std::vector<std::string> lines_;
};

// The game time stamp of a line: "[  12.35]".
std::string TimeStamp(double gameTime);

} // namespace fieldops
