#pragma once
// DataFolder: the folder holding a player's preference store and analytics log, owned by one
// fieldops process at a time.
//
//   std::string error;
//   auto folder = fieldops::DataFolder::Open(dir, error); // dir empty: the per-user folder
//   if (!folder) { print error; exit 1; }
//   folder->storePath();                                  // <dir>/prefs.sqlite
//
// Open creates the folder when it is missing and takes an exclusive lock on <dir>/fieldops.lock
// (flock, released by the kernel when the process ends, however it ends). A second process on
// the same folder is refused with a message naming the folder and the process holding it,
// instead of two processes sharing one store.
#include <memory>
#include <string>

namespace fieldops {

class DataFolder {
public:
    static constexpr const char* kStoreFile = "prefs.sqlite";
    static constexpr const char* kAnalyticsFile = "analytics.jsonl";
    static constexpr const char* kLockFile = "fieldops.lock";

    // The per-user folder: $XDG_DATA_HOME/fieldops when XDG_DATA_HOME is set and absolute, else
    // $HOME/.local/share/fieldops. Empty when neither can be worked out.
    static std::string DefaultPath();

    // Null, with `error` set to one line, when the folder cannot be made or is in use.
    static std::unique_ptr<DataFolder> Open(const std::string& dir, std::string& error);
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string storePath() const { return path_ + "/" + kStoreFile; }
    std::string analyticsPath() const { return path_ + "/" + kAnalyticsFile; }

    // Deletes the preference store (with its journal files): the next open starts empty.
    bool RemoveStore(std::string& error) const;

private:
    DataFolder(std::string path, int lockFd) : path_(std::move(path)), lockFd_(lockFd) {}
    std::string path_;
    int lockFd_ = -1;
};

} // namespace fieldops
