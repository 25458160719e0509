#include "engine/storage/PrefStore.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

namespace engine {

namespace {

// Marks our files so that another program's database is never taken for a preference store.
constexpr int kApplicationId = 0x464f5052; // "FOPR"
constexpr int kSchemaVersion = 1;
// After a failed commit the wait before the next attempt doubles up to this many frames.
constexpr int kMaxRetryInterval = 64;

constexpr const char* kCreateSchema =
    "CREATE TABLE prefs(k TEXT PRIMARY KEY NOT NULL, v ANY NOT NULL) STRICT, WITHOUT ROWID";

bool IsCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

std::string Describe(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + " (code " + std::to_string(rc) + ")";
}

void DefaultSink(std::string_view line) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

bool SameValue(const auto& a, const auto& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        const float fb = std::get<float>(b);
        return std::memcmp(fa, &fb, sizeof fb) == 0; // 0 and -0 differ, NaN equals itself
    }
    return a == b;
}

} // namespace

// The connection and the statements reused by every commit. A step that fails reports its code;
// the caller decides whether that means a corrupt file or a transient failure.
struct PrefStore::Db {
    sqlite3* db = nullptr;
    bool persistent = false;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* clear = nullptr;

    ~Db() {
        for (sqlite3_stmt* s : {begin, commit, rollback, upsert, remove, clear})
            sqlite3_finalize(s);
        sqlite3_close(db);
    }

    int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

    int Prepare(const char* sql, sqlite3_stmt** stmt) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
    }

    // Runs a statement that yields at most one row and returns its first column as an integer.
    int QueryInt(const char* sql, int& out) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW) out = sqlite3_column_int(stmt, 0);
            rc = rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
        }
        sqlite3_finalize(stmt);
        return rc;
    }

    // Steps a statement that yields no row and resets it for the next use.
    int Run(sqlite3_stmt* stmt) {
        int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
};

namespace {
// Versions are handed out from one counter, so that a store made where another was (the same
// address, other values) never shows a version a reader saw before.
std::uint64_t NextVersion() {
    static std::atomic<std::uint64_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed) + 1;
}
} // namespace

PrefStore::PrefStore(Options options) : options_(std::move(options)) {
    if (!options_.logError) options_.logError = DefaultSink;
    if (!options_.log) options_.log = DefaultSink;
    Open();
    version_ = NextVersion();
}

PrefStore::~PrefStore() {
    if (dirty()) Commit();
}

bool PrefStore::persistent() const {
    return db_ && db_->persistent;
}

void PrefStore::LogError(std::string_view line) const {
    options_.logError(line);
}
void PrefStore::LogInfo(std::string_view line) const {
    options_.log(line);
}

// ---------------------------------------------------------------------------------------------
// Opening

void PrefStore::Open() {
    const std::string& path = options_.path;
    std::string problem;
    bool corrupt = false;
    if (!path.empty()) {
        std::error_code ec;
        const auto folder = std::filesystem::path(path).parent_path();
        if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    }
    if (TryOpen(problem, corrupt)) return;

    if (corrupt && !path.empty()) {
        MoveAside(problem);
        if (TryOpen(problem, corrupt)) return;
    }

    // A sound store that cannot be written (a read-only file in a read-only folder, where not
    // even the shared-memory file of its log can be made) is read as it stands: the game runs
    // with what the player had, and is told once that nothing new will be kept.
    if (!corrupt && !path.empty()) {
        Map kept;
        std::string readProblem;
        if (ReadOnly(kept, readProblem)) {
            LogError("preference store: " + path + " cannot be written (" + problem +
                     "); running with its " + std::to_string(kept.size()) +
                     " stored values, changes cannot be saved");
            options_.path.clear();
            std::string ignored;
            TryOpen(ignored, corrupt);
            options_.path = path;
            values_ = std::move(kept);
            return;
        }
    }

    // The file cannot be used at all (no permission, a folder in the way, a disk error): keep
    // the game running on a store in memory and leave the file as it is.
    LogError("preference store: cannot open " + (path.empty() ? ":memory:" : path) + ": " +
             problem + "; preferences are kept in memory only");
    options_.path.clear();
    std::string ignored;
    TryOpen(ignored, corrupt);
    options_.path = path;
}

bool PrefStore::TryOpen(std::string& problem, bool& corrupt) {
    db_.reset();
    values_.clear();
    pending_.clear();
    corrupt = false;

    auto db = std::make_unique<Db>();
    const bool inMemory = options_.path.empty();
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const char* vfs = inMemory || options_.vfsName.empty() ? nullptr : options_.vfsName.c_str();
    int rc = sqlite3_open_v2(inMemory ? ":memory:" : options_.path.c_str(), &db->db, flags, vfs);
    auto fail = [&](int code, std::string what) {
        corrupt = IsCorruption(code);
        problem = std::move(what) + ": " + Describe(db->db, code);
        return false;
    };
    if (rc != SQLITE_OK) return fail(rc, "open");
    sqlite3_extended_result_codes(db->db, 1);
    // Until the file is known to be a sound store of ours nothing may be written to it, not
    // even the checkpoint a closing connection makes: a damaged file and its log are moved
    // aside exactly as they were.
    sqlite3_db_config(db->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // The first read of the file: garbage fails here.
    int applicationId = 0, version = 0, objects = 0;
    if ((rc = db->QueryInt("PRAGMA application_id", applicationId)) != SQLITE_OK ||
        (rc = db->QueryInt("PRAGMA user_version", version)) != SQLITE_OK ||
        (rc = db->QueryInt("SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK) {
        // A plain error at the very first read is a header SQLite does not accept ("unsupported
        // file format": a damaged schema-format byte): the file is damaged, not busy or locked.
        const bool header = (rc & 0xff) == SQLITE_ERROR;
        fail(rc, "read schema");
        corrupt = corrupt || header;
        return false;
    }
    const bool empty = applicationId == 0 && version == 0 && objects == 0;
    if (!empty && (applicationId != kApplicationId || version != kSchemaVersion)) {
        corrupt = true;
        problem = "not a preference store (application id " + std::to_string(applicationId) +
                  ", schema version " + std::to_string(version) + ")";
        return false;
    }

    if (empty) {
        // A new (or empty) file: the schema is created in one transaction, so a crash here leaves
        // an empty file that the next start initialises again.
        if ((rc = db->Exec("PRAGMA journal_mode=WAL")) != SQLITE_OK)
            return fail(rc, "journal mode");
        const std::string create =
            "BEGIN IMMEDIATE; PRAGMA application_id=" + std::to_string(kApplicationId) +
            "; PRAGMA user_version=" + std::to_string(kSchemaVersion) + "; " + kCreateSchema +
            "; COMMIT";
        if ((rc = db->Exec(create.c_str())) != SQLITE_OK) {
            if (!sqlite3_get_autocommit(db->db)) db->Exec("ROLLBACK");
            return fail(rc, "create schema");
        }
    }

    // A file that claims to be ours but has another table layout fails to prepare these.
    if ((rc = db->Prepare("BEGIN IMMEDIATE", &db->begin)) != SQLITE_OK ||
        (rc = db->Prepare("COMMIT", &db->commit)) != SQLITE_OK ||
        (rc = db->Prepare("ROLLBACK", &db->rollback)) != SQLITE_OK ||
        (rc = db->Prepare("INSERT INTO prefs(k, v) VALUES(?1, ?2) "
                          "ON CONFLICT(k) DO UPDATE SET v = excluded.v",
                          &db->upsert)) != SQLITE_OK ||
        (rc = db->Prepare("DELETE FROM prefs WHERE k = ?1", &db->remove)) != SQLITE_OK ||
        (rc = db->Prepare("DELETE FROM prefs", &db->clear)) != SQLITE_OK) {
        const bool schemaError = (rc & 0xff) == SQLITE_ERROR;
        fail(rc, "prepare");
        corrupt = corrupt || schemaError;
        return false;
    }

    // A truncated or damaged file is often only noticed on the pages it damaged: check them all
    // once at start (a few milliseconds for thousands of keys).
    {
        sqlite3_stmt* check = nullptr;
        rc = sqlite3_prepare_v2(db->db, "PRAGMA quick_check", -1, &check, nullptr);
        std::string result;
        if (rc == SQLITE_OK && (rc = sqlite3_step(check)) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            rc = SQLITE_OK;
        }
        sqlite3_finalize(check);
        if (rc != SQLITE_OK) return fail(rc, "integrity check");
        if (result != "ok") {
            corrupt = true;
            problem = "integrity check: " + result;
            return false;
        }
    }

    if ((rc = LoadValues(db->db, values_)) != SQLITE_OK) {
        values_.clear();
        return fail(rc, "load");
    }

    // Ours and sound: from here on the file is written (the mode is already set in a store
    // this class created, so this changes nothing there).
    if ((rc = db->Exec("PRAGMA journal_mode=WAL")) != SQLITE_OK) return fail(rc, "journal mode");
    if ((rc = db->Exec("PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(rc, "synchronous");
    sqlite3_db_config(db->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    db->persistent = !inMemory;
    db_ = std::move(db);
    return true;
}

int PrefStore::LoadValues(sqlite3* db, Map& into) const {
    sqlite3_stmt* load = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT k, v FROM prefs", -1, &load, nullptr);
    if (rc != SQLITE_OK) return rc;
    int skipped = 0;
    while ((rc = sqlite3_step(load)) == SQLITE_ROW) {
        const auto* k = static_cast<const char*>(sqlite3_column_blob(load, 0));
        std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(load, 0)));
        Value value;
        switch (sqlite3_column_type(load, 1)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 i = sqlite3_column_int64(load, 1);
            if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max())
                value = static_cast<int>(i);
            break;
        }
        case SQLITE_FLOAT: {
            const double d = sqlite3_column_double(load, 1);
            if (!(std::fabs(d) > std::numeric_limits<float>::max()) || std::isinf(d))
                value = static_cast<float>(d);
            break;
        }
        case SQLITE_TEXT: {
            const auto* t = static_cast<const char*>(sqlite3_column_blob(load, 1));
            value =
                std::string(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(load, 1)));
            break;
        }
        default:
            break;
        }
        // Rows no version of the game writes (blobs, 64-bit integers, doubles beyond a float)
        // read as missing.
        if (std::holds_alternative<std::monostate>(value))
            ++skipped;
        else
            into.emplace(std::move(key), Entry{std::move(value)});
    }
    sqlite3_finalize(load);
    if (rc != SQLITE_DONE) return rc;
    if (skipped > 0)
        LogInfo("preference store: ignored " + std::to_string(skipped) +
                " stored values of an unknown type in " + options_.path);
    return SQLITE_OK;
}

bool PrefStore::ReadOnly(Map& into, std::string& problem) const {
    // As a URI, so that SQLite can be told how far it may touch the folder: "mode=ro" still
    // uses the log's shared-memory file when one exists, "immutable=1" reads the file alone.
    std::string uri = "file:";
    static const char* hex = "0123456789ABCDEF";
    for (unsigned char c : options_.path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += char(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    const char* vfs = options_.vfsName.empty() ? nullptr : options_.vfsName.c_str();
    for (const char* mode : {"?mode=ro", "?immutable=1"}) {
        into.clear();
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2((uri + mode).c_str(), &db,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, vfs);
        int applicationId = 0, version = 0;
        auto queryInt = [&](const char* sql, int& out) {
            sqlite3_stmt* stmt = nullptr;
            int r = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
            if (r == SQLITE_OK && (r = sqlite3_step(stmt)) == SQLITE_ROW) {
                out = sqlite3_column_int(stmt, 0);
                r = SQLITE_OK;
            }
            sqlite3_finalize(stmt);
            return r;
        };
        if (rc == SQLITE_OK &&
            (rc = queryInt("PRAGMA application_id", applicationId)) == SQLITE_OK &&
            (rc = queryInt("PRAGMA user_version", version)) == SQLITE_OK) {
            if (applicationId == kApplicationId && version == kSchemaVersion)
                rc = LoadValues(db, into);
            else
                rc = SQLITE_NOTADB;
        }
        if (rc != SQLITE_OK) problem = Describe(db, rc);
        sqlite3_close(db);
        if (rc == SQLITE_OK) return true;
    }
    into.clear();
    return false;
}

void PrefStore::MoveAside(const std::string& problem) {
    db_.reset();
    namespace fs = std::filesystem;
    const std::string& path = options_.path;
    std::error_code ec;
    std::string target;
    for (int n = 1;; ++n) {
        target = path + ".corrupt-" + std::to_string(n);
        if (!fs::exists(target, ec) && !fs::exists(target + "-wal", ec)) break;
    }
    fs::rename(path, target, ec);
    if (ec) {
        LogError("preference store: " + path + " is unreadable (" + problem +
                 ") and could not be moved aside: " + ec.message());
        return;
    }
    // The companions go with it: an old journal or log replayed into a fresh file would
    // resurrect the damaged pages.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::error_code ignored;
        if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, target + suffix, ignored);
    }
    LogError("preference store: " + path + " is unreadable (" + problem + "); moved it to " +
             target + " and started a fresh store");
}

// ---------------------------------------------------------------------------------------------
// Reads and writes

const PrefStore::Value* PrefStore::Find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second.value;
}

int PrefStore::GetInt(std::string_view key, int def) const {
    const Value* v = Find(key);
    const int* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : def;
}

float PrefStore::GetFloat(std::string_view key, float def) const {
    const Value* v = Find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : def;
}

std::string PrefStore::GetString(std::string_view key, std::string_view def) const {
    const Value* v = Find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(def);
}

bool PrefStore::HasKey(std::string_view key) const {
    const Value* v = Find(key);
    return v && !std::holds_alternative<std::monostate>(*v);
}

void PrefStore::SetInt(std::string_view key, int value) {
    Put(key, value);
}
void PrefStore::SetFloat(std::string_view key, float value) {
    Put(key, value);
}
void PrefStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}
void PrefStore::DeleteKey(std::string_view key) {
    Put(key, std::monostate{});
}

void PrefStore::DeleteAll() {
    values_.clear();
    pending_.clear();
    clearAll_ = true;
    version_ = NextVersion();
}

void PrefStore::Put(std::string_view key, Value value) {
    if (writeObserver_) writeObserver_(key);
    auto it = values_.find(key);
    if (it == values_.end()) {
        if (std::holds_alternative<std::monostate>(value)) return; // deleting a missing key
        it = values_.emplace(std::string(key), Entry{std::move(value)}).first;
    } else {
        if (SameValue(it->second.value, value)) return;
        it->second.value = std::move(value);
    }
    version_ = NextVersion();
    if (!it->second.pending) {
        it->second.pending = true;
        pending_.push_back(&*it); // map nodes keep their address when the table grows
    }
}

// ---------------------------------------------------------------------------------------------
// Commits

bool PrefStore::EndFrame() {
    if (!dirty()) return false;
    if (retryWait_ > 0) {
        --retryWait_;
        return false;
    }
    return Commit();
}

void PrefStore::Save() {
    if (dirty()) Commit();
}

bool PrefStore::Commit() {
    if (!db_) return false;
    if (!WritePending()) {
        retryInterval_ = retryInterval_ == 0 ? 1 : std::min(retryInterval_ * 2, kMaxRetryInterval);
        retryWait_ = retryInterval_;
        return false;
    }
    for (Map::value_type* node : pending_) {
        if (std::holds_alternative<std::monostate>(node->second.value))
            values_.erase(values_.find(node->first));
        else
            node->second.pending = false;
    }
    pending_.clear();
    clearAll_ = false;
    ++commitCount_;
    retryInterval_ = retryWait_ = 0;
    if (failing_) {
        failing_ = false;
        LogInfo("preference store: saving to " + options_.path + " works again");
    }
    return true;
}

// Writes every pending change in one transaction. On failure the transaction is rolled back, so
// the file keeps its last committed state, and the changes stay pending in memory.
bool PrefStore::WritePending() {
    Db& d = *db_;
    // In key order the writes walk the table's pages once instead of jumping between them.
    std::sort(
        pending_.begin(), pending_.end(),
        [](const Map::value_type* a, const Map::value_type* b) { return a->first < b->first; });
    int rc = d.Run(d.begin);
    if (rc == SQLITE_OK && clearAll_) rc = d.Run(d.clear);
    for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it) {
        const std::string& key = (*it)->first;
        const Value& value = (*it)->second.value;
        sqlite3_stmt* stmt = std::holds_alternative<std::monostate>(value) ? d.remove : d.upsert;
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const int* i = std::get_if<int>(&value))
            sqlite3_bind_int(stmt, 2, *i);
        else if (const float* f = std::get_if<float>(&value))
            sqlite3_bind_double(stmt, 2, *f);
        else if (const std::string* s = std::get_if<std::string>(&value))
            sqlite3_bind_text(stmt, 2, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
        rc = d.Run(stmt);
    }
    if (rc == SQLITE_OK) rc = d.Run(d.commit);
    if (rc == SQLITE_OK) return true;

    const std::string error = Describe(d.db, rc);
    if (!sqlite3_get_autocommit(d.db)) d.Run(d.rollback);
    if (!failing_) {
        failing_ = true;
        LogError("preference store: could not save to " +
                 (options_.path.empty() ? std::string(":memory:") : options_.path) + ": " + error +
                 "; changes are kept in memory and saving is retried");
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Location

std::string PrefStore::DefaultPath() {
    namespace fs = std::filesystem;
    fs::path base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') { // relative values are invalid and ignored
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* pw = getpwuid(getuid());
            home = pw ? pw->pw_dir : nullptr;
        }
        base = home && *home ? fs::path(home) / ".local" / "share" : fs::path(".");
    }
    return (base / "fieldops" / "prefs.sqlite").string();
}

} // namespace engine
