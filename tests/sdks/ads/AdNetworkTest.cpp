/*
 * Drives a simulated ad network through engine frames and compares the events it fires, as ordered
 * text, with the expected sequence. Settings in the network's config choose stock, outcomes and
 * durations; a call such as ShowRewardedVideo or LoadBanner makes the request, and stepping the
 * engine delivers the resulting events to the log. Queries such as IsRewardedVideoAvailable answer
 * at once, so the tests often check them before the matching event arrives. The network's state
 * belongs to the running engine, so each test creates an engine before asking for the instance.
 */
#include "sdks/ads/AdNetwork.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

using adnet::AdNetwork;
using adnet::BannerPosition;
using adnet::BannerSize;
using adnet::BannerStatus;
using adnet::VideoOutcome;
using Lines = std::vector<std::string>;

namespace {

// Writes down every event the network fires, as short text, in order.
struct EventLog {
    Lines lines;

    // The listeners capture this log's address, so a log must stay where it was built and must not
    // be copied or moved while events can still fire.
    explicit EventLog(AdNetwork& ads) {
        // The returned listener keeps only the pointer to the text, which is fine for the string
        // literals passed below but would not be for a temporary string.
        auto note = [this](const char* text) { return [this, text] { lines.push_back(text); }; };
        auto error = [this](const char* text) {
            return [this, text](const adnet::AdError& e) {
                // The code is joined to the name, as in "showFailed:510", so one comparison checks
                // both the event and its reason.
                lines.push_back(std::string(text) + ":" + std::to_string(e.code));
            };
        };
        ads.onRewardedVideoAvailabilityChanged.AddListener(
            [this](bool on) { lines.push_back(on ? "available" : "unavailable"); });
        ads.onRewardedVideoOpened.AddListener(note("opened"));
        ads.onRewardedVideoStarted.AddListener(note("started"));
        ads.onRewardedVideoEnded.AddListener(note("ended"));
        ads.onRewardedVideoRewarded.AddListener([this](const adnet::Placement& p) {
            // Gives placement, reward and amount in one line, for example
            // "rewarded:DoubleHealth/Health/30".
            lines.push_back("rewarded:" + p.name + "/" + p.rewardName + "/" +
                            std::to_string(p.rewardAmount));
        });
        ads.onRewardedVideoClosed.AddListener(note("closed"));
        ads.onRewardedVideoShowFailed.AddListener(error("showFailed"));
        ads.onBannerLoaded.AddListener(note("bannerLoaded"));
        ads.onBannerLoadFailed.AddListener(error("bannerLoadFailed"));
        ads.onBannerClicked.AddListener(note("bannerClicked"));
        ads.onBannerScreenPresented.AddListener(note("bannerPresented"));
        ads.onBannerScreenDismissed.AddListener(note("bannerDismissed"));
        ads.onBannerLeftApplication.AddListener(note("bannerLeftApp"));
        ads.onOfferwallAvailable.AddListener(
            [this](bool on) { lines.push_back(on ? "offerwallAvailable" : "offerwallGone"); });
        ads.onOfferwallOpened.AddListener(note("offerwallOpened"));
        ads.onOfferwallClosed.AddListener(note("offerwallClosed"));
        ads.onOfferwallShowFailed.AddListener(error("offerwallShowFailed"));
    }
    // Hands over the lines and leaves the log empty, so each check sees only what was fired since
    // the last one.
    Lines Take() { return std::exchange(lines, {}); }
};

// An initialised network whose start-up availability reports have been delivered and cleared.
struct AdsFixture : ::testing::Test {
    // The order of these members matters: the engine must exist before the network is fetched, and
    // the log subscribes before SetUp calls Init, or the start-up reports would be missed.
    engine::Engine engine;
    AdNetwork& ads = AdNetwork::Instance();
    EventLog log{ads};

    void SetUp() override {
        ads.config().placements.push_back({"DoubleHealth", "Health", 30});
        ads.Init("test-app-key");
        engine.Step();
        // Take also clears the start-up lines, so tests begin with an empty log. A failure here is
        // fatal and keeps the test body from running.
        ASSERT_EQ(log.Take(), (Lines{"available", "offerwallAvailable"}));
    }
};

} // namespace

// The game may freeze itself with a tiny time scale while a video plays: the video runs on
// unscaled time all the same, and its events come in frames after the call, never inside it.
TEST_F(AdsFixture, WatchedVideoPaysOnceWithItsPlacementInOrder) {
    // On scaled time the 2 second video would need 20000 seconds to finish, so the short runs
    // below pass only if playback ignores the scale.
    engine::Time::SetTimeScale(0.0001f);
    ads.config().videoSeconds = 2.f;
    ASSERT_TRUE(ads.IsRewardedVideoAvailable());

    ads.ShowRewardedVideo("DoubleHealth");
    EXPECT_TRUE(log.lines.empty());
    // The query changes inside the call, while the "unavailable" event waits for the next frame.
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
    engine.Step();
    EXPECT_EQ(log.Take(), (Lines{"opened", "unavailable", "started"}));

    // Stops just short of the 2 seconds, then 0.2 more carries the video past its end, so the
    // reward cannot have come early.
    engine.RunFor(1.9);
    EXPECT_TRUE(log.lines.empty());
    engine.RunFor(0.2);
    EXPECT_EQ(log.Take(),
              (Lines{"ended", "rewarded:DoubleHealth/Health/30", "closed", "available"}));
    // Ten idle seconds would reveal a second reward or a late event.
    engine.RunFor(10.0);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(ads.IsRewardedVideoAvailable());
}

TEST_F(AdsFixture, AbandonedVideoNeverPaysAndTheNextWatchedOnePaysOnce) {
    ads.config().nextVideoOutcome = VideoOutcome::Abandon;
    ads.ShowRewardedVideo();
    engine.RunFor(30.0);
    // An abandoned video reports neither a start nor an end, yet it still closes and the stock
    // still comes back.
    EXPECT_EQ(log.Take(), (Lines{"opened", "unavailable", "closed", "available"}));

    ads.config().nextVideoOutcome = VideoOutcome::Complete;
    ads.ShowRewardedVideo("NoSuchPlacement"); // plays the default placement
    engine.RunFor(30.0);
    EXPECT_EQ(log.Take(),
              (Lines{"opened", "unavailable", "started", "ended",
                     "rewarded:DefaultRewardedVideo/Virtual Item/1", "closed", "available"}));
    // An unknown name is not an error to the player: the video plays and pays the default reward,
    // and only the log tells of the mistake.
    EXPECT_TRUE(engine.log().Contains("unknown placement 'NoSuchPlacement'"));
}

// The outcome is fixed when the video is shown: changing the setting during playback does not
// turn an abandoned video into a paid one.
TEST_F(AdsFixture, OutcomeIsDecidedWhenTheVideoIsShown) {
    ads.config().nextVideoOutcome = VideoOutcome::Abandon;
    ads.ShowRewardedVideo();
    engine.Step();
    ads.config().nextVideoOutcome = VideoOutcome::Complete;
    engine.RunFor(30.0);
    EXPECT_EQ(log.Take(), (Lines{"opened", "unavailable", "closed", "available"}));
}

TEST(AdNetwork, ShowsThatCannotPlayReportShowFailedAndNeverOpen) {
    struct Case {
        const char* name;
        bool init;
        bool inStock;
        VideoOutcome outcome;
        int code;
    };
    const Case cases[] = {
        {"not initialised", false, true, VideoOutcome::Complete, adnet::kErrorNotInitialised},
        {"nothing in stock", true, false, VideoOutcome::Complete, adnet::kErrorNoAdsToShow},
        {"video cannot play", true, true, VideoOutcome::FailToShow, adnet::kErrorShowFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case keeps the initialised state and the settings of one case out
        // of the next.
        engine::Engine engine;
        AdNetwork& ads = AdNetwork::Instance();
        ads.config().rewardedAvailable = c.inStock;
        ads.config().nextVideoOutcome = c.outcome;
        if (c.init) ads.Init("key");
        // Holds before any frame is stepped: availability needs both a finished Init and stock.
        EXPECT_EQ(ads.IsRewardedVideoAvailable(), c.init && c.inStock);
        engine.Step();
        // Subscribing after the first step leaves out the start-up availability reports, so the
        // failure should be the only line recorded.
        EventLog log(ads);
        ads.ShowRewardedVideo();
        EXPECT_TRUE(log.lines.empty());
        engine.RunFor(10.0);
        EXPECT_EQ(log.Take(), (Lines{"showFailed:" + std::to_string(c.code)}));
        // A failed show must not leave the network marked as playing, which would block later
        // videos.
        EXPECT_FALSE(ads.isRewardedVideoShowing());
    }
}

TEST_F(AdsFixture, SecondShowWhilePlayingFailsAndTheFirstStillPaysOnce) {
    ads.ShowRewardedVideo();
    engine.Step();
    // Made while the first video plays. The refusal arrives as its own event between "started" and
    // "ended" and does not disturb the playback or its single reward.
    ads.ShowRewardedVideo();
    engine.RunFor(30.0);
    EXPECT_EQ(log.Take(),
              (Lines{"opened", "unavailable", "started", "showFailed:510", "ended",
                     "rewarded:DefaultRewardedVideo/Virtual Item/1", "closed", "available"}));
}

TEST_F(AdsFixture, AvailabilityFollowsTheStockAndTheReloadAfterAVideo) {
    ads.config().rewardedAvailable = false;
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
    // Each change of stock gets its own frame, because the event is sent when a frame notices the
    // change, whereas the query above already follows the setting.
    engine.Step();
    ads.config().rewardedAvailable = true;
    engine.Step();
    EXPECT_EQ(log.Take(), (Lines{"unavailable", "available"}));

    ads.config().reloadSeconds = 5.f;
    ads.config().nextVideoOutcome = VideoOutcome::Abandon;
    ads.ShowRewardedVideo();
    // Running until the video has closed makes the reload time count from there, however long
    // playback took. After 4.9 seconds the stock is still empty; 0.2 more passes the 5 second
    // mark. The limit of 10 seconds keeps a video that never closes from hanging the test.
    engine.RunUntil([&] { return !ads.isRewardedVideoShowing(); }, 10.0);
    engine.RunFor(4.9);
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
    EXPECT_EQ(log.Take(), (Lines{"opened", "unavailable", "closed"}));
    engine.RunFor(0.2);
    EXPECT_TRUE(ads.IsRewardedVideoAvailable());
    EXPECT_EQ(log.Take(), (Lines{"available"}));
}

// A listener that throws is logged by the engine; the video still closes and the network goes on.
TEST_F(AdsFixture, ThrowingRewardListenerIsLoggedAndTheVideoStillCloses) {
    ads.onRewardedVideoRewarded.AddListener(
        [](const adnet::Placement&) { throw std::runtime_error("reward handler broke"); });
    ads.ShowRewardedVideo();
    engine.RunFor(30.0);
    EXPECT_EQ(log.Take(),
              (Lines{"opened", "unavailable", "started", "ended",
                     "rewarded:DefaultRewardedVideo/Virtual Item/1", "closed", "available"}));
    // The logged line carries both the event's name and the exception's own text, so a broken
    // handler can be traced to its event.
    EXPECT_TRUE(
        engine.log().Contains("Exception in onRewardedVideoRewarded: reward handler broke"));
    EXPECT_TRUE(ads.IsRewardedVideoAvailable());
}

TEST_F(AdsFixture, BannerLoadsDisplaysHidesAndIsDestroyed) {
    ads.config().bannerLoadSeconds = 0.5f;
    ads.LoadBanner(BannerSize::Smart, BannerPosition::Top);
    // The status changes within the call, but the banner is not visible until it has loaded. With
    // a 0.5 second load, 0.4 seconds brings no event and 0.6 does.
    EXPECT_EQ(ads.banner().status, BannerStatus::Loading);
    EXPECT_FALSE(ads.banner().visible);
    engine.RunFor(0.4);
    EXPECT_TRUE(log.lines.empty());
    engine.RunFor(0.2);
    EXPECT_EQ(log.Take(), (Lines{"bannerLoaded"}));
    EXPECT_EQ(ads.banner().status, BannerStatus::Loaded);
    EXPECT_EQ(ads.banner().size, BannerSize::Smart);
    EXPECT_EQ(ads.banner().position, BannerPosition::Top);
    EXPECT_TRUE(ads.banner().visible);

    ads.HideBanner();
    EXPECT_FALSE(ads.banner().visible);
    // The return value says whether there was a visible banner to tap; a hidden one gives false
    // and fires nothing.
    EXPECT_FALSE(ads.ClickBanner()); // nothing on screen to tap
    ads.DisplayBanner();
    EXPECT_TRUE(ads.banner().visible);

    // One banner at a time: a second load fails until the first is destroyed.
    ads.LoadBanner(BannerSize::Rectangle, BannerPosition::Bottom);
    engine.RunFor(1.0);
    EXPECT_EQ(log.Take(), (Lines{"bannerLoadFailed:607"}));
    // The refused load must leave the banner already on screen as it was, size included.
    EXPECT_EQ(ads.banner().size, BannerSize::Smart);

    ads.DestroyBanner();
    EXPECT_EQ(ads.banner().status, BannerStatus::None);
    EXPECT_FALSE(ads.banner().visible);
    ads.LoadBanner(BannerSize::Rectangle, BannerPosition::Bottom);
    ads.HideBanner(); // hidden before it arrives: it loads but stays off screen
    // Runs past the 0.5 second load time, so the earlier hide is seen to survive the arrival of
    // the banner.
    engine.RunFor(1.0);
    EXPECT_EQ(log.Take(), (Lines{"bannerLoaded"}));
    EXPECT_EQ(ads.banner().size, BannerSize::Rectangle);
    EXPECT_FALSE(ads.banner().visible);

    // The record holds requests, not successes: the refused second load and the hide before
    // arrival both appear. The click on the hidden banner leaves no entry. Calls without arguments
    // end in a bare colon.
    const std::vector<std::string> expected = {
        "LoadBanner:SMART,TOP", "HideBanner:",
        "DisplayBanner:",       "LoadBanner:RECTANGLE,BOTTOM",
        "DestroyBanner:",       "LoadBanner:RECTANGLE,BOTTOM",
        "HideBanner:"};
    // Only banner methods are picked out, since the record also holds the Init call made in SetUp.
    std::vector<std::string> calls;
    for (const adnet::AdCall& c : ads.calls())
        if (c.method.find("Banner") != std::string::npos)
            calls.push_back(c.method + ":" + c.arguments);
    EXPECT_EQ(calls, expected);
}

TEST_F(AdsFixture, BannerClicksOpenAScreenOrLeaveTheApp) {
    ads.config().bannerScreenSeconds = 1.f;
    ads.LoadBanner(BannerSize::Banner, BannerPosition::Bottom);
    engine.RunFor(1.0);
    // Drops the "bannerLoaded" line so that the checks below see click events alone.
    log.Take();

    ASSERT_TRUE(ads.ClickBanner());
    engine.Step();
    EXPECT_EQ(log.Take(), (Lines{"bannerClicked", "bannerPresented"}));
    // The screen opened by the click stays for 1 second and then closes by itself, without another
    // call.
    engine.RunFor(1.1);
    EXPECT_EQ(log.Take(), (Lines{"bannerDismissed"}));

    // With true the tap leaves the app instead of opening a screen. The 2 second run is longer
    // than the 1 second screen time, so a stray "bannerDismissed" would show up.
    ASSERT_TRUE(ads.ClickBanner(true));
    engine.RunFor(2.0);
    EXPECT_EQ(log.Take(), (Lines{"bannerClicked", "bannerLeftApp"}));
}

TEST_F(AdsFixture, FailedBannerLoadReportsItsErrorAndDestroyCancelsALoad) {
    ads.config().bannerLoadSucceeds = false;
    adnet::AdError error;
    // The log keeps only the code, so a second listener saves the whole error for the check of its
    // description.
    ads.onBannerLoadFailed.AddListener([&](const adnet::AdError& e) { error = e; });
    ads.LoadBanner(BannerSize::Large, BannerPosition::Top);
    engine.RunFor(1.0);
    EXPECT_EQ(log.Take(), (Lines{"bannerLoadFailed:606"}));
    EXPECT_EQ(error.description, "No fill");
    EXPECT_EQ(ads.banner().status, BannerStatus::Failed);
    EXPECT_FALSE(ads.banner().visible);

    // A failed banner may be replaced; a banner destroyed while loading never reports.
    ads.config().bannerLoadSucceeds = true;
    ads.LoadBanner(BannerSize::Large, BannerPosition::Top);
    // One frame puts the load under way, so the destroy below interrupts a running load and not
    // one that has yet to begin.
    engine.Step();
    ads.DestroyBanner();
    engine.RunFor(2.0);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(ads.banner().status, BannerStatus::None);
}

TEST_F(AdsFixture, OfferwallOpensAndCloses) {
    ads.config().offerwallSeconds = 2.f;
    EXPECT_TRUE(ads.IsOfferwallAvailable());
    ads.ShowOfferwall();
    // Asked for before the first wall has even opened, and still refused. Both results arrive in
    // the next frame, in the order of the calls.
    ads.ShowOfferwall();
    engine.Step();
    EXPECT_EQ(log.Take(), (Lines{"offerwallOpened", "offerwallShowFailed:510"}));
    EXPECT_TRUE(ads.isOfferwallShowing());
    engine.RunFor(2.1);
    EXPECT_EQ(log.Take(), (Lines{"offerwallClosed"}));

    ads.config().offerwallAvailable = false;
    ads.ShowOfferwall();
    engine.RunFor(1.0);
    // The failed show reports first and the lost stock after it, although the setting was changed
    // before the call.
    EXPECT_EQ(log.Take(), (Lines{"offerwallShowFailed:509", "offerwallGone"}));
}

TEST(AdNetwork, InitialisesOnlyTheNamedUnitsAndNeedsAKey) {
    engine::Engine engine;
    AdNetwork& ads = AdNetwork::Instance();
    EventLog log(ads);
    // An empty key is logged and initialises nothing. It does not settle the key either, as the
    // next Init with a real one is accepted.
    ads.Init("");
    EXPECT_TRUE(engine.log().Contains("adnet: Init failed: the app key is empty"));
    EXPECT_FALSE(ads.IsInitialised(adnet::AdUnit::RewardedVideo));

    ads.Init("key", {adnet::AdUnit::Banner});
    EXPECT_EQ(ads.appKey(), "key");
    EXPECT_TRUE(ads.IsInitialised(adnet::AdUnit::Banner));
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
    ads.ShowRewardedVideo();
    ads.ShowOfferwall();
    engine.RunFor(1.0);
    // Units left out of Init fail with 501 even though the network itself is running for banners.
    EXPECT_EQ(log.Take(), (Lines{"showFailed:501", "offerwallShowFailed:501"}));

    // Further units join under the same key; another key is refused.
    ads.Init("other-key", {adnet::AdUnit::Offerwall});
    // The first accepted key stays in force, so a call with a different one adds no unit.
    EXPECT_FALSE(ads.IsInitialised(adnet::AdUnit::Offerwall));
    ads.Init("key", {adnet::AdUnit::RewardedVideo});
    engine.Step();
    // Only the unit that has just joined reports; the refused offerwall stays silent.
    EXPECT_EQ(log.Take(), (Lines{"available"}));
    // Refused calls are counted as well: the empty key, the banner call, the other key and the
    // rewarded video call make 4. Index 1 below is therefore the banner call, after the empty one
    // at index 0.
    EXPECT_EQ(ads.CallCount("Init"), 4u);
    EXPECT_EQ(ads.calls().at(1).arguments, "key,BANNER");
}

TEST(AdNetwork, EachEngineHasItsOwnNetwork) {
    {
        // This engine ends with a video requested and a frame stepped. The next one must start
        // with nothing initialised, no video showing and an empty call record, or one test would
        // affect another.
        engine::Engine engine;
        AdNetwork::Instance().Init("key");
        AdNetwork::Instance().ShowRewardedVideo();
        engine.Step();
    }
    engine::Engine engine;
    EXPECT_FALSE(AdNetwork::Instance().IsInitialised(adnet::AdUnit::RewardedVideo));
    EXPECT_FALSE(AdNetwork::Instance().isRewardedVideoShowing());
    EXPECT_TRUE(AdNetwork::Instance().calls().empty());
}
