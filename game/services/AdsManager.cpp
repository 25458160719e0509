/*
 * Connects one long-lived scene object to the ad network and to analytics. Awake settles which
 * object is `Instance` and schedules the menu load; Start then initialises the ad network, queues
 * a first banner and sets up analytics. Between OnEnable and OnDisable the object listens to the
 * network's events, of which only the rewarded one has an effect. A reward travels from
 * ShowRewardedAd through the network to RewardedVideoRewarded, which serves the event's
 * subscribers first and the single action stored in `toPerform` second. Banner calls share the one
 * banner that the network holds.
 */
#include "game/services/AdsManager.h"

#include <chrono>
#include <utility>
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Visitor.h"
#include "engine/ui/Canvas.h"
#include "sdks/ads/AdNetwork.h"
#include "sdks/analytics/Analytics.h"

using adnet::AdNetwork;
using adnet::BannerPosition;
using adnet::BannerSize;

// Assigned only in Awake and never reset here; it reads as null after the facade is destroyed
// because a Ref tests false once its object is gone.
engine::Ref<AdsManager> AdsManager::Instance;

// `toPerform` is not visited: it is a callback handed over at run time, not a scene setting.
void AdsManager::Reflect(engine::Visitor& v) {
    v.Field("AppKey", AppKey);
    v.Field("AdLoader", AdLoader);
    v.Field("LoaderObj", LoaderObj);
    v.Field("onRewardedVideoCallBack", onRewardedVideoCallBack);
}

// ---- Lifecycle ----

void AdsManager::Awake() {
    Invoke(&AdsManager::LoadMenu, 6.0f);
    // A null Instance, at first start or after an earlier facade has gone, lets this object take
    // the role.
    if (Instance && Instance.get() != this) {
        // The boot scene came round again: the first facade stays. Its own menu load goes with
        // this object.
        engine::Destroy(&gameObject());
        // Leaving here keeps the doomed duplicate from overwriting Instance and from being marked
        // to survive scene loads.
        return;
    }
    Instance = this;
    // Every later scene reaches the facade, so it outlives the boot scene.
    engine::DontDestroyOnLoad(&gameObject());
}

// Each binding needs its twin in OnDisable with the same event and handler; add or remove them in
// pairs.
void AdsManager::OnEnable() {
    AdNetwork& ads = AdNetwork::Instance();
    ads.onBannerLoaded.AddListener(this, &AdsManager::IgnoreEvent);
    ads.onBannerLoadFailed.AddListener(this, &AdsManager::IgnoreError);
    ads.onBannerClicked.AddListener(this, &AdsManager::IgnoreEvent);
    ads.onBannerScreenPresented.AddListener(this, &AdsManager::IgnoreEvent);
    ads.onBannerScreenDismissed.AddListener(this, &AdsManager::IgnoreEvent);
    ads.onBannerLeftApplication.AddListener(this, &AdsManager::IgnoreEvent);
    ads.onRewardedVideoOpened.AddListener(this, &AdsManager::IgnoreEvent);
    ads.onRewardedVideoClosed.AddListener(this, &AdsManager::IgnoreEvent);
    ads.onRewardedVideoAvailabilityChanged.AddListener(this, &AdsManager::IgnoreAvailability);
    ads.onRewardedVideoStarted.AddListener(this, &AdsManager::IgnoreEvent);
    ads.onRewardedVideoEnded.AddListener(this, &AdsManager::IgnoreEvent);
    ads.onRewardedVideoShowFailed.AddListener(this, &AdsManager::IgnoreError);
    ads.onRewardedVideoRewarded.AddListener(this, &AdsManager::RewardedVideoRewarded);
}

// Mirrors OnEnable, so the ad network singleton keeps no binding to a disabled facade and enabling
// it again does not register a handler twice.
void AdsManager::OnDisable() {
    AdNetwork& ads = AdNetwork::Instance();
    ads.onBannerLoaded.RemoveListener(this, &AdsManager::IgnoreEvent);
    ads.onBannerLoadFailed.RemoveListener(this, &AdsManager::IgnoreError);
    ads.onBannerClicked.RemoveListener(this, &AdsManager::IgnoreEvent);
    ads.onBannerScreenPresented.RemoveListener(this, &AdsManager::IgnoreEvent);
    ads.onBannerScreenDismissed.RemoveListener(this, &AdsManager::IgnoreEvent);
    ads.onBannerLeftApplication.RemoveListener(this, &AdsManager::IgnoreEvent);
    ads.onRewardedVideoOpened.RemoveListener(this, &AdsManager::IgnoreEvent);
    ads.onRewardedVideoClosed.RemoveListener(this, &AdsManager::IgnoreEvent);
    ads.onRewardedVideoAvailabilityChanged.RemoveListener(this, &AdsManager::IgnoreAvailability);
    ads.onRewardedVideoStarted.RemoveListener(this, &AdsManager::IgnoreEvent);
    ads.onRewardedVideoEnded.RemoveListener(this, &AdsManager::IgnoreEvent);
    ads.onRewardedVideoShowFailed.RemoveListener(this, &AdsManager::IgnoreError);
    ads.onRewardedVideoRewarded.RemoveListener(this, &AdsManager::RewardedVideoRewarded);
}

void AdsManager::Start() {
    AdNetwork::Instance().Init(AppKey);
    // Init comes first because the coroutine uses the network one second later, well before the
    // menu load that Awake set at six seconds.
    StartCoroutine(LoadFirstBanner());
    InitAnalytics();
}

engine::Routine AdsManager::LoadFirstBanner() {
    co_await engine::WaitForSeconds{1.0f};
    AdNetwork::Instance().LoadBanner(BannerSize::Banner, BannerPosition::Top);
}

void AdsManager::InitAnalytics() {
    engine::Debug::Log("Enabling data collection.");
    auto& stats = analytics::Analytics::Instance();
    stats.SetAnalyticsCollectionEnabled(true);
    stats.SetUserProperty(analytics::kUserPropertySignUpMethod, "Google");
    stats.SetMinimumSessionDuration(std::chrono::seconds(10));
    stats.SetSessionTimeoutDuration(std::chrono::minutes(30));
    // Logged last, after collection is on and the user property and session limits are set.
    stats.LogEvent(analytics::kEventLogin);
}

// ---- Analytics ----

void AdsManager::SetEvent(std::string_view EventName) {
    analytics::Analytics::Instance().LogEvent(EventName);
}

// For example, ("shop", "coins", 5) logs the event "shop" with the parameter "coins" = 5.
void AdsManager::SetEventWithParam(std::string_view ScreenName, std::string_view EventName,
                                   int value) {
    analytics::Analytics::Instance().LogEvent(ScreenName, EventName, value);
}

// ---- Rewarded videos ----

bool AdsManager::HasRewardedVideo() {
    return AdNetwork::Instance().IsRewardedVideoAvailable();
}

void AdsManager::ShowRewardedAd() {
    AdNetwork& ads = AdNetwork::Instance();
    // With no video ready the call does nothing. A video shown this way still pays out an action
    // left pending by an earlier request.
    if (ads.IsRewardedVideoAvailable()) ads.ShowRewardedVideo();
}

void AdsManager::ShowRewardedAd(std::function<void()> callBack) {
    // Stored before the video is requested, so the action is in place when the reward arrives. An
    // empty `callBack` clears the pending action, leaving only the event's subscribers to be
    // served.
    toPerform = std::move(callBack);
    AdNetwork::Instance().ShowRewardedVideo();
}

// `given` records whether anyone took the reward; with neither a subscriber nor a pending action,
// only the log line remains.
void AdsManager::RewardedVideoRewarded(const adnet::Placement& placement) {
    try {
        bool given = false;
        if (onRewardedVideoCallBack.listenerCount() > 0) {
            onRewardedVideoCallBack.Invoke(placement);
            given = true;
        }
        if (toPerform) {
            // Each requested reward pays out once: a later video (one shown without a
            // callback, say) must not run this action again.
            std::function<void()> action = std::move(toPerform);
            // A moved-from std::function has an unspecified value, so it is emptied explicitly.
            // Doing this before the call also lets the action request another video with a new
            // callback, which clearing afterwards would wipe out.
            toPerform = nullptr;
            action();
            given = true;
        }
        if (!given) engine::Debug::Log("Reward not given");
    } catch (...) {
        engine::Debug::Log("Reward not given");
    }
}

// Three empty handlers, one for each parameter list among the ignored events.
void AdsManager::IgnoreEvent() {}
void AdsManager::IgnoreAvailability(bool) {}
void AdsManager::IgnoreError(const adnet::AdError&) {}

// ---- Banners and offerwall ----

void AdsManager::LoadTopBanner() {
    AdNetwork& ads = AdNetwork::Instance();
    // Removes the banner loaded before, such as the one from LoadFirstBanner, so the new size and
    // position replace it.
    ads.DestroyBanner();
    ads.LoadBanner(BannerSize::Smart, BannerPosition::Top);
}

void AdsManager::LoadBottomBanner() {
    AdNetwork& ads = AdNetwork::Instance();
    ads.DestroyBanner();
    ads.LoadBanner(BannerSize::Smart, BannerPosition::Bottom);
}

void AdsManager::LoadMRectBanner() {
    AdNetwork& ads = AdNetwork::Instance();
    ads.DestroyBanner();
    ads.LoadBanner(BannerSize::Rectangle, BannerPosition::Bottom);
}

// The four Show methods make the same call: size and position come from the latest load, not from
// the Show method chosen. After LoadBottomBanner, this one displays the bottom banner.
void AdsManager::ShowTopBanner() {
    AdNetwork::Instance().DisplayBanner();
}
void AdsManager::ShowBottomBanner() {
    AdNetwork::Instance().DisplayBanner();
}
void AdsManager::ShowMRectBanner() {
    AdNetwork::Instance().DisplayBanner();
}
void AdsManager::ShowBanner() {
    AdNetwork::Instance().DisplayBanner();
}
void AdsManager::HideBanners() {
    AdNetwork::Instance().HideBanner();
}
void AdsManager::ShowOfferWall() {
    AdNetwork::Instance().ShowOfferwall();
}

// ---- Loading overlay ----

void AdsManager::ShowAdLoader() {
    // The Ref tests false again once the clone is destroyed, for instance along with its scene, so
    // a later call can build a new overlay.
    if (LoaderObj) return; // one overlay at a time
    engine::GameObject* canvas = GetCanvas();
    engine::GameObject* overlay =
        canvas ? engine::Instantiate(AdLoader.get(), &canvas->transform(), false)
               : engine::Instantiate(AdLoader.get());
    LoaderObj = overlay;
    overlay->SetActive(true); // the template may be kept switched off
}

engine::GameObject* AdsManager::GetCanvas() {
    engine::GameObject* found = nullptr;
    // The visit has no early exit; the `!found` test keeps the first match and skips the component
    // lookup for the remaining objects.
    engine::Engine::Current().activeScene().ForEachObject([&](engine::GameObject& go) {
        if (!found && go.activeInHierarchy() && go.GetComponent<engine::Canvas>()) found = &go;
    });
    return found;
}

// ---- Scenes ----

void AdsManager::LoadMenu() {
    engine::SceneManager::LoadScene(1);
}
