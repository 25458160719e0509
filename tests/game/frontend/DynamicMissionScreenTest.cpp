// The more-missions feed of the main menu scene file, downloaded from a real web server on
// 127.0.0.1: the records shown, their numbers, thumbnails and store links, and every way the
// network can let the menu down.
#include "game/frontend/DynamicMissionScreen.h"

#include <gtest/gtest.h>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/frontend/LevelSelectManager.h"
#include "game/frontend/MissionItem.h"
#include "tests/engine/net/TestImages.h"
#include "tests/game/FeedServer.h"
#include "tests/game/frontend/MainMenuFixture.h"

using menutest::kMenu;
using menutest::kPopup;

namespace {

const std::string kItems = kMenu + "/MoreMissions/MissionItems";

// Nine records: six to show (one with a missing thumbnail, one too large in pixels, one too large
// in bytes, one with a local file for a thumbnail), this app itself, one switched off by a
// lower-case status, one with a boolean status.
const char* kFeed = R"json([
 {"name": "Desert Strike", "status": "True", "bundle_id": "com.studio.desert",
  "thumbnail_url": "$BASE/thumbs/desert.png",
  "game_link": "https://play.google.com/store/apps/details?id=com.studio.desert"},
 {"name": "Field Ops", "status": "True", "bundle_id": "com.studio.fieldops",
  "thumbnail_url": "$BASE/thumbs/desert.png", "game_link": "https://example.com/self"},
 {"name": "Hidden Base", "status": "true", "bundle_id": "com.studio.hidden",
  "thumbnail_url": "$BASE/thumbs/desert.png", "game_link": "https://example.com/hidden"},
 {"name": "Jungle Ops", "status": "True", "bundle_id": "com.studio.jungle",
  "thumbnail_url": "$BASE/thumbs/missing.png", "game_link": "https://example.com/jungle"},
 {"name": "Arctic Watch", "status": "True", "bundle_id": "com.studio.arctic",
  "thumbnail_url": "file:///etc/passwd", "game_link": "https://example.com/arctic"},
 {"name": "Broken", "status": true, "bundle_id": "com.studio.broken"},
 {"name": "Night Raid", "status": "True", "bundle_id": "com.studio.night",
  "thumbnail_url": "$BASE/thumbs/night.png", "game_link": "javascript:alert(1)"
},
 {"name": "Huge Map", "status": "True", "bundle_id": "com.studio.huge",
  "thumbnail_url": "$BASE/thumbs/huge.png", "game_link": "https://example.com/huge"},
 {"name": "Heavy File", "status": "True", "bundle_id": "com.studio.heavy",
  "thumbnail_url": "$BASE/thumbs/heavy.png", "game_link": "https://example.com/heavy"}])json";

// Loads the menu against a local feed server and waits for the downloads frame by frame. Open
// picks the reply by its path, StepUntil and Feedback wait for an effect or a log line, and Items
// reads the entries that were built.
class MoreMissions : public menutest::MainMenuScene {
protected:
    // One server serves the whole suite; gtest makes a new fixture object for each test, so the
    // server lives in a static member.
    static void SetUpTestSuite() {
        // Each path has its own reply, with content type and status given only where they matter.
        // The heavy thumbnail is a valid 8 by 8 picture followed by 3 MiB of zeros, so only its
        // size in bytes is at fault, while the huge one is too large only in pixels.
        server = std::make_unique<gamecontent::FeedServer>(
            std::map<std::string, gamecontent::FeedServer::Reply>{
                {"/feed", {kFeed}},
                {"/feed/off", {R"([{"name": "A", "status": "False"},
                                   {"name": "B", "status": "TRUE"}])"}},
                {"/feed/empty", {"[]"}},
                {"/feed/text", {"not json", "text/plain"}},
                {"/feed/object", {R"({"name": "Desert Strike", "status": "True"})"}},
                {"/feed/gone", {"[]", "application/json", 404}},
                {"/thumbs/desert.png", {testimages::Png(64, 32), "image/png"}},
                {"/thumbs/night.png", {testimages::Png(48, 48), "image/png"}},
                {"/thumbs/huge.png", {testimages::Png(2048, 1024), "image/png"}},
                {"/thumbs/heavy.png",
                 {testimages::Png(8, 8) + std::string(3 * 1024 * 1024, '\0'), "image/png"}}});
    }
    static void TearDownTestSuite() { server.reset(); }

    void Open(const std::string& path) {
        engine::PlayerPrefs::SetInt("rate", 1);
        // Has to be set before the menu loads, so that the feed request goes to this server and
        // not to the fixture's own address.
        feedLink = server->Url(path);
        ASSERT_NO_FATAL_FAILURE(LoadMenu());
    }
    // Frames run at once while the network answers in real time.
    bool StepUntil(const std::function<bool()>& done, int frames = 5000) {
        // Each round is one frame and at least one millisecond of sleep, so the default of 5000
        // gives the network five seconds or more. The condition is tested before the frame, so one
        // that already holds costs no step.
        for (int i = 0; i < frames && !done(); ++i) {
            engine.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more, so that a condition met by the very last frame still counts.
        return done();
    }
    bool Feedback(const std::string& text) {
        // Searches the whole log, so a line written before the call also satisfies it, and several
        // waits can follow each other in any order.
        return StepUntil([&] { return engine.log().Contains(text); });
    }
    std::vector<MissionItem*> Items() {
        // Entries come in child order, which the tests match against the order of the feed. The
        // pointers are not owned and hold only while the menu's entries live.
        std::vector<MissionItem*> out;
        engine::Transform& list = At(kItems).transform();
        for (int i = 0; i < list.childCount(); ++i)
            out.push_back(list.GetChild(i).gameObject().GetComponent<MissionItem>());
        return out;
    }
    // Asks the level select for the panel, as its button does.
    void AskForPanel() { At<LevelSelectManager>(kMenu).moreMissionOpen(); }

    static inline std::unique_ptr<gamecontent::FeedServer> server;
};

} // namespace

TEST_F(MoreMissions, ShowsTheSwitchedOnRecordsOfOtherAppsNumberedWithTheirThumbnails) {
    ASSERT_NO_FATAL_FAILURE(Open("/feed"));
    // Waiting for the first entry is enough: all six are expected to be there in the same frame.
    ASSERT_TRUE(StepUntil([&] { return At(kItems).transform().childCount() > 0; }));
    EXPECT_TRUE(engine.log().Contains("\"name\": \"Desert Strike\"")) << "the feed is logged";
    // Record numbers count from zero, so 5 is the sixth record, the one with the boolean status.
    EXPECT_TRUE(engine.log().Contains("More missions feed record 5 left out"));

    std::vector<MissionItem*> items = Items();
    ASSERT_EQ(items.size(), 6u);
    const char* names[] = {"Desert Strike", "Jungle Ops", "Arctic Watch",
                           "Night Raid",    "Huge Map",   "Heavy File"};
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(items[i]->txt_MissionName->text, names[i]);
        // The number is the place among the shown entries, not in the feed: Jungle Ops is the
        // fourth record but carries a 2.
        EXPECT_EQ(items[i]->txt_LevelCount->text, std::to_string(i + 1));
    }

    // Thumbnails arrive one by one; each makes its entry clickable.
    ASSERT_TRUE(StepUntil([&] { return items[0]->sprDownloaded && items[3]->sprDownloaded; }));
    // The failures are waited for because the replies can arrive in any order. The file address
    // below needs no wait of its own, as it is turned away without a download.
    ASSERT_TRUE(Feedback("Thumbnail download failed: " + server->Url("/thumbs/huge.png")));
    ASSERT_TRUE(Feedback("Thumbnail download failed: " + server->Url("/thumbs/missing.png")));
    ASSERT_TRUE(Feedback("Thumbnail download failed: " + server->Url("/thumbs/heavy.png")));
    EXPECT_TRUE(engine.log().Contains("Thumbnail skipped, not a web address: file:///etc/passwd"));
    const engine::Sprite* sprite = items[0]->img_MissionSprite->sprite.get();
    ASSERT_NE(sprite, nullptr);
    // 64 by 32 is the size of the served picture, so the sprite covers the whole texture.
    EXPECT_EQ(sprite->rect.width, 64.f);
    EXPECT_EQ(sprite->rect.height, 32.f);
    EXPECT_EQ(sprite->pivot, engine::Vector2(0.f, 0.f));
    // Entries 0 and 3 are the two with a good thumbnail. Entry 3 becomes clickable although its
    // store link is not a web page, because the link is judged only when it is to be opened.
    for (size_t i : {0u, 3u}) {
        EXPECT_TRUE(items[i]->btn_Mission->interactable);
        EXPECT_FALSE(items[i]->txt_Loading->gameObject().activeSelf());
    }
    for (size_t i : {1u, 2u, 4u, 5u}) { // 404, not a web address, too many pixels, bytes
        SCOPED_TRACE(names[i]);
        EXPECT_FALSE(items[i]->sprDownloaded);
        EXPECT_FALSE(items[i]->btn_Mission->interactable);
        EXPECT_TRUE(items[i]->txt_Loading->gameObject().activeSelf());
        EXPECT_EQ(items[i]->txt_Loading->text, "Loading...");
    }
    // Four entries have no picture but only three lines are errors: missing, huge and heavy. The
    // skipped file address is logged as an ordinary line.
    EXPECT_EQ(engine.log().Errors().size(), 3u) << "one error line per failed thumbnail";
}

TEST_F(MoreMissions, AnEntryAsksBeforeOpeningItsStorePageAndNeverOpensAnythingButWebPages) {
    ASSERT_NO_FATAL_FAILURE(Open("/feed"));
    ASSERT_TRUE(StepUntil([&] { return At(kItems).transform().childCount() == 6; }));
    std::vector<MissionItem*> items = Items();

    // The panel opens now that it has entries.
    AskForPanel();
    engine.RunFor(0.3);
    ASSERT_TRUE(Shown(kItems));

    // Before its picture arrives an entry cannot be tapped; its action alone only clicks.
    EXPECT_FALSE(items[1]->btn_Mission->Click());
    // The disabled button above refuses the click, so OnMission is called directly to show that
    // the entry itself also holds back the popup until its picture is there.
    const int clicks = Clicks();
    items[1]->OnMission();
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_FALSE(Shown(kPopup));

    ASSERT_TRUE(StepUntil([&] { return items[0]->sprDownloaded && items[3]->sprDownloaded; }));
    ASSERT_TRUE(items[0]->btn_Mission->Click());
    EXPECT_EQ(TextAt(kPopup + "/Title"), "Confirmation");
    EXPECT_EQ(TextAt(kPopup + "/Details"),
              "Would you like to download this mission from app store?");
    ASSERT_TRUE(Tap(kPopup + "/AcceptButton"));
    // Compares the complete list, so exactly one address was opened, and only after the popup was
    // accepted.
    EXPECT_EQ(engine.openedUrls(),
              std::vector<std::string>{
                  "https://play.google.com/store/apps/details?id=com.studio.desert"});

    // A store link that is not a web page is skipped with one line.
    engine.RunFor(0.5);
    ASSERT_TRUE(items[3]->btn_Mission->Click());
    ASSERT_TRUE(Tap(kPopup + "/AcceptButton"));
    // Still the one address from the first entry; the popup was shown and accepted for the second,
    // but nothing was opened.
    EXPECT_EQ(engine.openedUrls().size(), 1u);
    EXPECT_EQ(engine.log().Count("Store link skipped, not a web address: javascript:alert(1)"), 1u);
}

// One way for the feed to yield no entries. The name also becomes part of the gtest name, so it
// must be unique and made of letters, digits or underscores.
struct EmptyFeed {
    const char* name;
    const char* path; // on the local server; empty: no server at the address
    const char* line; // the one line that says why
};

// Inherits the suite setup as well, so this suite starts a server of its own once the other suite
// has released its server.
class MoreMissionsEmpty : public MoreMissions, public ::testing::WithParamInterface<EmptyFeed> {};

// Found by gtest through the argument's type; a failure then prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const EmptyFeed& c, std::ostream* os) {
    *os << c.name;
}

TEST_P(MoreMissionsEmpty, NoEntriesAndTheLevelSelectSaysTheListCouldNotBeLoaded) {
    const EmptyFeed& c = GetParam();
    if (*c.path) {
        ASSERT_NO_FATAL_FAILURE(Open(c.path));
    } else {
        engine::PlayerPrefs::SetInt("rate", 1);
        ASSERT_NO_FATAL_FAILURE(LoadMenu()); // the fixture's address refuses connections
    }
    // A well-formed list with nothing to show has no failure to report, so those cases carry an
    // empty line and skip this wait.
    if (*c.line) {
        EXPECT_TRUE(Feedback(c.line)) << c.line;
    }
    engine.RunFor(1.0);
    EXPECT_EQ(At(kItems).transform().childCount(), 0);

    AskForPanel();
    engine.RunFor(0.3);
    EXPECT_FALSE(Shown(kItems)) << "the panel stays closed";
    EXPECT_EQ(TextAt(kPopup + "/Title"), "Sorry");
    EXPECT_EQ(TextAt(kPopup + "/Details"),
              "Unable to load more missions.\nPlease check your internet connection!");
    EXPECT_EQ(TextAt(kPopup + "/DenyButton/Label"), "Ok");
    // A feed that cannot be used is reported with an ordinary log line, unlike a failed thumbnail,
    // which logs an error.
    ExpectNoErrors();
}

// The two network failures share a prefix because the text after the colon depends on the cause.
// In AllSwitchedOff the second record says "TRUE", which does not count as switched on either: the
// status must be spelled "True".
INSTANTIATE_TEST_SUITE_P(
    DynamicMissionScreen, MoreMissionsEmpty,
    ::testing::Values(EmptyFeed{"NoServer", "", "More missions not loaded: "},
                      EmptyFeed{"NotFound", "/feed/gone", "More missions not loaded: "},
                      EmptyFeed{"NotJson", "/feed/text", "More missions feed is not a JSON array"},
                      EmptyFeed{"NotAnArray", "/feed/object",
                                "More missions feed is not a JSON array"},
                      EmptyFeed{"EmptyArray", "/feed/empty", ""},
                      EmptyFeed{"AllSwitchedOff", "/feed/off", ""}),
    [](const auto& param) { return std::string(param.param.name); });
