/*
 * Exercises the analytics singleton through its public calls and checks the outcome in up to three
 * places: the in-memory event list, the JSON lines file and the engine log. Each test builds its
 * own engine before fetching the shared instance, and steps that engine when it needs time to
 * pass. Because the instance is shared while the tests expect exact event lists, counts and
 * default settings, they rely on its state starting fresh with every engine. Tests that write a
 * file point the instance at a temporary directory first and read the file back while the engine
 * is still alive.
 */
#include "sdks/analytics/Analytics.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"

using analytics::Analytics;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// A fresh directory for one test, removed afterwards.
struct TempDir {
    fs::path path;
    TempDir() {
        static int counter = 0;
        // The process id keeps parallel test runs apart and the counter separates tests within one
        // process, so the first directory in process 4242 ends in "4242-1".
        path = fs::temp_directory_path() /
               ("analytics-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports failure without throwing, which matters because an
        // exception leaving a destructor would end the whole test run.
        fs::remove_all(path, ec);
    }
};

// Every line of the file, each parsed on its own.
std::vector<json> ReadLines(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<json> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(json::parse(line));
    return lines;
}

} // namespace

// Lines are on disk as soon as each event is logged (read back while the SDK is still open),
// in order, with their parameters, the user properties of the moment and escaped values.
TEST(Analytics, EventsAreAppendedToTheFileOneJsonObjectPerLine) {
    // Declared before the engine, so it is destroyed after it.
    TempDir dir;
    const fs::path file = dir.path / "events.jsonl";
    {
        // The inner block closes and flushes this stream before the event file is opened. The line
        // stands in for an earlier run and must survive, which proves that the file is appended to
        // and not truncated.
        std::ofstream earlier(file);
        earlier << R"({"name":"from_last_run"})" << '\n';
    }
    engine::Engine engine;
    Analytics& a = Analytics::Instance();
    ASSERT_TRUE(a.SetEventFile(file.string()));

    // The space after \xff ends the hex escape; without it the "e" of "end" would be read as
    // another hex digit.
    const std::string awkward = "say \"hi\"\n\\ \x01 \xff end";
    a.LogEvent(analytics::kEventLogin);
    // One step moves the engine clock from 0 to 1/60 s, the time expected on the events logged
    // after it.
    engine.Step();
    a.SetUserProperty(analytics::kUserPropertySignUpMethod, "Google");
    a.SetUserProperty("note", awkward);
    a.LogEvent("objective_num_3_completed");
    a.LogEvent("level_end", "score", -42);

    const std::vector<json> lines = ReadLines(file);
    // Must be an ASSERT, since indexing a shorter vector below would be undefined behaviour.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["name"], "from_last_run");

    EXPECT_EQ(lines[1]["name"], "login");
    EXPECT_EQ(lines[1]["params"], json::object());
    // Empty because the properties were set after this event; a line keeps the values held when it
    // was logged.
    EXPECT_EQ(lines[1]["user_properties"], json::object());
    EXPECT_EQ(lines[1]["time"], 0.0);

    EXPECT_EQ(lines[2]["name"], "objective_num_3_completed");
    EXPECT_NEAR(lines[2]["time"].get<double>(), 1.0 / 60.0, 1e-9);
    EXPECT_EQ(lines[2]["user_properties"]["sign_up_method"], "Google");
    // Control characters and quotes survive; the invalid byte is replaced, not lost with the line.
    EXPECT_EQ(lines[2]["user_properties"]["note"], "say \"hi\"\n\\ \x01 \xEF\xBF\xBD end");

    EXPECT_EQ(lines[3]["name"], "level_end");
    EXPECT_EQ(lines[3]["params"], (json{{"score", -42}}));

    // The same events, in the same order, in memory.
    EXPECT_EQ(a.EventNames(),
              (std::vector<std::string>{"login", "objective_num_3_completed", "level_end"}));
    ASSERT_EQ(a.events()[2].parameters.size(), 1u);
    EXPECT_EQ(a.events()[2].parameters[0].name, "score");
    EXPECT_EQ(a.events()[2].parameters[0].value, -42);
}

TEST(Analytics, InvalidNamesDropTheEventWithALogLine) {
    TempDir dir;
    engine::Engine engine;
    Analytics& a = Analytics::Instance();
    ASSERT_TRUE(a.SetEventFile((dir.path / "events.jsonl").string()));

    struct Case {
        std::string name;
        bool valid;
    };
    const Case cases[] = {
        {"a", true},
        {"game_exit_clicked", true},
        {"Objective9_done", true},
        {std::string(40, 'x'), true},
        {std::string(41, 'x'), false},
        {"", false},
        {"3d_view", false},
        {"_hidden", false},
        {"two words", false},
        {"dash-name", false},
        {"caf\xc3\xa9", false},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a.LogEvent(c.name);
        // The closing quote makes the match exact, so 'a' cannot be found inside a longer logged
        // name.
        EXPECT_EQ(engine.log().Contains("invalid event name '" + c.name + "'"), !c.valid);
        if (c.valid) expected.push_back(c.name);
    }
    a.LogEvent("shot", "bad-param", 1);
    EXPECT_TRUE(engine.log().Contains("invalid parameter name 'bad-param' in event 'shot'"));
    // A bad parameter name drops the whole event, so "shot" must appear neither in memory nor in
    // the file.
    a.LogEvent("shot", std::string(41, 'p'), 1);

    EXPECT_EQ(a.EventNames(), expected);
    // Seven invalid names from the table plus the two "shot" events.
    EXPECT_EQ(a.droppedEventCount(), 9u);
    std::vector<std::string> written;
    for (const json& line : ReadLines(dir.path / "events.jsonl"))
        written.push_back(line["name"]);
    EXPECT_EQ(written, expected);
}

TEST(Analytics, DisabledCollectionLogsNothing) {
    TempDir dir;
    engine::Engine engine;
    Analytics& a = Analytics::Instance();
    ASSERT_TRUE(a.SetEventFile((dir.path / "events.jsonl").string()));
    EXPECT_TRUE(a.collectionEnabled());

    a.SetAnalyticsCollectionEnabled(false);
    a.LogEvent("game_paused");
    a.LogEvent("level_end", "score", 1);
    a.LogEvent("not valid"); // not even judged
    EXPECT_TRUE(a.events().empty());
    EXPECT_TRUE(ReadLines(dir.path / "events.jsonl").empty());
    EXPECT_FALSE(engine.log().Contains("invalid event name"));

    a.SetAnalyticsCollectionEnabled(true);
    a.LogEvent("game_saved");
    // Events logged while collection was off are discarded, not queued for when it is turned on
    // again.
    EXPECT_EQ(a.EventNames(), (std::vector<std::string>{"game_saved"}));
    EXPECT_EQ(ReadLines(dir.path / "events.jsonl").size(), 1u);
}

TEST(Analytics, RecordsUserPropertiesAndSessionSettings) {
    using namespace std::chrono_literals;
    engine::Engine engine;
    Analytics& a = Analytics::Instance();
    EXPECT_EQ(a.minimumSessionDuration(), 10s);
    EXPECT_EQ(a.sessionTimeoutDuration(), 30min);

    a.SetMinimumSessionDuration(5s);
    a.SetSessionTimeoutDuration(45min);
    EXPECT_EQ(a.minimumSessionDuration(), 5s);
    EXPECT_EQ(a.sessionTimeoutDuration(), 45min);

    a.SetUserProperty(analytics::kUserPropertySignUpMethod, "Email");
    a.SetUserProperty(analytics::kUserPropertySignUpMethod, "Google");
    a.SetUserProperty(std::string(25, 'n'), "x");    // name too long
    a.SetUserProperty("tier", std::string(37, 'v')); // value too long
    a.SetUserProperty("tier", std::string(36, 'v'));
    // Setting a name twice keeps the later value, and a 36-character value is still accepted.
    // Comparing the whole map also shows that the 25-character name was not stored.
    const std::map<std::string, std::string> expected = {{"sign_up_method", "Google"},
                                                         {"tier", std::string(36, 'v')}};
    EXPECT_EQ(a.userProperties(), expected);
    EXPECT_TRUE(engine.log().Contains("invalid user property name"));
    EXPECT_TRUE(engine.log().Contains("value of user property 'tier' is longer than 36"));
}

TEST(Analytics, UnopenableEventFileKeepsEventsInMemory) {
    TempDir dir;
    engine::Engine engine;
    Analytics& a = Analytics::Instance();
    // The parent directory is never created, and opening a file does not create it, so the open
    // has to fail.
    const std::string path = (dir.path / "missing-dir" / "events.jsonl").string();
    EXPECT_FALSE(a.SetEventFile(path));
    EXPECT_TRUE(engine.log().Contains("cannot open event file '" + path + "'"));
    EXPECT_EQ(a.eventFile(), "");
    a.LogEvent("game_complete");
    EXPECT_EQ(a.EventNames(), (std::vector<std::string>{"game_complete"}));
}
