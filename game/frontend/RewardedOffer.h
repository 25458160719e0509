#pragma once
// RewardedOffer: the check every offer paid with a rewarded video makes before asking for one,
// and what the player is told when no video can be shown.
//
//   if (!RewardedOffer::CanShow()) return RewardedOffer::ReportUnavailable("Double health");
//   AdsManager::Instance->ShowRewardedAd(grant);
#include <string_view>

struct RewardedOffer {
    // The ads facade exists and the ad network has a rewarded video ready.
    static bool CanShow();
    // In a scene with the main menu: its one-button popup "Sorry" / "AD not available right
    // now." / "Ok". Elsewhere one log line, `offer` followed by ": AD not available right now."
    static void ReportUnavailable(std::string_view offer);
};
