/*
 * Starts the fieldops executable with posix_spawn, sends its two output streams to files in a
 * temporary folder and returns their text once the child has ended. The file helpers serve
 * RunFieldops and the tests alike. Each run has its own folder, which is removed when the function
 * returns or throws.
 */
#include "tests/e2e/Program.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "fieldops-e2e-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters in place, so pattern holds the real
    // path afterwards.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // With an error_code a failed removal is not thrown; an exception leaving a destructor would
    // end the program.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

ProgramRun RunFieldops(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    TempDir io;
    const std::string outPath = io / "out", errPath = io / "err";
    // Files, unlike pipes, cannot fill up and block the child while the parent sits in waitpid.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<std::string> argStore = {FIELDOPS_EXE};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv and envp point into argStore and envStore, so neither store may change between here and
    // the spawn.
    for (std::string& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // The test's environment with the given entries set ("NAME=VALUE") or removed ("-NAME").
    auto nameOf = [](const std::string& entry) {
        // Both "NAME=VALUE" and "-NAME" give NAME.
        const std::string bare = entry[0] == '-' ? entry.substr(1) : entry;
        return bare.substr(0, bare.find('='));
    };
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const std::string& change : env)
            if (nameOf(change) == nameOf(entry)) replaced = true;
        if (!replaced) envStore.push_back(entry);
    }
    // Inherited entries of these names were dropped above, so the child sees the new value once.
    for (const std::string& change : env)
        if (change[0] != '-') envStore.push_back(change);
    std::vector<char*> envp;
    for (std::string& e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    ProgramRun run;
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, FIELDOPS_EXE, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot start " FIELDOPS_EXE);
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    // A child ended by signal 11 gives 128 + 11 = 139.
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    run.out = ReadFile(outPath);
    run.err = ReadFile(errPath);
    return run;
}

} // namespace e2e
