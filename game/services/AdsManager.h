#pragma once
// AdsManager: the game's one entry point to the ad network and to analytics. It lives in the
// boot scene, starts both SDKs, shows rewarded videos and hands their rewards to the caller,
// offers the banner and offerwall operations, forwards named analytics events, and loads the
// main menu (scene index 1) six seconds after it is created.
//
//   if (AdsManager::Instance) AdsManager::Instance->SetEvent("game_paused");
//   if (AdsManager::HasRewardedVideo())
//       AdsManager::Instance->ShowRewardedAd([self = engine::Ref<Shop>(this)] {
//           if (self) self->GrantReward();
//       });
//
// The first facade created becomes `Instance` and is kept across scene loads; a facade created
// while another lives (the boot scene loaded again) destroys its own object.
//
// A reward callback runs at most once: when the next rewarded video pays out, on the main thread
// at the start of a later frame; it is then cleared. A video closed early never pays out, and
// its callback stays pending until it runs or the next ShowRewardedAd(callBack) replaces it, so
// capture Refs, not raw pointers.
//
// Sections: the instance · scene settings · analytics · rewarded videos · banners and
// offerwall · loading overlay · scenes.
#include <functional>
#include <string>
#include <string_view>
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "sdks/ads/AdTypes.h"

class AdsManager : public engine::Behaviour {
public:
    // Subscribers of onRewardedVideoCallBack receive the placement a video paid out for.
    using OnRewardedVideoCallBack = std::function<void(const adnet::Placement&)>;

    // ---- The instance ----
    // The facade of this run; null until the first one was created (and once it is gone).
    static engine::Ref<AdsManager> Instance;

    // ---- Scene settings and run-time state ----
    std::string AppKey = "fieldops-android-5f3c2a"; // the ad network account's key for this app
    engine::Ref<engine::GameObject> AdLoader;       // template of the ad-loading overlay
    engine::Ref<engine::GameObject> LoaderObj;      // the overlay clone shown, if any
    // Receives the placement whenever a rewarded video pays out (before `toPerform`).
    engine::Event<const adnet::Placement&> onRewardedVideoCallBack;
    // The pending reward action: the callback of the latest ShowRewardedAd(callBack), until it
    // has run.
    std::function<void()> toPerform;

    // ---- Analytics ----
    // Logs an event named `EventName` with no parameters, unchanged.
    void SetEvent(std::string_view EventName);
    // Logs an event named `ScreenName` with one integer parameter `EventName` = `value`.
    void SetEventWithParam(std::string_view ScreenName, std::string_view EventName, int value);

    // ---- Rewarded videos ----
    // Whether the ad network has a rewarded video ready (needs no facade).
    static bool HasRewardedVideo();
    // Shows a rewarded video if one is ready; the pending reward action stays as it is.
    void ShowRewardedAd();
    // Makes `callBack` the pending reward action and asks for a rewarded video without checking
    // that one is ready (check HasRewardedVideo first to tell the player).
    void ShowRewardedAd(std::function<void()> callBack);

    // ---- Banners and offerwall (for scene controls) ----
    // The Load operations destroy the current banner first, then load a new one.
    void LoadTopBanner();    // smart banner at the top
    void LoadBottomBanner(); // smart banner at the bottom
    void LoadMRectBanner();  // medium rectangle at the bottom
    // Display the loaded banner.
    void ShowTopBanner();
    void ShowBottomBanner();
    void ShowMRectBanner();
    void ShowBanner();
    void HideBanners();
    void ShowOfferWall();

    // ---- Loading overlay ----
    // Clones AdLoader into LoaderObj (at most one overlay at a time) under the current scene's
    // first canvas, if it has one, keeping the clone's local placement. The overlay goes with
    // the scene that holds it.
    void ShowAdLoader();
    // The object of the first active canvas of the current scene, or null.
    static engine::GameObject* GetCanvas();

    // ---- Scenes ----
    // Loads the main menu (scene index 1); scheduled 6 s after creation.
    void LoadMenu();

    void Reflect(engine::Visitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    engine::Routine LoadFirstBanner();
    void InitAnalytics();

    // Ad network events. The reward goes to the subscribers and the pending action; the rest
    // are received and ignored.
    void RewardedVideoRewarded(const adnet::Placement& placement);
    void IgnoreEvent();
    void IgnoreAvailability(bool available);
    void IgnoreError(const adnet::AdError& error);
};
