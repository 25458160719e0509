/*
 * Exercises the preference store through its public calls and, where it matters, through the
 * SQLite file behind it. The disk tests write through one store, let its scope end, then open a
 * second store on the same path, so what the second one reads has come from the file. RawQuery and
 * IntegrityCheck look at that file over a connection of their own. The store holds callbacks into
 * Logs, so each test declares Logs, and TempDir where it uses one, before the store.
 */
#include "engine/storage/PrefStore.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/storage/StorageTestSupport.h"

using engine::PrefStore;
using storage_test::IntegrityCheck;
using storage_test::Logs;
using storage_test::RawQuery;
using storage_test::TempDir;

namespace {

// The empty path selects a store without a file. The returned options point back at `logs`, which
// must outlive the store built from them.
PrefStore::Options InMemory(Logs& logs) {
    return logs.Options("");
}

// A file that cannot be measured, such as one that does not exist yet, counts as 0 bytes. The
// error_code overload keeps that case from throwing in the middle of a test.
std::uintmax_t SizeOf(const std::filesystem::path& p) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(p, ec);
    return ec ? 0 : size;
}

} // namespace

TEST(PrefStore, TypedValuesReadBackAndMismatchedTypesReadAsMissing) {
    Logs logs;
    PrefStore store(InMemory(logs));

    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_EQ(store.GetInt("missing", -7), -7);
    EXPECT_EQ(store.GetFloat("missing"), 0.f);
    EXPECT_EQ(store.GetFloat("missing", 1.f), 1.f);
    EXPECT_EQ(store.GetString("missing"), "");
    EXPECT_EQ(store.GetString("missing", "All"), "All");
    EXPECT_FALSE(store.HasKey("missing"));

    store.SetInt("i", 42);
    store.SetFloat("f", 0.25f);
    store.SetString("s", "SideArms");
    // An empty string is a stored value, not an absent one: reading it back with the default "x"
    // must give "".
    store.SetString("empty", "");

    EXPECT_EQ(store.GetInt("i", 5), 42);
    EXPECT_EQ(store.GetFloat("f", 5.f), 0.25f);
    EXPECT_EQ(store.GetString("s", "x"), "SideArms");
    EXPECT_EQ(store.GetString("empty", "x"), "");

    // Another type's key reads as missing, yet the key exists.
    EXPECT_EQ(store.GetFloat("i", -1.f), -1.f);
    EXPECT_EQ(store.GetString("i", "def"), "def");
    EXPECT_EQ(store.GetInt("f", -1), -1);
    EXPECT_EQ(store.GetInt("s", -1), -1);
    for (const char* key : {"i", "f", "s", "empty"})
        EXPECT_TRUE(store.HasKey(key)) << key;

    // Setting with a new type replaces the value.
    store.SetString("i", "now text");
    // The old 42 must be gone, not kept beside the text under the same key.
    EXPECT_EQ(store.GetInt("i", -1), -1);
    EXPECT_EQ(store.GetString("i"), "now text");
    // Neither missing keys nor mismatched types count as errors worth logging.
    EXPECT_TRUE(logs.errors.empty());
}

TEST(PrefStore, VersionChangesWithEveryChangeAndIsNeverAnotherStoresVersion) {
    Logs logs;
    std::vector<std::uint64_t> seen;
    // Tells whether the store's version differs from all those recorded so far, not just the last
    // one, and then records it. Each call adds an entry, so call it once per step. The list is
    // shared by both stores below.
    auto changed = [&](const PrefStore& store) {
        const bool fresh = std::find(seen.begin(), seen.end(), store.version()) == seen.end();
        seen.push_back(store.version());
        return fresh;
    };
    {
        PrefStore store(InMemory(logs));
        EXPECT_TRUE(changed(store));
        store.SetInt("a", 1);
        EXPECT_TRUE(changed(store));
        store.SetInt("a", 1);
        EXPECT_FALSE(changed(store)) << "the same value changes nothing";
        store.SetFloat("a", 1.f);
        EXPECT_TRUE(changed(store)) << "another type";
        store.DeleteKey("a");
        EXPECT_TRUE(changed(store));
        // The key is already gone, so this second delete must leave the version alone.
        store.DeleteKey("a");
        EXPECT_FALSE(changed(store));
        store.SetString("b", "x");
        store.DeleteAll();
        EXPECT_TRUE(changed(store));
    }
    // `seen` still holds the first store's versions. A counter that began at the same number in
    // each store would repeat one of them here, and a cache keyed on address and version would
    // take the new store for the old.
    PrefStore next(InMemory(logs)); // may well sit where the first one was
    EXPECT_TRUE(changed(next));
}

TEST(PrefStore, ValuesSurviveCloseAndReopen) {
    TempDir dir;
    const auto path = dir / "nested/folder/prefs.sqlite"; // the folders do not exist yet
    // The length is given because the constructor from a plain literal would stop at the NUL and
    // keep just "a".
    const std::string withNul("a\0b", 3);
    Logs logs;
    {
        PrefStore store(logs.Options(path));
        EXPECT_TRUE(store.persistent());
        store.SetInt("max", INT_MAX);
        store.SetInt("min", INT_MIN);
        // The smallest positive float is lost if the value goes through a rounded decimal text or
        // is flushed to zero.
        store.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        store.SetFloat("negZero", -0.f);
        store.SetFloat("third", 1.f / 3.f);
        store.SetString("utf8", "Grüße, 日本");
        store.SetString("nul", withNul);
        EXPECT_TRUE(store.EndFrame());
        // Set after the last EndFrame, so it reaches the file just through the store's closing.
        store.SetInt("unsaved", 9); // committed by the destructor
    }
    PrefStore store(logs.Options(path));
    EXPECT_EQ(store.GetInt("max"), INT_MAX);
    EXPECT_EQ(store.GetInt("min"), INT_MIN);
    EXPECT_EQ(store.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    // -0.f == 0.f is true, so an equality check could not see a lost sign. The default of 1.f
    // makes a missing key fail as well.
    EXPECT_TRUE(std::signbit(store.GetFloat("negZero", 1.f)));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat("third")),
              std::bit_cast<std::uint32_t>(1.f / 3.f));
    EXPECT_EQ(store.GetString("utf8"), "Grüße, 日本");
    EXPECT_EQ(store.GetString("nul"), withNul);
    EXPECT_EQ(store.GetInt("unsaved"), 9);
    EXPECT_EQ(store.GetFloat("max", -1.f), -1.f); // still typed after the round trip
    EXPECT_TRUE(logs.errors.empty());
    // WAL mode is recorded in the database file, so a separate connection reports it too.
    EXPECT_EQ(RawQuery(path, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

TEST(PrefStore, DeletionsAreCommittedWithTheWritesAroundThem) {
    TempDir dir;
    const auto path = dir / "prefs.sqlite";
    Logs logs;
    {
        PrefStore store(logs.Options(path));
        for (const char* key : {"a", "b", "c"})
            store.SetInt(key, 1);
        // Commits the three keys first, so that deleting "b" below has to remove a stored row and
        // not just a pending write.
        store.EndFrame();

        store.DeleteKey("b");
        store.SetInt("fresh", 2);
        store.DeleteKey("fresh"); // set and deleted within one frame: never stored
        store.DeleteKey("neverThere");
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_EQ(store.GetInt("b", -1), -1);
        EXPECT_TRUE(store.EndFrame());
    }
    {
        PrefStore store(logs.Options(path));
        EXPECT_TRUE(store.HasKey("a"));
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_TRUE(store.HasKey("c"));
        EXPECT_FALSE(store.HasKey("fresh"));

        // Everything deleted, then new writes in the same frame: only the new ones remain.
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("a"));
        // "a" was stored as 1 before DeleteAll. The new 5 must survive, so the clearing has to be
        // applied ahead of this write.
        store.SetInt("a", 5);
        store.SetString("d", "after");
        EXPECT_TRUE(store.EndFrame());
    }
    PrefStore store(logs.Options(path));
    EXPECT_EQ(store.GetInt("a"), 5);
    EXPECT_EQ(store.GetString("d"), "after");
    EXPECT_FALSE(store.HasKey("c"));
    // Counts rows in the file itself: "a" and "d". A leftover row would show here even if the
    // store hid it.
    EXPECT_EQ(RawQuery(path, "SELECT count(*) FROM prefs"), std::vector<std::string>{"2"});
}

TEST(PrefStore, FramesWithoutChangesDoNoStoreWork) {
    TempDir dir;
    const auto path = dir / "prefs.sqlite";
    const auto wal = dir / "prefs.sqlite-wal";
    Logs logs;
    PrefStore store(logs.Options(path));
    store.SetInt("gameSound", 1);
    store.SetFloat("_SoundsValue", 1.f);
    EXPECT_TRUE(store.dirty());
    EXPECT_TRUE(store.EndFrame());
    EXPECT_FALSE(store.dirty());
    EXPECT_EQ(store.commitCount(), 1u);
    // Measured while the store is open. SQLite normally folds the log into the database and
    // removes it when the last connection closes.
    const auto walSize = SizeOf(wal);
    EXPECT_GT(walSize, 0u);

    for (int frame = 0; frame < 1000; ++frame)
        EXPECT_FALSE(store.EndFrame());
    // Writing values the keys already hold is no change either.
    store.SetInt("gameSound", 1);
    store.SetFloat("_SoundsValue", 1.f);
    EXPECT_FALSE(store.dirty());
    EXPECT_FALSE(store.EndFrame());
    EXPECT_EQ(store.commitCount(), 1u);
    EXPECT_EQ(SizeOf(wal), walSize); // each commit appends to the log: nothing was written

    store.SetFloat("_SoundsValue", -0.f); // differs from 0 as a stored float
    // Two changes in one frame share one commit: the count goes from 1 to 2, not to 3.
    store.SetInt("gameSound", 0);
    EXPECT_TRUE(store.EndFrame());
    EXPECT_EQ(store.commitCount(), 2u);
    EXPECT_GT(SizeOf(wal), walSize);
}

TEST(PrefStore, KeysAndValuesWithSqlSyntaxRoundTrip) {
    // Each entry serves both as a key and as a value, so text spliced into a statement instead of
    // bound would break on either side.
    const std::vector<std::string> hostile = {
        "'; DROP TABLE prefs; --",
        "a\"b",
        "SELECT * FROM x",
        "it's",
        "?1 ?2 :k @v $x",
        "); DELETE FROM prefs WHERE (1=1",
        "%_\\",
        "--",
    };
    TempDir dir;
    const auto path = dir / "prefs.sqlite";
    Logs logs;
    {
        PrefStore store(logs.Options(path));
        for (std::size_t i = 0; i < hostile.size(); ++i) {
            // Pairs each key with the entry mirrored from the other end: key 0 gets value 7, key 3
            // gets value 4. With eight entries no key holds its own text, so mixing up key and
            // value would show.
            store.SetString(hostile[i], hostile[hostile.size() - 1 - i]);
            store.SetInt(hostile[i] + "#", static_cast<int>(i));
        }
        store.Save();
    }
    PrefStore store(logs.Options(path));
    for (std::size_t i = 0; i < hostile.size(); ++i) {
        EXPECT_EQ(store.GetString(hostile[i]), hostile[hostile.size() - 1 - i]) << hostile[i];
        EXPECT_EQ(store.GetInt(hostile[i] + "#", -1), static_cast<int>(i)) << hostile[i];
    }
    // One text and one integer key per entry, 2 * 8 = 16 rows. An injected DROP or DELETE would
    // change the count.
    EXPECT_EQ(RawQuery(path, "SELECT count(*) FROM prefs"),
              std::vector<std::string>{std::to_string(2 * hostile.size())});
    EXPECT_EQ(IntegrityCheck(path), "ok");
    EXPECT_TRUE(logs.errors.empty());
}

TEST(PrefStore, DefaultPathFollowsTheUsersDataFolder) {
    // Copies the value, since the pointer from getenv may not stay valid once setenv runs. nullopt
    // keeps "unset" apart from "set to empty".
    const auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");

    setenv("HOME", "/home/tester", 1);
    setenv("XDG_DATA_HOME", "/data/tester", 1);
    EXPECT_EQ(PrefStore::DefaultPath(), "/data/tester/fieldops/prefs.sqlite");
    setenv("XDG_DATA_HOME", "relative/dir", 1); // not absolute: ignored
    EXPECT_EQ(PrefStore::DefaultPath(), "/home/tester/.local/share/fieldops/prefs.sqlite");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(PrefStore::DefaultPath(), "/home/tester/.local/share/fieldops/prefs.sqlite");

    // A variable that was unset before is unset again, not left empty. The checks above are
    // EXPECTs, which carry on after a failure, so the environment is put back even when a path is
    // wrong.
    const auto restore = [](const char* name, const std::optional<std::string>& v) {
        v ? setenv(name, v->c_str(), 1) : unsetenv(name);
    };
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}
