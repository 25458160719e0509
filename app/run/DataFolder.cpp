/*
 * Finds or creates the folder for a player's data and holds a lock on it for as long as the object
 * lives. Open does all the work that can fail and hands the locked descriptor to the private
 * constructor; the destructor closes it. The lock file also carries the holder's process id, which
 * serves only the message shown to a second process.
 */
#include "app/run/DataFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace fieldops {

namespace fs = std::filesystem;

std::string DataFolder::DefaultPath() {
    // A relative XDG_DATA_HOME is skipped, not resolved, and HOME is tried next.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/fieldops";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/fieldops";
    return {};
}

std::unique_ptr<DataFolder> DataFolder::Open(const std::string& dir, std::string& error) {
    std::string path = dir.empty() ? DefaultPath() : dir;
    if (path.empty()) {
        error = "no data folder: HOME is not set; give one with --data-dir";
        return nullptr;
    }
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec || !fs::is_directory(path, ec)) {
        error = "cannot use the data folder " + path + ": " +
                (ec ? ec.message() : std::string("not a folder"));
        return nullptr;
    }
    const std::string lockPath = path + "/" + kLockFile;
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot open " + lockPath + ": " + std::strerror(errno);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, because pread and close below may overwrite errno.
        const int problem = errno;
        char holder[32] = {};
        const ssize_t n = ::pread(fd, holder, sizeof holder - 1, 0);
        std::string pid = n > 0 ? std::string(holder, size_t(n)) : std::string();
        while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' '))
            pid.pop_back();
        ::close(fd);
        if (problem == EWOULDBLOCK) {
            error = "the data folder " + path + " is in use by another fieldops process" +
                    (pid.empty() ? std::string() : " (pid " + pid + ")") +
                    "; wait for it to end or give another folder with --data-dir";
        } else {
            error = "cannot lock " + lockPath + ": " + std::strerror(problem);
        }
        return nullptr;
    }
    // Who holds the folder, for the message a second process prints.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied first, so a shorter id leaves no old digits behind: "99" written over "12345" would
    // otherwise leave a stray "45" line. Failure is ignored, since the lock itself does not depend
    // on the text.
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    return std::unique_ptr<DataFolder>(new DataFolder(fs::absolute(path, ec).string(), fd));
}

DataFolder::~DataFolder() {
    if (lockFd_ >= 0) ::close(lockFd_); // releases the lock
}

bool DataFolder::RemoveStore(std::string& error) const {
    // The empty suffix stands for the store file itself. A file that does not exist is no error
    // for fs::remove, so removing an absent store succeeds.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::error_code ec;
        const std::string file = storePath() + suffix;
        fs::remove(file, ec);
        if (ec) {
            error = "cannot remove " + file + ": " + ec.message();
            return false;
        }
    }
    return true;
}

} // namespace fieldops
