/*
 * Registers AdsManager with the reflection registry, pairing each method with the name that scene
 * controls call it by. Two methods go through lambdas that fix the callable signature: the
 * ShowRewardedAd one takes no argument, and the SetEvent one takes its string by value. The rest
 * are bound directly as member pointers.
 */
#include "game/services/ServicesComponents.h"

#include "engine/reflect/Registry.h"
#include "game/services/AdsManager.h"

void RegisterServicesComponents(engine::Registry& registry) {
    // Scene controls may call every facade operation without arguments.
    registry.Add<AdsManager>("AdsManager")
        .Method("ShowRewardedAd", [](AdsManager& ads) { ads.ShowRewardedAd(); })
        .Method("SetEvent", [](AdsManager& ads, std::string event) { ads.SetEvent(event); })
        .Method("LoadTopBanner", &AdsManager::LoadTopBanner)
        .Method("LoadBottomBanner", &AdsManager::LoadBottomBanner)
        .Method("LoadMRectBanner", &AdsManager::LoadMRectBanner)
        .Method("ShowTopBanner", &AdsManager::ShowTopBanner)
        .Method("ShowBottomBanner", &AdsManager::ShowBottomBanner)
        .Method("ShowMRectBanner", &AdsManager::ShowMRectBanner)
        .Method("ShowBanner", &AdsManager::ShowBanner)
        .Method("HideBanners", &AdsManager::HideBanners)
        .Method("ShowOfferWall", &AdsManager::ShowOfferWall)
        .Method("ShowAdLoader", &AdsManager::ShowAdLoader)
        .Method("LoadMenu", &AdsManager::LoadMenu);
}
