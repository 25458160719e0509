/*
 * Checks what PrefStore does when its file or disk lets it down. The PrefStoreFiles tests put a
 * damaged, foreign, unopenable or read-only file in place before the store opens, and expect a
 * fresh file or values held in memory. The PrefStoreFaults test lets commits fail in a running
 * store through the faulty VFS and expects the changes to be kept until one succeeds. Logs
 * collects the messages, so the tests can also check that each problem is reported once and not on
 * each frame.
 */
#include "engine/storage/PrefStore.h"

#include <functional>
#include <random>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "tests/engine/storage/FaultyVfs.h"
#include "tests/engine/storage/StorageTestSupport.h"

using engine::PrefStore;
using storage_test::IntegrityCheck;
using storage_test::Logs;
using storage_test::RawQuery;
using storage_test::ReadFile;
using storage_test::TempDir;
using storage_test::WriteFile;
namespace fs = std::filesystem;

namespace {

// Writes a healthy store of `keys` values and closes it (which folds the log into the file).
void WriteStore(const fs::path& path, int keys) {
    Logs logs;
    PrefStore store(logs.Options(path));
    for (int i = 0; i < keys; ++i)
        store.SetString("slot_saveName_" + std::to_string(i), "save number " + std::to_string(i));
    // Commits before the store goes out of scope, so callers find a finished file to damage.
    store.Save();
}

// Goes to SQLite directly, to build files that PrefStore would not write itself. A failed ASSERT
// leaves only this helper; the calling test goes on.
void RawExec(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The same seed gives the same bytes on each run, so a failing case can be repeated. The cast
// keeps the low 8 bits of each number drawn.
std::string RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(rng());
    return s;
}

} // namespace

TEST(PrefStoreFiles, UnreadableFileIsMovedAsideAndAFreshStoreStarts) {
    // make builds the broken file at the path it is given; the loop below then puts each case
    // through the same checks.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const std::vector<Case> cases = {
        {"garbage", [](const fs::path& p) { WriteFile(p, RandomBytes(8192, 1)); }},
        {"text", [](const fs::path& p) { WriteFile(p, "gameSound=1\ngameMusic=1\n"); }},
        {"truncated to half",
         [](const fs::path& p) {
             WriteStore(p, 3000);
             fs::resize_file(p, fs::file_size(p) / 2);
         }},
        {"truncated inside the header",
         [](const fs::path& p) {
             WriteStore(p, 10);
             // The header of an SQLite database takes 100 bytes, so 60 cuts it short.
             fs::resize_file(p, 60);
         }},
        {"damaged page",
         [](const fs::path& p) {
             WriteStore(p, 3000);
             std::string bytes = ReadFile(p);
             const std::string noise = RandomBytes(3000, 2);
             // Replaces 3000 bytes by 3000 others, so the file keeps its length and only the
             // content in its middle is wrong.
             bytes.replace(bytes.size() / 2, noise.size(), noise);
             WriteFile(p, bytes);
         }},
        {"damaged free pages",
         [](const fs::path& p) {
             // Emptied store: the damage lies in pages no key uses, which only a check of the
             // whole file notices before a later write would trip over it.
             WriteStore(p, 3000);
             {
                 Logs logs;
                 PrefStore store(logs.Options(p));
                 // The inner scope closes the store before the file is read and damaged.
                 store.DeleteAll();
             }
             std::string bytes = ReadFile(p);
             const std::string noise = RandomBytes(bytes.size() - 8192, 4);
             // Keeps the first 8192 bytes, header included, and overwrites all the rest, so the
             // file still looks like a database from its start.
             bytes.replace(8192, noise.size(), noise);
             WriteFile(p, bytes);
         }},
        {"schema-format byte with one bit flipped",
         [](const fs::path& p) {
             // SQLite refuses the header as "unsupported file format", a plain error.
             WriteStore(p, 10);
             std::string bytes = ReadFile(p);
             // Flips one bit in the last byte of the schema format number. SQLite knows the
             // formats 1 to 4; flipping this bit turns 4 into 20.
             bytes[47] = char(bytes[47] ^ 0x10);
             WriteFile(p, bytes);
         }},
        {"another program's database",
         [](const fs::path& p) {
             // A healthy SQLite file, so a damage check alone would accept it; it must be turned
             // down because it is not a preference store.
             RawExec(p, "CREATE TABLE scores(name TEXT, points INTEGER);"
                        "INSERT INTO scores VALUES('x', 1)");
         }},
        {"our mark on another layout",
         [](const fs::path& p) {
             // Carries the right mark and version, but its columns are name and data where the
             // store's table has k and v, so the layout has to be checked as well.
             RawExec(p, "PRAGMA application_id=1179603026; PRAGMA user_version=1;"
                        "CREATE TABLE prefs(name TEXT, data BLOB)");
         }},
        {"damaged file beside a live log",
         [](const fs::path& p) {
             // The store was killed with its last commit still in the log, and the main file
             // is damaged where the log does not cover it. The old log must go with the file:
             // replayed into the fresh store it would bring back pages of the damaged one.
             const std::string live = p.string() + ".live";
             WriteStore(live, 3000);
             Logs logs;
             // Held by pointer so that it can be closed at a chosen point, after the copies are
             // made.
             auto store = std::make_unique<PrefStore>(logs.Options(live));
             store->SetInt("stale", 1);
             store->Save();
             // Copied while the store is open: closing it would fold the log into the main file
             // and leave no log to copy.
             fs::copy_file(live, p);
             fs::copy_file(live + "-wal", p.string() + "-wal");
             store.reset();
             std::string bytes = ReadFile(p);
             const std::string noise = RandomBytes(3000, 3);
             bytes.replace(bytes.size() / 2, noise.size(), noise);
             WriteFile(p, bytes);
         }},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path path = dir / "prefs.sqlite";
        const fs::path aside = dir / "prefs.sqlite.corrupt-1";
        c.make(path);
        // Read after make and before the store opens, since opening moves the file.
        const std::string original = ReadFile(path);
        const bool hadLog = fs::exists(path.string() + "-wal");

        Logs logs;
        {
            PrefStore store(logs.Options(path));
            // An ASSERT, because the next line reads errors[0].
            ASSERT_EQ(logs.errors.size(), 1u);
            EXPECT_NE(logs.errors[0].find(aside.string()), std::string::npos) << logs.errors[0];
            EXPECT_TRUE(store.persistent());
            // WriteStore writes this key in the cases built from a real store, so finding it would
            // mean that old data leaked into the fresh one.
            EXPECT_FALSE(store.HasKey("slot_saveName_1"));
            EXPECT_FALSE(store.HasKey("stale"));
            // Comparing inside EXPECT_TRUE keeps kilobytes of binary data out of a failure
            // message.
            EXPECT_TRUE(ReadFile(aside) == original) << "the moved file differs from the original";
            if (hadLog) {
                EXPECT_TRUE(fs::exists(aside.string() + "-wal"));
            }
            store.SetInt("gameMusic", 1);
            store.Save();
        }
        // Opened after the first store is closed, with the same Logs, so a second complaint would
        // raise the count checked below.
        PrefStore store(logs.Options(path));
        EXPECT_EQ(store.GetInt("gameMusic"), 1);
        EXPECT_EQ(logs.errors.size(), 1u); // the fresh store opens cleanly
        EXPECT_EQ(IntegrityCheck(path), "ok");
    }
}

TEST(PrefStoreFiles, EachMoveAsideKeepsTheEarlierOnes) {
    TempDir dir;
    const fs::path path = dir / "prefs.sqlite";
    Logs logs;
    WriteFile(path, "first broken file");
    { PrefStore store(logs.Options(path)); }
    // The path is in use again by the fresh store of the first round; this overwrites it with
    // another broken file.
    WriteFile(path, "second broken file");
    { PrefStore store(logs.Options(path)); }
    EXPECT_EQ(logs.errors.size(), 2u);
    // The numbers rise with each move, so the second broken file does not replace the first.
    EXPECT_EQ(ReadFile(dir / "prefs.sqlite.corrupt-1"), "first broken file");
    EXPECT_EQ(ReadFile(dir / "prefs.sqlite.corrupt-2"), "second broken file");
}

TEST(PrefStoreFiles, PathThatCannotBeOpenedKeepsValuesInMemory) {
    TempDir dir;
    const fs::path path = dir / "prefs.sqlite";
    fs::create_directory(path); // a folder where the file should be
    Logs logs;
    PrefStore store(logs.Options(path));
    ASSERT_EQ(logs.errors.size(), 1u);
    EXPECT_NE(logs.errors[0].find("in memory"), std::string::npos) << logs.errors[0];
    EXPECT_FALSE(store.persistent());
    store.SetInt("isAutoShoot", 1);
    // A commit counts as successful although nothing reaches the disk; otherwise the game would
    // see a failure on each frame.
    EXPECT_TRUE(store.EndFrame());
    EXPECT_EQ(store.GetInt("isAutoShoot"), 1);
    // A folder is not a damaged store, so it must not be moved aside like one.
    EXPECT_TRUE(fs::is_directory(path)); // left as it was, nothing moved
    EXPECT_FALSE(fs::exists(dir / "prefs.sqlite.corrupt-1"));
    EXPECT_EQ(logs.errors.size(), 1u);
}

TEST(PrefStoreFiles, ReadOnlyStoreInAReadOnlyFolderIsReadAndSaysOnceItCannotSave) {
    TempDir dir;
    const fs::path path = dir / "prefs.sqlite";
    {
        // Written through the default VFS and closed before the fault is armed, so there is
        // something to read.
        Logs logs;
        PrefStore store(logs.Options(path));
        store.SetInt("PracticeComplete", 1);
        store.SetString("slot_sceneName_2", "Mission");
        store.Save();
    }
    // Taken before the read-only run, to compare byte for byte at the end.
    const std::string before = ReadFile(path);
    const char* vfs = faulty_vfs::Register();
    faulty_vfs::faults().readOnlyFolder = true;
    Logs logs;
    {
        // Names the faulty VFS; without it the store would use the default one and the flag would
        // have no effect.
        PrefStore store(logs.Options(path, vfs));
        EXPECT_EQ(store.GetInt("PracticeComplete"), 1);
        EXPECT_EQ(store.GetString("slot_sceneName_2"), "Mission");
        EXPECT_FALSE(store.persistent());
        ASSERT_EQ(logs.errors.size(), 1u);
        EXPECT_NE(logs.errors[0].find("changes cannot be saved"), std::string::npos)
            << logs.errors[0];
        // The game goes on: writes are kept for this run, commits are quiet.
        store.SetInt("PracticeComplete", 0);
        // Commits report success here, unlike in the failing-disk test below, where EndFrame
        // returns false: this store knows from its opening that it cannot save.
        EXPECT_TRUE(store.EndFrame());
        EXPECT_EQ(store.GetInt("PracticeComplete"), 0);
        store.Save();
    }
    // The flag is shared by the whole process and would otherwise stay on for later tests that use
    // this VFS.
    faulty_vfs::faults().readOnlyFolder = false;
    EXPECT_EQ(logs.errors.size(), 1u);
    EXPECT_TRUE(ReadFile(path) == before) << "the read-only file was changed";
    EXPECT_FALSE(fs::exists(dir / "prefs.sqlite.corrupt-1"));
}

// Takes each fault through a whole cycle: a good commit, a long run of failures, recovery, a
// second failure, and a reopening that must find the latest values.
TEST(PrefStoreFaults, FailedCommitsKeepEverythingAndSucceedLater) {
    struct Case {
        const char* name;
        int writeError;
        int syncError;
    };
    const Case cases[] = {
        {"write error", SQLITE_IOERR_WRITE, 0},
        {"disk full", SQLITE_FULL, 0},
        {"sync error", 0, SQLITE_IOERR_FSYNC},
    };
    const char* vfs = faulty_vfs::Register();
    // A reference, so the assignments below change the state that the VFS reads.
    auto& faults = faulty_vfs::faults();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path path = dir / "prefs.sqlite";
        Logs logs;
        int lastFrame = 0;
        {
            PrefStore store(logs.Options(path, vfs));
            store.SetInt("kept", 1);
            store.SetString("gone", "x");
            // Commits a known state first; the file must still hold exactly this while later
            // commits fail.
            ASSERT_TRUE(store.EndFrame());

            // The third value is readOnlyFolder. injected is not listed, so it goes back to 0 and
            // counts this case's failures only.
            faults = {c.writeError, c.syncError, 0};
            store.SetInt("kept", 2);
            store.SetFloat("new", 2.5f);
            store.DeleteKey("gone");
            for (int frame = 1; frame <= 300; ++frame) {
                // Changes a value on every tenth frame, so new changes keep arriving during the
                // outage. lastFrame ends at 300.
                if (frame % 10 == 0) store.SetInt("frame", lastFrame = frame);
                EXPECT_FALSE(store.EndFrame());
            }
            store.Save(); // an explicit save fails the same way
            EXPECT_TRUE(store.dirty());
            // The lower bound leaves the retry rate open: a retry on each of the 300 frames is not
            // required.
            EXPECT_GE(faults.injected, 5);     // it kept retrying...
            EXPECT_EQ(logs.errors.size(), 1u); // ...but said so once
            // Reads show the uncommitted changes, although none of them is in the file yet.
            EXPECT_EQ(store.GetInt("kept"), 2);
            EXPECT_EQ(store.GetFloat("new"), 2.5f);
            EXPECT_FALSE(store.HasKey("gone"));

            // Meanwhile the file holds the last commit, whole.
            EXPECT_EQ(IntegrityCheck(path), "ok");
            // Read past the store, straight from the file: the old value of kept, the deleted key
            // still there, and neither new nor frame.
            EXPECT_EQ(RawQuery(path, "SELECT k || '=' || v FROM prefs ORDER BY k"),
                      (std::vector<std::string>{"gone=x", "kept=1"}));

            faults = {};
            bool committed = false;
            // Allows up to 100 frames, since the next retry need not fall on the first frame after
            // the fault clears.
            for (int frame = 0; frame < 100 && !committed; ++frame)
                committed = store.EndFrame();
            EXPECT_TRUE(committed);
            EXPECT_FALSE(store.dirty());
            EXPECT_EQ(logs.errors.size(), 1u);
            ASSERT_FALSE(logs.infos.empty());
            EXPECT_NE(logs.infos.back().find("works again"), std::string::npos);

            // A later failure is reported again.
            faults = {c.writeError, c.syncError, 0};
            // The recovery must have reset the "already reported" state, so this failure adds a
            // second error.
            store.SetInt("kept", 3);
            EXPECT_FALSE(store.EndFrame());
            EXPECT_EQ(logs.errors.size(), 2u);
            faults = {};
            store.Save();
            EXPECT_FALSE(store.dirty());
        }
        EXPECT_EQ(IntegrityCheck(path), "ok");
        // Opened without the faulty VFS, to show that the finished file reads normally.
        PrefStore store(logs.Options(path));
        EXPECT_EQ(store.GetInt("kept"), 3);
        EXPECT_EQ(store.GetFloat("new"), 2.5f);
        // 300, the last value set during the outage, so the newest change won over the earlier
        // ones.
        EXPECT_EQ(store.GetInt("frame"), lastFrame);
        EXPECT_FALSE(store.HasKey("gone"));
        // Still the two errors from the faults; reopening added none.
        EXPECT_EQ(logs.errors.size(), 2u);
    }
}
