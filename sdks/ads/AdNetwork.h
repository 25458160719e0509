#pragma once
// AdNetwork: the ad network SDK, offline. It serves rewarded videos, one banner and an
// offerwall from local settings (AdNetworkConfig) and never touches the network.
//
//   auto& ads = adnet::AdNetwork::Instance();
//   ads.onRewardedVideoRewarded.AddListener(this, &Shop::GrantReward);
//   ads.Init("app-key");
//   if (ads.IsRewardedVideoAvailable()) ads.ShowRewardedVideo();
//
// Everything the network reports arrives as an event, never inside the call that caused it:
// events fire from the frame loop at the start of a later frame (BeginFrame), timed in unscaled
// seconds, so videos play on at any time scale. Listeners run on the main thread; a listener
// that throws is logged ("Exception in onRewardedVideoRewarded: ...") and ends that one
// delivery (later listeners of the same event miss it); the network and the frame go on.
//
// One network per engine: Instance() is the current engine's, created on first use, gone with
// the engine.
//
// Sections: start-up · rewarded videos · banners · offerwall · events · behaviour settings and
// record (tests, autoplay).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "sdks/ads/AdTypes.h"

namespace adnet {

class AdNetwork : public engine::EngineService {
public:
    static AdNetwork& Instance(); // the current engine's network
    explicit AdNetwork(engine::Engine& engine);

    // ---- Start-up ----
    // Call once, when the app starts. Until then nothing is in stock and every show fails. An
    // empty key fails (logged); a second call is ignored.
    void Init(std::string_view appKey);
    void Init(std::string_view appKey, const std::vector<AdUnit>& adUnits);
    bool IsInitialised(AdUnit unit) const;

    // ---- Rewarded videos ----
    // Check availability before offering a video to the player. A show plays the video over
    // the next frames; only a video watched to the end fires onRewardedVideoRewarded, once. A
    // show that cannot play (not initialised, nothing in stock, a video already on screen)
    // fires onRewardedVideoShowFailed. An unknown placement name plays the default placement.
    bool IsRewardedVideoAvailable();
    void ShowRewardedVideo();
    void ShowRewardedVideo(std::string_view placementName);
    bool isRewardedVideoShowing() const { return videoShowing_; }

    // ---- Banners ----
    // One banner at a time: load it (it appears when loaded unless hidden), hide and display
    // it, destroy it before loading another. Loading while a banner exists fails with
    // kErrorBannerAlreadyLoaded. Destroying a banner cancels its pending events.
    void LoadBanner(BannerSize size, BannerPosition position, std::string_view placementName = {});
    void DestroyBanner();
    void DisplayBanner();
    void HideBanner();
    const BannerInfo& banner() const { return banner_; }

    // ---- Offerwall ----
    bool IsOfferwallAvailable();
    void ShowOfferwall();
    void ShowOfferwall(std::string_view placementName);
    bool isOfferwallShowing() const { return offerwallShowing_; }

    // ---- Events ----
    // Rewarded video, watched to the end: opened, availability changed (false), started, ended,
    // rewarded, closed, then availability changed (true) once the next video is in stock.
    // Abandoned: opened, availability changed (false), closed. Not shown: show failed.
    engine::Event<bool> onRewardedVideoAvailabilityChanged;
    engine::Event<> onRewardedVideoOpened;
    engine::Event<> onRewardedVideoStarted;
    engine::Event<> onRewardedVideoEnded;
    engine::Event<const Placement&> onRewardedVideoRewarded;
    engine::Event<> onRewardedVideoClosed;
    engine::Event<const AdError&> onRewardedVideoShowFailed;

    // Banner: loaded or load failed; a click gives clicked then screen presented and, later,
    // screen dismissed, or clicked then left application.
    engine::Event<> onBannerLoaded;
    engine::Event<const AdError&> onBannerLoadFailed;
    engine::Event<> onBannerClicked;
    engine::Event<> onBannerScreenPresented;
    engine::Event<> onBannerScreenDismissed;
    engine::Event<> onBannerLeftApplication;

    // Offerwall: availability changed, opened, closed, show failed.
    engine::Event<bool> onOfferwallAvailable;
    engine::Event<> onOfferwallOpened;
    engine::Event<> onOfferwallClosed;
    engine::Event<const AdError&> onOfferwallShowFailed;

    // ---- Behaviour settings and record (tests, autoplay) ----
    // The settings are read when something happens (a show decides its outcome when called),
    // so they may be changed at any time.
    AdNetworkConfig& config() { return config_; }
    const std::string& appKey() const { return appKey_; }
    // Every call made by the app, queries included, in order.
    const std::vector<AdCall>& calls() const { return calls_; }
    size_t CallCount(std::string_view method) const;
    // The player taps the visible banner: an in-app screen, or a link that leaves the app.
    // False when no banner is visible.
    bool ClickBanner(bool leavesApplication = false);

    void BeginFrame() override;

private:
    struct Pending {
        double due; // unscaled time
        std::function<void()> action;
    };
    void Record(std::string method, std::string arguments = {});
    void After(double seconds, std::function<void()> action);
    template <class E, class... A> void Fire(E& event, const char* name, const A&... args);
    bool RewardedInStock() const;
    bool OfferwallInStock() const;
    void ReportAvailability();
    const Placement& FindPlacement(std::string_view name) const;
    void CloseVideo();

    engine::Engine& engine_;
    AdNetworkConfig config_;
    std::string appKey_;
    bool initialised_ = false;
    bool units_[3] = {false, false, false};
    std::vector<AdCall> calls_;

    std::vector<Pending> pending_; // sorted by due time, then by order of scheduling

    bool videoShowing_ = false;
    double reloadedAt_ = 0; // unscaled time the next video is in stock from
    bool reportedAvailable_ = false;
    bool reportedOfferwall_ = false;

    BannerInfo banner_;
    bool bannerHidden_ = false;
    uint64_t bannerGeneration_ = 0; // a destroy makes the banner's pending events stale

    bool offerwallShowing_ = false;
};

} // namespace adnet
