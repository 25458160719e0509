/*
 * Keeps a run's lines in memory and copies them to a file and standard output as configured. Line
 * and Summary both end in Emit, the one place that stores and writes a line. Progress draws
 * without a newline and sets progressShown_, which tells Emit and Summary that there is something
 * to erase first.
 */
#include "app/run/Transcript.h"

#include <chrono>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace fieldops {

namespace {
// Steady clock seconds from an arbitrary origin: only differences between two calls mean anything,
// and changes to the system clock do not disturb them.
double WallNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

std::string TimeStamp(double gameTime) {
    char buf[32];
    // Padded to eight characters so the stamps line up: 612.4 becomes "[  612.40]". From 100000.00
    // on the column grows wider.
    std::snprintf(buf, sizeof buf, "[%8.2f]", gameTime);
    return buf;
}

bool Transcript::Open(const std::string& file, bool toStdout, std::string& error) {
    toStdout_ = toStdout;
    tty_ = ::isatty(STDOUT_FILENO) == 1;
    if (!file.empty()) {
        // An existing file of that name is emptied.
        file_.open(file, std::ios::out | std::ios::trunc);
        if (!file_) {
            error = "cannot write the transcript " + file;
            return false;
        }
    }
    return true;
}

void Transcript::Emit(const std::string& line) {
    lines_.push_back(line);
    // Flushed line by line, so the file is current up to the last event even if the run ends
    // abruptly.
    if (file_.is_open()) file_ << line << '\n' << std::flush;
    if (toStdout_) {
        ClearProgress();
        std::fputs(line.c_str(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
}

void Transcript::ClearProgress() {
    if (!progressShown_) return;
    // Carriage return, then the terminal code that erases to the end of the line, so the next text
    // starts on a blank line.
    std::fputs("\r\033[K", stdout);
    progressShown_ = false;
}

void Transcript::Line(double gameTime, const std::string& text) {
    Emit(TimeStamp(gameTime) + " " + text);
}

void Transcript::Progress(const std::string& scene, const std::string& checkpoint,
                          double gameTime) {
    // Depends on the terminal alone and not on toStdout_, so a quiet run in a terminal still shows
    // progress.
    if (!tty_) return;
    const double now = WallNow();
    // The initial -1 lets the first call draw at once; after that, redraws are at least 0.1 s
    // apart.
    if (lastProgressWall_ >= 0.0 && now - lastProgressWall_ < 0.1) return;
    lastProgressWall_ = now;
    char buf[200];
    std::snprintf(buf, sizeof buf, "\r\033[K-- %s  %s  game time %.1f s", scene.c_str(),
                  checkpoint.empty() ? "" : checkpoint.c_str(), gameTime);
    std::fputs(buf, stdout);
    std::fflush(stdout);
    progressShown_ = true;
}

void Transcript::Summary(const std::string& result, double gameTime, int64_t frames,
                         double wallSeconds) {
    char buf[256];
    std::snprintf(buf, sizeof buf, "result: %s  game time %.2f s  frames %lld", result.c_str(),
                  gameTime, static_cast<long long>(frames));
    Line(gameTime, buf);
    // A zero wall time reports 0 frames per second instead of dividing by it.
    const double fps = wallSeconds > 0.0 ? double(frames) / wallSeconds : 0.0;
    struct rusage usage = {};
    ::getrusage(RUSAGE_SELF, &usage); // ru_maxrss: kilobytes on Linux
    std::snprintf(buf, sizeof buf, "wall time %.2f s  %.0f frames per second  peak memory %.1f MB",
                  wallSeconds, fps, double(usage.ru_maxrss) / 1024.0);
    Emit(buf);
    // Needed when toStdout_ is off, because Emit then leaves the progress line standing.
    ClearProgress();
}

} // namespace fieldops
