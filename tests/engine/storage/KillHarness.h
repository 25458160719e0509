#pragma once
// The durability harness: a writer runs in a child process and reports each frame it finished
// through a pipe; the parent kills it with SIGKILL at a chosen moment and learns the last frame
// reported. Whatever the store holds afterwards must be explained by that frame or the next.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace storage_test {

struct Killed {
    int reported = 0;      // the last frame the writer reported (0: none)
    bool bySignal = false; // the writer died of the kill, not of its own exit
    int exitCode = 0;      // its exit code otherwise
};

// Forks; the child runs writer(reportFd), which writes each finished frame number (an int) to
// reportFd and never returns. The parent kills it `delay` after its first report (afterFirst) or
// after its start, then collects every report.
template <class Writer>
Killed RunAndKill(Writer writer, bool afterFirst, std::chrono::microseconds delay) {
    Killed result;
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "pipe failed";
        return result;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        ADD_FAILURE() << "fork failed";
        return result;
    }
    if (pid == 0) {
        close(fds[0]);
        writer(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    int frame = 0;
    if (afterFirst) {
        pollfd ready{fds[0], POLLIN, 0};
        if (poll(&ready, 1, 20'000) == 1 && read(fds[0], &frame, sizeof frame) == sizeof frame)
            result.reported = frame;
    }
    std::this_thread::sleep_for(delay);
    kill(pid, SIGKILL);
    while (read(fds[0], &frame, sizeof frame) == sizeof frame)
        result.reported = frame;
    close(fds[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) ADD_FAILURE() << "waitpid failed";
    result.bySignal = WIFSIGNALED(status);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

} // namespace storage_test
