#pragma once
// Records and settings of the ad network SDK: ad units, banner sizes and positions, the
// placement a rewarded video pays out for, errors, and the network's behaviour settings
// (what the "player" does with a video, whether banners fill), which tests and the autoplay bot
// change at run time.
#include <string>
#include <vector>

namespace adnet {

// Ad units an app can initialise; Init with no list initialises all of them.
enum class AdUnit { RewardedVideo, Banner, Offerwall };

// Banner sizes served by the network.
enum class BannerSize {
    Banner,    // 320 x 50
    Large,     // 320 x 90
    Rectangle, // 300 x 250, the medium rectangle
    Smart,     // full screen width, 50 high on phones and 90 on tablets
};
enum class BannerPosition { Top, Bottom };

// The reward a rewarded video pays out: the placement it was shown for and what it grants.
struct Placement {
    std::string name;
    std::string rewardName;
    int rewardAmount = 0;
};

// Why an operation failed (banner load, rewarded video or offerwall show).
struct AdError {
    int code = 0;
    std::string description;
};

// Error codes carried by AdError.
inline constexpr int kErrorNotInitialised = 501;      // the ad unit was not initialised
inline constexpr int kErrorNoAdsToShow = 509;         // nothing in stock
inline constexpr int kErrorShowInProgress = 510;      // another ad of the unit is on screen
inline constexpr int kErrorShowFailed = 520;          // the ad was in stock but could not play
inline constexpr int kErrorNoFill = 606;              // no banner to serve
inline constexpr int kErrorBannerAlreadyLoaded = 607; // destroy the current banner first

// What the player does with a rewarded video once it is shown.
enum class VideoOutcome {
    Complete,   // watches to the end: opened, started, ended, rewarded, closed
    Abandon,    // closes it early: opened, closed, never a reward
    FailToShow, // the video cannot play: show failed
};

// How the network behaves. Every time is in unscaled seconds: ads play on while the game is
// slowed down or frozen by its time scale.
struct AdNetworkConfig {
    // Rewarded videos.
    bool rewardedAvailable = true;                          // a video is in stock once initialised
    VideoOutcome nextVideoOutcome = VideoOutcome::Complete; // every video shown until changed
    float videoSeconds = 3.f;   // from start to end of a video watched to the end
    float abandonSeconds = 1.f; // from opening to closing of an abandoned video
    float reloadSeconds = 0.f;  // after a close, before the next video is in stock
    // Placements the network knows; the first is the default one.
    std::vector<Placement> placements{{"DefaultRewardedVideo", "Virtual Item", 1}};

    // Banners.
    bool bannerLoadSucceeds = true;
    float bannerLoadSeconds = 0.5f;
    float bannerScreenSeconds = 1.f; // how long the screen opened by a banner click stays

    // Offerwall.
    bool offerwallAvailable = true;
    float offerwallSeconds = 2.f; // from opening to the player closing it
};

enum class BannerStatus { None, Loading, Loaded, Failed };

// The banner as the screen would show it.
struct BannerInfo {
    BannerStatus status = BannerStatus::None;
    BannerSize size = BannerSize::Banner;
    BannerPosition position = BannerPosition::Bottom;
    std::string placementName;
    bool visible = false; // loaded and not hidden
};

// One call made to the SDK by the app, in order: method name and its arguments as text
// ("LoadBanner", "SMART,TOP").
struct AdCall {
    std::string method;
    std::string arguments;
};

const char* ToString(BannerSize size);         // "BANNER", "LARGE", "RECTANGLE", "SMART"
const char* ToString(BannerPosition position); // "TOP", "BOTTOM"

} // namespace adnet
