#pragma once
// Runs the fieldops executable as a child process and collects what it did.
#include <string>
#include <vector>

namespace e2e {

struct ProgramRun {
    int status = -1; // exit status; 128 + signal when killed by one
    std::string out; // standard output
    std::string err; // standard error
};

// Runs fieldops with `args` (without argv[0]) and waits for it. `env` changes the child's
// environment: "NAME=VALUE" sets a variable, "-NAME" removes it.
ProgramRun RunFieldops(const std::vector<std::string>& args,
                       const std::vector<std::string>& env = {});

// A fresh empty folder below the test temp folder, removed by the destructor.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);
std::vector<std::string> Lines(const std::string& text);

} // namespace e2e
