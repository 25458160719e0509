#include "sdks/ads/AdNetwork.h"

#include <algorithm>
#include <utility>
#include "engine/core/Log.h"

namespace adnet {

namespace {
constexpr double kEpsilon = 1e-9;

const char* UnitName(AdUnit unit) {
    switch (unit) {
    case AdUnit::RewardedVideo:
        return "REWARDED_VIDEO";
    case AdUnit::Banner:
        return "BANNER";
    case AdUnit::Offerwall:
        return "OFFERWALL";
    }
    return "?";
}
} // namespace

const char* ToString(BannerSize size) {
    switch (size) {
    case BannerSize::Banner:
        return "BANNER";
    case BannerSize::Large:
        return "LARGE";
    case BannerSize::Rectangle:
        return "RECTANGLE";
    case BannerSize::Smart:
        return "SMART";
    }
    return "?";
}

const char* ToString(BannerPosition position) {
    return position == BannerPosition::Top ? "TOP" : "BOTTOM";
}

AdNetwork& AdNetwork::Instance() {
    return engine::Engine::Current().GetService<AdNetwork>();
}

AdNetwork::AdNetwork(engine::Engine& engine) : engine_(engine) {}

// Listeners run under the engine's fault isolation: a throw is logged with the event's name.
template <class E, class... A> void AdNetwork::Fire(E& event, const char* name, const A&... args) {
    engine_.Guarded(nullptr, name, [&] { event.Invoke(args...); });
}

// ---- Start-up -------------------------------------------------------------------------------

void AdNetwork::Init(std::string_view appKey) {
    Init(appKey, {AdUnit::RewardedVideo, AdUnit::Banner, AdUnit::Offerwall});
}

void AdNetwork::Init(std::string_view appKey, const std::vector<AdUnit>& adUnits) {
    std::string arguments(appKey);
    for (AdUnit unit : adUnits)
        arguments += std::string(",") + UnitName(unit);
    Record("Init", arguments);
    if (appKey.empty()) {
        engine::Debug::LogError("adnet: Init failed: the app key is empty");
        return;
    }
    if (initialised_ && appKey != appKey_) {
        engine::Debug::LogWarning("adnet: Init with another app key ignored");
        return;
    }
    // Units may be initialised one call at a time, as long as the key stays the same.
    appKey_ = std::string(appKey);
    initialised_ = true;
    for (AdUnit unit : adUnits)
        units_[int(unit)] = true;
}

bool AdNetwork::IsInitialised(AdUnit unit) const {
    return initialised_ && units_[int(unit)];
}

// ---- Rewarded videos ------------------------------------------------------------------------

bool AdNetwork::IsRewardedVideoAvailable() {
    Record("IsRewardedVideoAvailable");
    return RewardedInStock();
}

void AdNetwork::ShowRewardedVideo() {
    ShowRewardedVideo({});
}

void AdNetwork::ShowRewardedVideo(std::string_view placementName) {
    Record("ShowRewardedVideo", std::string(placementName));
    auto fail = [this](int code, const char* description) {
        After(0, [this, error = AdError{code, description}] {
            Fire(onRewardedVideoShowFailed, "onRewardedVideoShowFailed", error);
        });
    };
    if (!IsInitialised(AdUnit::RewardedVideo))
        return fail(kErrorNotInitialised, "Rewarded video is not initialised");
    if (videoShowing_) return fail(kErrorShowInProgress, "A rewarded video is already showing");
    if (!RewardedInStock()) return fail(kErrorNoAdsToShow, "No ads to show");
    if (config_.nextVideoOutcome == VideoOutcome::FailToShow)
        return fail(kErrorShowFailed, "The video could not be played");

    // The outcome is fixed now: changing the settings during playback does not change it.
    const bool complete = config_.nextVideoOutcome == VideoOutcome::Complete;
    const Placement placement = FindPlacement(placementName);
    videoShowing_ = true;
    After(0, [this, complete, placement] {
        Fire(onRewardedVideoOpened, "onRewardedVideoOpened");
        ReportAvailability();
        if (!complete) {
            After(config_.abandonSeconds, [this] { CloseVideo(); });
            return;
        }
        Fire(onRewardedVideoStarted, "onRewardedVideoStarted");
        After(config_.videoSeconds, [this, placement] {
            Fire(onRewardedVideoEnded, "onRewardedVideoEnded");
            Fire(onRewardedVideoRewarded, "onRewardedVideoRewarded", placement);
            CloseVideo();
        });
    });
}

void AdNetwork::CloseVideo() {
    videoShowing_ = false;
    reloadedAt_ = engine_.time().unscaledTime + std::max(0.f, config_.reloadSeconds);
    Fire(onRewardedVideoClosed, "onRewardedVideoClosed");
}

bool AdNetwork::RewardedInStock() const {
    return IsInitialised(AdUnit::RewardedVideo) && config_.rewardedAvailable && !videoShowing_ &&
           engine_.time().unscaledTime + kEpsilon >= reloadedAt_;
}

const Placement& AdNetwork::FindPlacement(std::string_view name) const {
    static const Placement kFallback{"DefaultRewardedVideo", "Virtual Item", 1};
    for (const Placement& p : config_.placements)
        if (p.name == name) return p;
    const Placement& fallback = config_.placements.empty() ? kFallback : config_.placements.front();
    if (!name.empty())
        engine::Debug::LogWarning("adnet: unknown placement '" + std::string(name) +
                                  "', showing '" + fallback.name + "'");
    return fallback;
}

// ---- Banners --------------------------------------------------------------------------------

void AdNetwork::LoadBanner(BannerSize size, BannerPosition position,
                           std::string_view placementName) {
    std::string arguments = std::string(ToString(size)) + "," + ToString(position);
    if (!placementName.empty()) arguments.append(",").append(placementName);
    Record("LoadBanner", arguments);
    auto fail = [this](int code, const char* description) {
        After(0, [this, error = AdError{code, description}] {
            Fire(onBannerLoadFailed, "onBannerLoadFailed", error);
        });
    };
    if (!IsInitialised(AdUnit::Banner))
        return fail(kErrorNotInitialised, "Banner is not initialised");
    if (banner_.status == BannerStatus::Loading || banner_.status == BannerStatus::Loaded)
        return fail(kErrorBannerAlreadyLoaded, "A banner is already loaded; destroy it first");

    banner_ = BannerInfo{BannerStatus::Loading, size, position, std::string(placementName), false};
    const uint64_t generation = ++bannerGeneration_;
    After(config_.bannerLoadSeconds, [this, generation] {
        if (generation != bannerGeneration_) return; // destroyed while loading
        if (config_.bannerLoadSucceeds) {
            banner_.status = BannerStatus::Loaded;
            banner_.visible = !bannerHidden_;
            Fire(onBannerLoaded, "onBannerLoaded");
        } else {
            banner_.status = BannerStatus::Failed;
            Fire(onBannerLoadFailed, "onBannerLoadFailed", AdError{kErrorNoFill, "No fill"});
        }
    });
}

void AdNetwork::DestroyBanner() {
    Record("DestroyBanner");
    ++bannerGeneration_;
    banner_ = BannerInfo{};
    bannerHidden_ = false;
}

void AdNetwork::DisplayBanner() {
    Record("DisplayBanner");
    bannerHidden_ = false;
    banner_.visible = banner_.status == BannerStatus::Loaded;
}

void AdNetwork::HideBanner() {
    Record("HideBanner");
    bannerHidden_ = true;
    banner_.visible = false;
}

bool AdNetwork::ClickBanner(bool leavesApplication) {
    if (!banner_.visible) return false;
    const uint64_t generation = bannerGeneration_;
    After(0, [this, generation, leavesApplication] {
        if (generation != bannerGeneration_) return;
        Fire(onBannerClicked, "onBannerClicked");
        if (leavesApplication) {
            Fire(onBannerLeftApplication, "onBannerLeftApplication");
            return;
        }
        Fire(onBannerScreenPresented, "onBannerScreenPresented");
        // The screen belongs to the player's tap, not to the banner: it is dismissed even if
        // the banner goes meanwhile.
        After(config_.bannerScreenSeconds,
              [this] { Fire(onBannerScreenDismissed, "onBannerScreenDismissed"); });
    });
    return true;
}

// ---- Offerwall ------------------------------------------------------------------------------

bool AdNetwork::IsOfferwallAvailable() {
    Record("IsOfferwallAvailable");
    return OfferwallInStock();
}

void AdNetwork::ShowOfferwall() {
    ShowOfferwall({});
}

void AdNetwork::ShowOfferwall(std::string_view placementName) {
    Record("ShowOfferwall", std::string(placementName));
    auto fail = [this](int code, const char* description) {
        After(0, [this, error = AdError{code, description}] {
            Fire(onOfferwallShowFailed, "onOfferwallShowFailed", error);
        });
    };
    if (!IsInitialised(AdUnit::Offerwall))
        return fail(kErrorNotInitialised, "Offerwall is not initialised");
    if (offerwallShowing_) return fail(kErrorShowInProgress, "The offerwall is already showing");
    if (!OfferwallInStock()) return fail(kErrorNoAdsToShow, "No offers to show");
    offerwallShowing_ = true;
    After(0, [this] {
        Fire(onOfferwallOpened, "onOfferwallOpened");
        After(config_.offerwallSeconds, [this] {
            offerwallShowing_ = false;
            Fire(onOfferwallClosed, "onOfferwallClosed");
        });
    });
}

bool AdNetwork::OfferwallInStock() const {
    return IsInitialised(AdUnit::Offerwall) && config_.offerwallAvailable;
}

// ---- Delivery -------------------------------------------------------------------------------

void AdNetwork::BeginFrame() {
    const double now = engine_.time().unscaledTime;
    size_t due = 0;
    while (due < pending_.size() && pending_[due].due <= now + kEpsilon)
        ++due;
    if (due > 0) {
        // Actions scheduled by these ones (or by listeners) wait for a later frame.
        std::vector<std::function<void()>> ready;
        ready.reserve(due);
        for (size_t i = 0; i < due; ++i)
            ready.push_back(std::move(pending_[i].action));
        pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(due));
        for (auto& action : ready)
            action();
    }
    ReportAvailability();
}

void AdNetwork::After(double seconds, std::function<void()> action) {
    const double due = engine_.time().unscaledTime + std::max(0.0, seconds);
    // After every entry due at the same time, so equal times keep the order of scheduling.
    auto at = std::upper_bound(pending_.begin(), pending_.end(), due,
                               [](double d, const Pending& p) { return d < p.due; });
    pending_.insert(at, Pending{due, std::move(action)});
}

void AdNetwork::ReportAvailability() {
    if (const bool now = RewardedInStock(); now != reportedAvailable_) {
        reportedAvailable_ = now;
        Fire(onRewardedVideoAvailabilityChanged, "onRewardedVideoAvailabilityChanged", now);
    }
    if (const bool now = OfferwallInStock(); now != reportedOfferwall_) {
        reportedOfferwall_ = now;
        Fire(onOfferwallAvailable, "onOfferwallAvailable", now);
    }
}

// ---- Record ---------------------------------------------------------------------------------

void AdNetwork::Record(std::string method, std::string arguments) {
    calls_.push_back(AdCall{std::move(method), std::move(arguments)});
}

size_t AdNetwork::CallCount(std::string_view method) const {
    return size_t(std::count_if(calls_.begin(), calls_.end(),
                                [&](const AdCall& c) { return c.method == method; }));
}

} // namespace adnet
