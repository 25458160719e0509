#include "game/frontend/BoosterElement.h"

#include <algorithm>
#include <climits>
#include <string>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Visitor.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "kits/menu/ConfigStore.h"
#include "kits/menu/SoundPlayer.h"
#include "game/frontend/MainMenuController.h"
#include "game/frontend/RewardedOffer.h"
#include "game/services/AdsManager.h"

using engine::PlayerPrefs;

namespace {

// A booster amount as the pack shows it: "+25".
std::string Bonus(int amount) {
    std::string text = "+";
    text += std::to_string(amount);
    return text;
}

} // namespace

void BoosterElement::Reflect(engine::Visitor& v) {
    v.Field("healthAmount", healthAmount);
    v.Field("riffleAmmo", riffleAmmo);
    v.Field("pistolAmmo", pistolAmmo);
    v.Field("videoText", videoText);
    v.Field("gunImage", gunImage);
    v.Field("endingLine", endingLine);
    v.Field("watchad_btn", watchad_btn);
    v.Field("sku", sku);
    v.Field("totalVideo", totalVideo);
    v.Field("remainingVideo", remainingVideo);
    v.Field("booster", booster);
}

void BoosterElement::setInformation(bool _image, const Booster& _booster) {
    booster = _booster;
    sku = _booster.sku;
    totalVideo = _booster.videoToWatch;
    remainingVideo = _booster.videoToWatch - _booster.videoWatched;
    // A pack is complete once nothing is left to watch, also when it was watched beyond its
    // requirement (the requirement of a pack may have been lowered since).
    if (remainingVideo <= 0) Activate();
    healthAmount->text = Bonus(_booster.HealthAmount);
    riffleAmmo->text = Bonus(_booster.RiffleAmmo);
    pistolAmmo->text = Bonus(_booster.PistolAmmo);
    const menukit::ConfigStore* store = menukit::ConfigStore::Instance.get();
    if (!(store && store->isBoosterActive)) watchad_btn->interactable = true;
    ShowRemaining();
    gunImage->sprite = _booster.gunImage;
    if (_image) endingLine->gameObject().SetActive(false);
}

void BoosterElement::WatchVideo() {
    if (RewardedOffer::CanShow()) {
        auto accept = [self = engine::Ref<BoosterElement>(this), key = CounterKey(sku)] {
            AdsManager* ads = AdsManager::Instance.get();
            if (!ads) {
                // Gone since the question was asked; the popup closes after this action.
                engine::Debug::Log("Booster pack: AD not available right now.");
                return;
            }
            ads->ShowRewardedAd([self, key] {
                // A video watched while the store went away still counts for its pack.
                if (BoosterElement* entry = self.get())
                    entry->VideoWatched();
                else
                    CountVideo(key);
            });
        };
        if (auto* menu = engine::FindObjectOfType<MainMenuController>())
            menu->ShowPopUp("Confirmation", "Do you want to watch Ad to unlock this pack?",
                            std::move(accept));
        else
            accept(); // no menu to ask in: the tap is the consent
    } else {
        RewardedOffer::ReportUnavailable("Booster pack");
    }
    if (auto* sounds = menukit::SoundPlayer::Instance.get()) sounds->Play("Click");
}

void BoosterElement::VideoWatched() {
    booster.videoWatched = CountVideo(CounterKey(sku));
    remainingVideo = booster.videoToWatch - booster.videoWatched;
    ShowRemaining();
    if (remainingVideo <= 0) Activate();
}

int BoosterElement::CountVideo(const std::string& key) {
    const int watched = PlayerPrefs::GetInt(key, 0);
    if (watched < INT_MAX) PlayerPrefs::SetInt(key, watched + 1);
    return PlayerPrefs::GetInt(key, 0);
}

void BoosterElement::ShowRemaining() {
    videoText->text =
        "Watch Ad :" + std::to_string(std::max(booster.videoToWatch - booster.videoWatched, 0));
}

void BoosterElement::Activate() {
    if (auto* store = menukit::ConfigStore::Instance.get()) store->ActivateBooster(booster);
    watchad_btn->interactable = false;
}
