/*
 * Runs the ads facade in a stepped engine and checks what reaches the ad network and analytics
 * singletons, reading the network's recorded calls, the analytics event list and the engine log.
 * Each test builds its own AdsFixture, which registers the scenes before one is loaded; the facade
 * must then be awake and started before its SDK work can be checked. Delays are measured in engine
 * time, which the tests move by stepping or running the engine. A reward travels from
 * ShowRewardedAd through a video on the network to the facade's subscribers and then to its one
 * pending action, toPerform.
 */
#include "game/services/AdsManager.h"

#include <gtest/gtest.h>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/ui/Canvas.h"
#include "sdks/ads/AdNetwork.h"
#include "sdks/analytics/Analytics.h"

using namespace engine;
using adnet::AdNetwork;
using adnet::VideoOutcome;
using analytics::Analytics;

namespace {
// The game's build list, with a boot scene holding the facade; the facade is awake after one
// frame and started after two.
struct AdsFixture {
    // Built before the constructor body runs, so the scene registrations happen with an engine in
    // place. The tests count calls, events and log lines from zero, so they depend on a new
    // fixture starting without old ones.
    Engine engine;
    AdsFixture() {
        // The order fixes the build indices: Boot is 0 and MainMenu is 1, the index the first test
        // waits for.
        SceneManager::SetBuildList({"Boot", "MainMenu", "LoadingScreen", "Mission"});
        // The builder runs at each load of Boot, so loading that scene again creates another
        // AdsManager beside a surviving one. The second-facade test is built on this.
        SceneManager::RegisterBuilder(
            "Boot", [] { GameObject::Create("AdsManager")->AddComponent<AdsManager>(); });
        // Just an object with this name and no Canvas component. The overlay test registers its
        // own builder when it needs real canvases.
        SceneManager::RegisterBuilder("MainMenu", [] { GameObject::Create("MenuCanvas"); });
        SceneManager::RegisterBuilder("LoadingScreen", [] { GameObject::Create("Loading"); });
        SceneManager::RegisterBuilder("Mission", [] { GameObject::Create("Player"); });
    }
    // Returns null if no facade registered itself, which is why callers assert on the pointer
    // before using it.
    AdsManager* Boot() {
        SceneManager::LoadScene("Boot");
        engine.Step(); // the switch: the facade wakes
        engine.Step(); // Start
        return AdsManager::Instance.get();
    }
    AdNetwork& ads() { return AdNetwork::Instance(); }
    // Lists recorded network calls in the order made; an empty method name selects them all. A
    // call with arguments reads as name(arguments), for example "LoadBanner(BANNER,TOP)", and one
    // without is the bare name, as in "DestroyBanner".
    std::vector<std::string> Calls(const std::string& method) {
        std::vector<std::string> out;
        for (const auto& c : ads().calls())
            if (method.empty() || c.method == method)
                out.push_back(c.method + (c.arguments.empty() ? "" : "(" + c.arguments + ")"));
        return out;
    }
    // Plays one rewarded video to its end (or until it closes).
    void WatchVideo() {
        // The video may take some frames to appear, so this waits up to a second for it. Without
        // this wait the next condition would already hold and the helper would return before the
        // video had begun.
        engine.RunUntil([this] { return ads().isRewardedVideoShowing(); }, 1.0);
        engine.RunUntil([this] { return !ads().isRewardedVideoShowing(); }, 10.0);
        // Leaves one more frame after the close for work still due, before the caller checks its
        // counters.
        engine.Step();
    }
};
} // namespace

TEST(AdsManager, BootLoadsTheMainMenuOnceSixSecondsAfterCreationAndTheFacadeLivesOn) {
    AdsFixture f;
    SceneManager::LoadScene("Boot");
    // One step instead of Boot's two, so that the time noted below is that of the frame in which
    // the facade wakes.
    f.engine.Step();
    Ref<AdsManager> facade = AdsManager::Instance;
    ASSERT_NE(facade, nullptr);
    const double created = Time::time();

    // The limit of ten seconds ends the run if the menu never loads; the name and time checks then
    // fail instead of the test hanging.
    f.engine.RunUntil([] { return SceneManager::GetActiveScene().buildIndex == 1; }, 10.0);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "MainMenu");
    // The load happens on a whole frame, so the time can't be expected to hit 6.0 exactly.
    EXPECT_NEAR(Time::time() - created, 6.0, 0.05);
    EXPECT_EQ(AdsManager::Instance, facade) << "the facade outlives the boot scene";

    // The menu load is not repeated: a mission started later stays.
    SceneManager::LoadScene("Mission");
    // Longer than the six-second delay, so a timer that repeated would have pulled the game back
    // to the menu by now.
    f.engine.RunFor(8.0);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Mission");
    EXPECT_EQ(AdsManager::Instance, facade);
}

TEST(AdsManager, ASecondFacadeRemovesItselfAndTheFirstOneStaysInCharge) {
    AdsFixture f;
    Ref<AdsManager> first = f.Boot();
    ASSERT_NE(first, nullptr);
    // Runs past the six-second menu load first; otherwise that load would fall due while the
    // second Boot scene is being examined.
    f.engine.RunFor(6.5); // in the menu now

    SceneManager::LoadScene("Boot");
    f.engine.Step();
    // The first step switches scenes and wakes the newcomer; this one covers the frame in which
    // its Start would run.
    f.engine.Step();
    EXPECT_EQ(AdsManager::Instance, first);
    EXPECT_EQ(FindObjectsOfType<AdsManager>(true).size(), 1u);
    // A second listener would make one finished video count as two rewards.
    EXPECT_EQ(f.ads().onRewardedVideoRewarded.listenerCount(), 1u)
        << "only the first facade listens to the network";
    EXPECT_EQ(f.Calls("Init").size(), 1u) << "the newcomer never started";

    // A reward is handled once, by the first facade.
    int rewards = 0;
    first->ShowRewardedAd([&rewards] { ++rewards; });
    f.WatchVideo();
    EXPECT_EQ(rewards, 1);
}

TEST(AdsManager, StartInitialisesTheAdNetworkAndAnalyticsAndLoadsATopBannerASecondLater) {
    AdsFixture f;
    // Settings the facade must overwrite, and a look at both SDKs when the log line is written.
    Analytics::Instance().SetAnalyticsCollectionEnabled(false);
    // One second differs from the ten expected later, so the check can't pass on a value that was
    // already there.
    Analytics::Instance().SetMinimumSessionDuration(std::chrono::seconds(1));
    bool adsReadyAtLine = false;
    // Starting values that fail the checks below, so a log line that never comes can't pass as a
    // correct order.
    size_t propertiesAtLine = 99, eventsAtLine = 99;
    // Installed before Boot because the line is written during start-up. It records the state of
    // both SDKs at that moment, which their final state could not show.
    f.engine.log().onEntry = [&](const LogEntry& entry) {
        if (entry.message != "Enabling data collection.") return;
        adsReadyAtLine = AdNetwork::Instance().IsInitialised(adnet::AdUnit::RewardedVideo);
        propertiesAtLine = Analytics::Instance().userProperties().size();
        eventsAtLine = Analytics::Instance().events().size();
    };
    AdsManager* facade = f.Boot();
    ASSERT_NE(facade, nullptr);
    EXPECT_EQ(f.engine.log().Count("Enabling data collection."), 1u);
    EXPECT_TRUE(adsReadyAtLine) << "the ad network is initialised first";
    EXPECT_EQ(propertiesAtLine, 0u) << "the line comes before the analytics settings";
    EXPECT_EQ(eventsAtLine, 0u);
    ASSERT_FALSE(f.Calls("").empty());
    // rfind with position 0 matches at the start of the string alone, so this asks whether the
    // very first network call is Init with the facade's key as first argument. What follows the
    // comma is left open.
    EXPECT_EQ(f.Calls("")[0].rfind("Init(" + facade->AppKey + ",", 0), 0u) << f.Calls("")[0];

    EXPECT_EQ(f.ads().appKey(), facade->AppKey);
    EXPECT_FALSE(facade->AppKey.empty());
    EXPECT_TRUE(f.ads().IsInitialised(adnet::AdUnit::RewardedVideo));
    EXPECT_TRUE(f.engine.log().Contains("Enabling data collection."));
    Analytics& stats = Analytics::Instance();
    // Collection was switched off at the top of the test, so true here means the facade switched
    // it on.
    EXPECT_TRUE(stats.collectionEnabled());
    EXPECT_EQ(stats.userProperties().at(analytics::kUserPropertySignUpMethod), "Google");
    EXPECT_EQ(stats.minimumSessionDuration(), std::chrono::seconds(10));
    EXPECT_EQ(stats.sessionTimeoutDuration(), std::chrono::minutes(30));
    EXPECT_EQ(stats.EventNames(), std::vector<std::string>{analytics::kEventLogin})
        << "collection is enabled before the login event";

    EXPECT_TRUE(f.Calls("LoadBanner").empty());
    // Brackets the one-second delay: nothing after 0.9 seconds, one banner call after 0.9 + 0.2 =
    // 1.1.
    f.engine.RunFor(0.9);
    EXPECT_TRUE(f.Calls("LoadBanner").empty());
    f.engine.RunFor(0.2);
    EXPECT_EQ(f.Calls("LoadBanner"), std::vector<std::string>{"LoadBanner(BANNER,TOP)"});
    // The load call and the visible banner are separate moments; this gives the network time to
    // deliver it.
    f.engine.RunFor(1.0);
    EXPECT_TRUE(f.ads().banner().visible);
    EXPECT_TRUE(f.engine.log().Errors().empty());
}

TEST(AdsManager, SetEventPassesNamesUnchangedToAnalyticsInOrder) {
    AdsFixture f;
    AdsManager* facade = f.Boot();
    ASSERT_NE(facade, nullptr);
    const int objective = 3;
    facade->SetEvent("rateus_clicked");
    facade->SetEvent("objective_num_" + std::to_string(objective) + "_completed");
    facade->SetEvent("game_paused");
    facade->SetEventWithParam("results_screen", "enemies", 12);

    const auto& events = Analytics::Instance().events();
    // Five is the login event sent by the facade at start-up plus the four sent here, so the
    // test's own events begin at index 1.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].name, analytics::kEventLogin);
    EXPECT_EQ(events[1].name, "rateus_clicked");
    EXPECT_EQ(events[2].name, "objective_num_3_completed");
    EXPECT_EQ(events[3].name, "game_paused");
    // Indices 0 to 3 are the login and the three plain events. Only the last one, sent through
    // SetEventWithParam, carries a parameter.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(events[i].parameters.empty()) << events[i].name;
    EXPECT_EQ(events[4].name, "results_screen");
    ASSERT_EQ(events[4].parameters.size(), 1u);
    EXPECT_EQ(events[4].parameters[0].name, "enemies");
    EXPECT_EQ(events[4].parameters[0].value, 12);
}

TEST(AdsManager, EveryEventTheGameSendsPassesTheAnalyticsNameRules) {
    AdsFixture f;
    AdsManager* facade = f.Boot();
    ASSERT_NE(facade, nullptr);
    // The last two names bracket the numbered objective event: 0 gives a one-digit number, and
    // 2147483647, the largest 32-bit int, gives the longest form at 34 characters. A new event in
    // the game belongs in this list too.
    const std::vector<std::string> names = {"rateus_clicked",
                                            "privacy_clicked",
                                            "options_clicked",
                                            "game_exit_clicked",
                                            "tutorial_started",
                                            "mission_started",
                                            "loaded_game_played",
                                            "game_complete",
                                            "game_paused",
                                            "game_saved",
                                            "home_btn_clicked",
                                            "game_failed",
                                            "restart_game",
                                            "next_mission_clicked",
                                            "objective_num_0_completed",
                                            "objective_num_2147483647_completed"};
    for (const std::string& name : names)
        facade->SetEvent(name);
    // A name that breaks the rules is counted as dropped. The list comparison below also catches a
    // name that was changed or moved.
    EXPECT_EQ(Analytics::Instance().droppedEventCount(), 0u);
    std::vector<std::string> expected{analytics::kEventLogin};
    expected.insert(expected.end(), names.begin(), names.end());
    EXPECT_EQ(Analytics::Instance().EventNames(), expected);
}

TEST(AdsManager, ACompletedVideoRunsItsCallbackOnceAndAnAbandonedOneNever) {
    AdsFixture f;
    AdsManager* facade = f.Boot();
    ASSERT_NE(facade, nullptr);
    ASSERT_TRUE(AdsManager::HasRewardedVideo());

    int first = 0, second = 0;
    // The outcome has to be set before the show that should use it.
    f.ads().config().nextVideoOutcome = VideoOutcome::Abandon;
    facade->ShowRewardedAd([&first] { ++first; });
    f.WatchVideo();
    EXPECT_EQ(first, 0) << "an abandoned video pays nothing";

    f.ads().config().nextVideoOutcome = VideoOutcome::Complete;
    // The abandoned video left the first action pending. This call must replace it, or the
    // completed video would pay the wrong callback.
    facade->ShowRewardedAd([&second] { ++second; });
    f.WatchVideo();
    // Leaves time for a late or repeated payout, which would raise the count to 2.
    f.engine.RunFor(2.0);
    EXPECT_EQ(first, 0) << "the replaced callback never runs";
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(f.engine.log().Contains("Reward not given")) << "no subscriber is needed";
    EXPECT_TRUE(f.engine.log().Errors().empty());
}

TEST(AdsManager, SubscribersGetThePlacementBeforeThePendingAction) {
    AdsFixture f;
    AdsManager* facade = f.Boot();
    ASSERT_NE(facade, nullptr);
    // Gives the network a placement with a known name, so the subscriber's entry shows that the
    // rewarded placement was passed through.
    f.ads().config().placements = {{"Booster", "Video", 1}};

    std::vector<std::string> order;
    // Subscriber and action write to the same vector, so its contents show their order as well as
    // the fact that both ran.
    facade->onRewardedVideoCallBack.AddListener(
        [&order](const adnet::Placement& p) { order.push_back("subscriber:" + p.name); });
    facade->ShowRewardedAd([&order] { order.push_back("action"); });
    f.WatchVideo();
    EXPECT_EQ(order, (std::vector<std::string>{"subscriber:Booster", "action"}));
    EXPECT_FALSE(f.engine.log().Contains("Reward not given"));
}

TEST(AdsManager, ARewardWithoutReceiverOrWithAFailingOneLogsRewardNotGiven) {
    AdsFixture f;
    AdsManager* facade = f.Boot();
    ASSERT_NE(facade, nullptr);

    // Neither a subscriber nor a pending action.
    facade->ShowRewardedAd();
    f.WatchVideo();
    // The count grows through the test: one line for each of the three cases, hence 1, 2 and 3.
    EXPECT_EQ(f.engine.log().Count("Reward not given"), 1u);

    // An action reaching through a destroyed object.
    Ref<GameObject> gone = GameObject::Create("BoosterEntry");
    // The Ref reads as null once the object is destroyed, so the action captured below fails when
    // it runs. That failure has to end in the same log line and not escape to the network.
    Destroy(gone);
    f.engine.Step();
    facade->ShowRewardedAd([gone] { gone->SetActive(false); });
    f.WatchVideo();
    EXPECT_EQ(f.engine.log().Count("Reward not given"), 2u);

    // A subscriber that throws.
    facade->toPerform = nullptr;
    // With no pending action left over, the third line can come only from this subscriber
    // throwing.
    facade->onRewardedVideoCallBack.AddListener(
        [](const adnet::Placement&) { throw std::runtime_error("broken"); });
    facade->ShowRewardedAd();
    f.WatchVideo();
    EXPECT_EQ(f.engine.log().Count("Reward not given"), 3u);
    // An exception that escaped the facade's handler would show up here, or as the network's own
    // message checked next.
    EXPECT_TRUE(f.engine.log().Errors().empty()) << "handled by the facade, not the network";
    EXPECT_FALSE(f.engine.log().Contains("Exception in onRewardedVideoRewarded"));
}

TEST(AdsManager, ARewardActionPaysOutOnceAndAShowWithoutCallbackNeedsAReadyVideo) {
    AdsFixture f;
    AdsManager* facade = f.Boot();
    ASSERT_NE(facade, nullptr);
    int rewards = 0;
    facade->ShowRewardedAd([&rewards] { ++rewards; });
    f.WatchVideo();
    ASSERT_EQ(rewards, 1);
    // Clearing the action after it has run is what keeps the next plain show from paying it again.
    EXPECT_FALSE(facade->toPerform) << "spent once it has run";

    // A later video shown without a callback pays nobody: the old action does not run again.
    facade->ShowRewardedAd();
    f.WatchVideo();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(f.engine.log().Count("Reward not given"), 1u);

    f.ads().config().rewardedAvailable = false;
    EXPECT_FALSE(AdsManager::HasRewardedVideo());
    facade->ShowRewardedAd();
    // The two calls are those of the videos watched above. Without a callback, the facade checks
    // for a ready video before asking the network, so the count stays at 2.
    EXPECT_EQ(f.Calls("ShowRewardedVideo").size(), 2u) << "not asked without a video";

    // With a callback the show is asked for anyway; it fails and nothing is paid.
    int late = 0;
    facade->ShowRewardedAd([&late] { ++late; });
    // Passing a callback skips that check, so the network receives a third call even though no
    // video is available.
    EXPECT_EQ(f.Calls("ShowRewardedVideo").size(), 3u);
    f.engine.RunFor(5.0);
    EXPECT_EQ(late, 0);
    ASSERT_TRUE(facade->toPerform) << "an action not yet paid stays pending";

    // The plain show of a ready video pays the pending action, once.
    f.ads().config().rewardedAvailable = true;
    // No callback is given, so the video pays the action left by the failed show and late becomes
    // 1. The next show finds nothing pending and logs the second "Reward not given"; the first
    // came from the plain show earlier in the test.
    facade->ShowRewardedAd();
    f.WatchVideo();
    facade->ShowRewardedAd();
    f.WatchVideo();
    EXPECT_EQ(late, 1);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(f.engine.log().Count("Reward not given"), 2u);
}

TEST(AdsManager, HandlersAreRegisteredOncePerEnablingAndRemovedWhenDisabled) {
    AdsFixture f;
    AdsManager* facade = f.Boot();
    ASSERT_NE(facade, nullptr);
    AdNetwork& ads = f.ads();
    // Reads the listener counts afresh on each call, so the same helper serves before and after
    // the enabled flag changes.
    auto counts = [&ads] {
        return std::vector<size_t>{ads.onRewardedVideoRewarded.listenerCount(),
                                   ads.onRewardedVideoOpened.listenerCount(),
                                   ads.onRewardedVideoClosed.listenerCount(),
                                   ads.onRewardedVideoAvailabilityChanged.listenerCount(),
                                   ads.onRewardedVideoStarted.listenerCount(),
                                   ads.onRewardedVideoEnded.listenerCount(),
                                   ads.onRewardedVideoShowFailed.listenerCount(),
                                   ads.onBannerLoaded.listenerCount(),
                                   ads.onBannerLoadFailed.listenerCount(),
                                   ads.onBannerClicked.listenerCount(),
                                   ads.onBannerScreenPresented.listenerCount(),
                                   ads.onBannerScreenDismissed.listenerCount(),
                                   ads.onBannerLeftApplication.listenerCount()};
    };
    // The 13 must match the number of events listed above. In a comparison with ones, a 0 is a
    // handler not registered and a 2 is one registered twice.
    const std::vector<size_t> ones(13, 1), zeros(13, 0);
    EXPECT_EQ(counts(), ones);

    int rewards = 0;
    facade->ShowRewardedAd([&rewards] { ++rewards; });
    // Handlers must go as soon as the flag is cleared: the counts are read with no engine step
    // between. The video was already requested, so it still plays.
    facade->enabled = false;
    EXPECT_EQ(counts(), zeros);
    f.WatchVideo();
    EXPECT_EQ(rewards, 0) << "a disabled facade hears no reward";

    facade->enabled = true;
    facade->enabled = true; // already enabled: nothing more
    EXPECT_EQ(counts(), ones);
    // The first action was never paid, and this call replaces it. One reward is therefore
    // expected, not two.
    facade->ShowRewardedAd([&rewards] { ++rewards; });
    f.WatchVideo();
    EXPECT_EQ(rewards, 1);
}

TEST(AdsManager, BannerLoadsReplaceTheCurrentBannerAndShowHideAndOfferwallReachTheNetwork) {
    AdsFixture f;
    AdsManager* facade = f.Boot();
    ASSERT_NE(facade, nullptr);
    // The first banner is requested one second after start, so two seconds covers the request and
    // its loading.
    f.engine.RunFor(2.0); // the start-up banner is on screen

    facade->LoadBottomBanner();
    f.engine.RunFor(1.0);
    facade->LoadTopBanner();
    f.engine.RunFor(1.0);
    // Three loads but two destroys: the start-up banner had nothing to replace, while the bottom
    // and top loads each remove the one before.
    EXPECT_EQ(f.Calls("DestroyBanner").size(), 2u);
    std::vector<std::string> tail;
    // LoadBanner entries carry arguments and are matched by prefix; DestroyBanner has none and is
    // matched whole. Other calls would blur the order being checked.
    for (const std::string& c : f.Calls(""))
        if (c.rfind("LoadBanner", 0) == 0 || c == "DestroyBanner") tail.push_back(c);
    EXPECT_EQ(tail, (std::vector<std::string>{"LoadBanner(BANNER,TOP)", "DestroyBanner",
                                              "LoadBanner(SMART,BOTTOM)", "DestroyBanner",
                                              "LoadBanner(SMART,TOP)"}));
    EXPECT_EQ(f.ads().banner().size, adnet::BannerSize::Smart);
    EXPECT_EQ(f.ads().banner().position, adnet::BannerPosition::Top);
    EXPECT_TRUE(f.ads().banner().visible);

    facade->LoadMRectBanner();
    f.engine.RunFor(1.0);
    EXPECT_EQ(f.ads().banner().size, adnet::BannerSize::Rectangle);
    EXPECT_EQ(f.ads().banner().position, adnet::BannerPosition::Bottom);

    using Op = void (AdsManager::*)();
    // The banner is hidden before each of the four show methods, so a visible banner afterwards is
    // the work of the method under test and not of the previous pass.
    for (Op show : {&AdsManager::ShowBanner, &AdsManager::ShowTopBanner,
                    &AdsManager::ShowBottomBanner, &AdsManager::ShowMRectBanner}) {
        facade->HideBanners();
        EXPECT_FALSE(f.ads().banner().visible);
        (facade->*show)();
        EXPECT_TRUE(f.ads().banner().visible);
    }

    facade->ShowOfferWall();
    f.engine.Step();
    EXPECT_TRUE(f.ads().isOfferwallShowing());
    EXPECT_TRUE(f.engine.log().Errors().empty());
}

TEST(AdsManager, ShowAdLoaderKeepsOneOverlayUnderTheFirstCanvasOfTheScene) {
    AdsFixture f;
    AdsManager* facade = f.Boot();
    ASSERT_NE(facade, nullptr);
    // The template travels with the facade, switched off.
    GameObject* loader = GameObject::Create("AdLoader", false);
    // As a child of the facade, the template outlives scene changes along with it and can still be
    // copied in the menu.
    loader->transform().SetParent(&facade->transform(), false);
    // None of these are default values, so an overlay that lost its position, rotation or scale
    // would be noticed.
    const Vector3 position(0.f, 20.f, 0.f), scale(2.f, 2.f, 1.f);
    const Quaternion rotation = Euler(0.f, 0.f, 30.f);
    loader->transform().SetLocalPosition(position);
    loader->transform().SetLocalRotation(rotation);
    loader->transform().SetLocalScale(scale);
    facade->AdLoader = loader;

    // No canvas in the boot scene: the overlay is a root of the scene.
    EXPECT_EQ(AdsManager::GetCanvas(), nullptr);
    facade->ShowAdLoader();
    ASSERT_NE(facade->LoaderObj, nullptr);
    EXPECT_TRUE(facade->LoaderObj->activeInHierarchy());
    EXPECT_EQ(facade->LoaderObj->transform().parent(), nullptr);

    // The menu: a switched-off canvas, then two shown ones away from the origin.
    SceneManager::RegisterBuilder("MainMenu", [] {
        // Created first and switched off, so GetCanvas must pass over inactive canvases to reach
        // MenuCanvas.
        GameObject::Create("HiddenCanvas", false)->AddComponent<Canvas>();
        for (const char* name : {"MenuCanvas", "OtherCanvas"}) {
            GameObject* go = GameObject::Create(name);
            go->AddComponent<Canvas>();
            // Away from the origin, local and world placement differ. An overlay held at world (0,
            // 20, 0) would have the local position (-640, -340, 0) and fail the check for (0, 20,
            // 0).
            go->transform().SetPosition(Vector3(640.f, 360.f, 0.f));
        }
    });
    SceneManager::LoadScene("MainMenu");
    f.engine.Step();
    // The overlay belonged to the boot scene, not to the facade, so the reference must read as
    // null for the next ShowAdLoader to make a new one.
    EXPECT_EQ(facade->LoaderObj, nullptr) << "the overlay went with its scene";
    GameObject* menuCanvas = GameObject::Find("MenuCanvas");
    ASSERT_NE(menuCanvas, nullptr);
    EXPECT_EQ(AdsManager::GetCanvas(), menuCanvas);

    facade->ShowAdLoader();
    Ref<GameObject> shown = facade->LoaderObj;
    // A second call with an overlay already up must keep that same object: the pointer is
    // unchanged and the canvas still has one child.
    facade->ShowAdLoader();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(facade->LoaderObj, shown);
    EXPECT_EQ(menuCanvas->transform().childCount(), 1) << "one overlay at a time";
    EXPECT_EQ(shown->transform().parent(), &menuCanvas->transform());
    EXPECT_TRUE(shown->activeInHierarchy());
    EXPECT_TRUE(ApproxEqual(shown->transform().localPosition(), position));
    EXPECT_TRUE(ApproxEqual(shown->transform().localRotation(), rotation));
    EXPECT_TRUE(ApproxEqual(shown->transform().localScale(), scale));
    EXPECT_FALSE(loader->activeSelf()) << "the template stays as it was";
}
