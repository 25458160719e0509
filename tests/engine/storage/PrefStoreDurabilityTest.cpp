#include "engine/storage/PrefStore.h"

#include <chrono>
#include <map>
#include <string>
#include <string_view>
#include <random>
#include <thread>
#include <variant>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>

#include "tests/engine/storage/KillHarness.h"
#include "tests/engine/storage/StorageTestSupport.h"

using engine::PrefStore;
using storage_test::IntegrityCheck;
using storage_test::Logs;
using storage_test::RawQuery;
using storage_test::TempDir;

namespace {

// "k12", "frame 3": a prefix followed by a number.
std::string Numbered(std::string_view prefix, int n) {
    std::string text(prefix);
    text += std::to_string(n);
    return text;
}

// What the writer does in frame f; applied to the real store in the child process and to a
// plain map in the parent, which then knows the exact contents after any frame.
template <class Prefs> void PlayFrame(Prefs& prefs, int f) {
    if (f % 8 == 0) prefs.DeleteAll();
    prefs.SetInt("frame", f);
    prefs.SetInt(Numbered("k", f), f);
    prefs.SetString(Numbered("s", f % 16), Numbered("frame ", f));
    prefs.SetFloat("speed", static_cast<float>(f) * 0.5f);
    if (f % 7 == 0) prefs.DeleteKey(Numbered("k", f - 1));
}

struct Model {
    std::map<std::string, std::variant<int, float, std::string>> values;
    void SetInt(const std::string& k, int v) { values[k] = v; }
    void SetFloat(const std::string& k, float v) { values[k] = v; }
    void SetString(const std::string& k, const std::string& v) { values[k] = v; }
    void DeleteKey(const std::string& k) { values.erase(k); }
    void DeleteAll() { values.clear(); }
};

// The child: plays frames until killed, reporting each frame number once EndFrame returned.
[[noreturn]] void RunWriter(const std::string& path, int reportFd) {
    PrefStore::Options options;
    options.path = path;
    options.logError = [](std::string_view) { _exit(3); };
    options.log = [](std::string_view) {};
    PrefStore store(options);
    for (int f = 1; f <= 1'000'000; ++f) {
        PlayFrame(store, f);
        if (!store.EndFrame()) _exit(2);
        if (write(reportFd, &f, sizeof f) != sizeof f) _exit(4);
    }
    _exit(0);
}

} // namespace

TEST(PrefStoreDurability, KilledWriterKeepsEveryEndedFrame) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, 30'000);
    int roundsWithFrames = 0;

    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TempDir dir;
        const auto path = dir / "prefs.sqlite";
        // Kill at a random moment once the writer is going (half the rounds), or at a random
        // moment from its start (the other half, which may land before its first commit). The
        // first kind does not depend on how fast this machine opens and syncs the file.
        const storage_test::Killed killed =
            storage_test::RunAndKill([&](int reportFd) { RunWriter(path.string(), reportFd); },
                                     round % 2 == 0, std::chrono::microseconds(delayUs(rng)));
        ASSERT_TRUE(killed.bySignal) << "writer exited with " << killed.exitCode;
        const int reported = killed.reported;
        if (reported > 0) ++roundsWithFrames;

        if (!std::filesystem::exists(path)) {
            EXPECT_EQ(reported, 0);
            continue;
        }
        ASSERT_EQ(IntegrityCheck(path), "ok");

        Logs logs;
        PrefStore store(logs.Options(path));
        EXPECT_TRUE(logs.errors.empty());
        // The frame after the last report may have committed before the kill; nothing later can.
        const int committed = store.GetInt("frame");
        ASSERT_TRUE(committed == reported || committed == reported + 1)
            << "reported " << reported << ", stored " << committed;

        Model model;
        for (int f = 1; f <= committed; ++f)
            PlayFrame(model, f);
        for (const auto& [key, value] : model.values) {
            if (const int* i = std::get_if<int>(&value))
                ASSERT_EQ(store.GetInt(key, -1), *i) << key;
            else if (const float* fl = std::get_if<float>(&value))
                ASSERT_EQ(store.GetFloat(key, -1.f), *fl) << key;
            else
                ASSERT_EQ(store.GetString(key, "<missing>"), std::get<std::string>(value)) << key;
        }
        ASSERT_EQ(RawQuery(path, "SELECT count(*) FROM prefs"),
                  std::vector<std::string>{std::to_string(model.values.size())});
    }
    EXPECT_GE(roundsWithFrames, 30); // every other kill lands after the writer got going
}
