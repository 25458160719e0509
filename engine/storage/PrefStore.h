#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;

namespace engine {

// The persistent key/value store behind PlayerPrefs: 32-bit integers, 32-bit floats and strings
// addressed by a text key, kept in one SQLite file.
//
// Every value lives in memory from the moment the store is opened, so reads never touch the file
// and writes take effect at once. What changed since the last commit is written in one
// transaction by EndFrame() (called by the frame loop after every frame) or Save(). A crash loses
// at most the writes of the frame in progress.
//
// The store never throws on a bad file: a corrupt, truncated or foreign file (also one whose
// header SQLite refuses as an unsupported format) is renamed to "<path>.corrupt-<n>" (with its
// -wal/-shm companions) and a fresh store starts. A sound file that cannot be written (read-only,
// in a read-only folder) is read, and the store runs in memory with its values, saying once that
// changes cannot be saved; a file that cannot be opened at all leaves the store running in memory
// only. A failed commit (I/O error,
// full disk) keeps every change in memory, still pending, and is retried on later frames.
//
// Single-threaded: use one store from one thread (the main thread).
class PrefStore {
public:
    struct Options {
        std::string path;                               // empty: in memory only, nothing persists
        std::function<void(std::string_view)> logError; // one line per problem; stderr if unset
        std::function<void(std::string_view)> log;      // informational lines; stderr if unset
        std::string vfsName; // SQLite VFS to open the file with; empty: the default (for tests)
    };

    // Opening and closing. The constructor loads every stored value (creating the file and its
    // folder when missing); the destructor commits whatever is still pending.
    explicit PrefStore(Options options);
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // Typed reads. A missing key, or one stored with another type, reads as `def`.
    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0.f) const;
    std::string GetString(std::string_view key, std::string_view def = "") const;
    bool HasKey(std::string_view key) const; // true whatever the stored type

    // Writes. Visible to reads at once and committed at the end of the frame. Setting a key with
    // another type replaces the old value; setting the value a key already has changes nothing.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Commits. EndFrame() is called once per frame: it costs a flag test when nothing was written
    // and commits all pending changes in one transaction otherwise; it returns true when it
    // committed. After a failed commit it waits a few frames (doubling up to about a second)
    // before trying again. Save() commits at once, whatever the wait (pause, quit, or a value
    // that must reach the disk now).
    bool EndFrame();
    void Save();
    bool dirty() const { return clearAll_ || !pending_.empty(); }

    // Where the store lives. DefaultPath() is the per-user location:
    // $XDG_DATA_HOME/fieldops/prefs.sqlite, else ~/.local/share/fieldops/prefs.sqlite.
    static std::string DefaultPath();
    const std::string& path() const { return options_.path; }

    // Write observer (debug dumps, tests of a stored format): called with the key of every set or
    // delete, in call order, also when the value does not change. Empty: nothing is called.
    void SetWriteObserver(std::function<void(std::string_view key)> observer) {
        writeObserver_ = std::move(observer);
    }

    // Statistics: transactions committed since the store was opened, and whether the store is
    // backed by its file (false when it fell back to memory).
    std::uint64_t commitCount() const { return commitCount_; }
    bool persistent() const;

    // What the values are: a number that changes whenever a value is set to something new or
    // deleted, and that no other store of the process ever had. A reader that keeps a value it
    // read every frame keeps the version with it and reads again only when this differs.
    std::uint64_t version() const { return version_; }

private:
    struct Db; // the SQLite connection and its prepared statements
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    // monostate marks a key deleted in memory whose deletion is not committed yet.
    using Value = std::variant<std::monostate, int, float, std::string>;
    struct Entry {
        Value value;
        bool pending = false; // listed in pending_
    };
    using Map = std::unordered_map<std::string, Entry, StringHash, std::equal_to<>>;

    const Value* Find(std::string_view key) const;
    void Put(std::string_view key, Value value);
    bool Commit();
    bool WritePending();
    void Open();
    bool TryOpen(std::string& problem, bool& corrupt);
    int LoadValues(sqlite3* db, Map& into) const;
    // Reads a store that cannot be written into `into`; false when it cannot be read either.
    bool ReadOnly(Map& into, std::string& problem) const;
    void MoveAside(const std::string& problem);
    void LogError(std::string_view line) const;
    void LogInfo(std::string_view line) const;

    Options options_;
    std::unique_ptr<Db> db_;
    Map values_;
    std::vector<Map::value_type*> pending_; // entries set or deleted since the last commit
    bool clearAll_ = false;                 // DeleteAll() since the last commit
    bool failing_ = false;                  // the last commit failed and its error was logged
    int retryWait_ = 0;                     // frames to skip before retrying a failed commit
    int retryInterval_ = 0;
    std::uint64_t commitCount_ = 0;
    std::uint64_t version_ = 0;
    std::function<void(std::string_view)> writeObserver_;
};

} // namespace engine
