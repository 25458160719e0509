/*
 * Shared helpers for the storage tests: a temporary folder that cleans up after itself, store
 * options that capture log lines, whole-file reads and writes, and queries that go to SQLite
 * directly. A test usually creates TempDir and Logs first, then a store on a path inside the
 * folder, and checks the file with RawQuery.
 */
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/storage/PrefStore.h"

namespace storage_test {

// A fresh folder under the system temp dir, removed with everything in it afterwards.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "prefs-XXXXXX").string();
        // mkdtemp replaces the six X's in place with a unique suffix, so the path is taken from
        // `pattern` after the call.
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the folder while the other object still used it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Store options whose log lines are kept for the test to read.
struct Logs {
    std::vector<std::string> errors;
    std::vector<std::string> infos;

    engine::PrefStore::Options Options(const std::filesystem::path& path,
                                       std::string vfsName = {}) {
        engine::PrefStore::Options o;
        o.path = path.string();
        // Both callbacks capture `this`, so the Logs object must stay where it is and outlive any
        // store using these options.
        o.logError = [this](std::string_view line) { errors.emplace_back(line); };
        o.log = [this](std::string_view line) { infos.emplace_back(line); };
        o.vfsName = std::move(vfsName);
        return o;
    }
};

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL on the file through a separate plain connection and returns the first column of
// every row as text ("ERROR: ..." when it fails), independently of PrefStore.
inline std::vector<std::string> RawQuery(const std::filesystem::path& path, const char* sql) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    // Opened without the create flag, so a missing file gives an error row instead of a new empty
    // database.
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* stmt = nullptr;
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    // Entered with SQLITE_OK after a successful prepare, then repeated for each SQLITE_ROW.
    // SQLITE_DONE or an error ends it, and a failed open or prepare skips it.
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(stmt, 0);
            rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
        }
    }
    // Rows read before a failure are kept and the error follows them. The message must be fetched
    // before the connection closes.
    if (rc != SQLITE_DONE) rows.push_back(std::string("ERROR: ") + sqlite3_errmsg(db));
    // The statement goes first, because sqlite3_close refuses a connection that still has one.
    // Both calls accept null.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

inline std::string IntegrityCheck(const std::filesystem::path& path) {
    const auto rows = RawQuery(path, "PRAGMA integrity_check");
    std::string out;
    // A sound database gives the single row "ok". Problem rows are joined without a separator, so
    // the text then differs from "ok".
    for (const auto& r : rows)
        out += r;
    return out;
}

} // namespace storage_test
