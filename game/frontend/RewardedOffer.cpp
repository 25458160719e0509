/*
 * Gates a rewarded video, testing that the ads facade exists before asking it for a video, and
 * falls back to the log where no menu can show the popup.
 */
#include "game/frontend/RewardedOffer.h"

#include <string>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/frontend/MainMenuController.h"
#include "game/services/AdsManager.h"

bool RewardedOffer::CanShow() {
    return AdsManager::Instance && AdsManager::HasRewardedVideo();
}

void RewardedOffer::ReportUnavailable(std::string_view offer) {
    if (auto* menu = engine::FindObjectOfType<MainMenuController>()) {
        menu->ShowOneButtonPopUp("Sorry", "AD not available right now.", "Ok");
        return;
    }
    engine::Debug::Log(std::string(offer) + ": AD not available right now.");
}
