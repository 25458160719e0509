/*
 * Moves preference rows between a store file and a plain list. Reading queries the `prefs` table
 * through SQLite directly, while writing goes through engine::PrefStore, so the engine's own code
 * lays out the new file. Both report failure by returning false with `error` filled.
 */
#include "app/run/StoreSnapshot.h"

#include <algorithm>
#include <filesystem>
#include <sqlite3.h>
#include "engine/storage/PrefStore.h"

namespace fieldops {

bool ReadStoreFile(const std::string& path, std::vector<StoreRow>& rows, std::string& error) {
    rows.clear();
    std::error_code ec;
    // A missing file counts as an empty store. The read-only open below would fail on it rather
    // than create it.
    if (!std::filesystem::exists(path, ec)) return true;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* query = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db, "SELECT k, v FROM prefs ORDER BY k", -1, &query, nullptr);
    // One status code drives everything: a failed open or prepare skips the loop, SQLITE_ROW keeps
    // it going, and SQLITE_DONE or an error leaves it. Only SQLITE_DONE counts as success.
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(query);
        if (rc != SQLITE_ROW) break;
        StoreRow row;
        row.key = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
        // The column's stored type picks the variant alternative, so an integer 1 and a float 1.0
        // read back as different values.
        switch (sqlite3_column_type(query, 1)) {
        case SQLITE_INTEGER:
            row.value = int(sqlite3_column_int64(query, 1));
            break;
        case SQLITE_FLOAT:
            row.value = float(sqlite3_column_double(query, 1));
            break;
        default:
            row.value = std::string(reinterpret_cast<const char*>(sqlite3_column_text(query, 1)));
        }
        rows.push_back(std::move(row));
    }
    const bool ok = rc == SQLITE_DONE;
    // The message belongs to the connection, so it is copied before the close. SQLite leaves the
    // handle null when it could not allocate one.
    if (!ok)
        error = "cannot read the store " + path + ": " + (db ? sqlite3_errmsg(db) : "no memory");
    // The statement goes first, since sqlite3_close refuses a connection with open statements.
    // Both calls accept null.
    sqlite3_finalize(query);
    sqlite3_close(db);
    return ok;
}

bool WriteStoreFile(const std::string& path, const std::vector<StoreRow>& rows,
                    std::string& error) {
    // Side files go too: a leftover journal or write-ahead log could otherwise be applied to the
    // new database.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::error_code ec;
        std::filesystem::remove(path + suffix, ec);
    }
    std::string problem;
    {
        // The callback keeps the latest reported line in `problem`. The inner scope destroys the
        // store before `problem` is judged, so a report made while closing counts as well.
        engine::PrefStore store(
            {path, [&](std::string_view line) { problem = line; }, [](std::string_view) {}, {}});
        for (const StoreRow& row : rows) {
            if (auto* i = std::get_if<int>(&row.value)) store.SetInt(row.key, *i);
            if (auto* f = std::get_if<float>(&row.value)) store.SetFloat(row.key, *f);
            if (auto* s = std::get_if<std::string>(&row.value)) store.SetString(row.key, *s);
        }
        store.Save();
        if (!store.persistent() && problem.empty()) problem = "the store fell back to memory";
    }
    if (!problem.empty()) error = "cannot write the store " + path + ": " + problem;
    return problem.empty();
}

} // namespace fieldops
