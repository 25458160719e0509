/*
 * Drives the intro as a chain of panels without a step variable: the step reached is simply which
 * object is active. The end of the clip and the skip button meet in EndVideo, and both answers to
 * the offer meet in showMap, so later steps need not know which way was taken. Two stored flags
 * outlive the intro: the clip was watched, and the extra health was granted.
 */
#include "game/hud/GameStartScene.h"

#include "engine/input/Cursor.h"
#include "engine/reflect/Visitor.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/video/VideoPlayer.h"
#include "game/frontend/RewardedOffer.h"
#include "game/services/AdsManager.h"

using engine::PlayerPrefs;

void GameStartScene::Reflect(engine::Visitor& v) {
    v.Field("skipButton", skipButton);
    v.Field("GamePlay", GamePlay);
    v.Field("MapUi", MapUi);
    v.Field("doublePower", doublePower);
}

void GameStartScene::Awake() {
    engine::Cursor::lockState = engine::CursorLockMode::None;
    if (PlayerPrefs::GetInt("ww", 0) == 1) skipButton->SetActive(true);
    engine::VideoPlayer* video = GetComponent<engine::VideoPlayer>();
    // The listener is added before the player is enabled, so the end of even a very short clip is
    // not missed.
    video->loopPointReached.AddListener(this, &GameStartScene::UIController_loopPointReached);
    video->enabled = true; // the intro starts
}

void GameStartScene::UIController_loopPointReached(engine::VideoPlayer&) {
    PlayerPrefs::SetInt("ww", 1);
    EndVideo();
}

void GameStartScene::SkipVideo() {
    EndVideo();
}

void GameStartScene::EndVideo() {
    skipButton->SetActive(false);
    GetComponent<engine::VideoPlayer>()->enabled = false;
    doublePower->SetActive(true);
}

void GameStartScene::DoubleHealth() {
    // This test has to come first, because the ads instance is used below without a null check.
    if (!RewardedOffer::CanShow()) {
        RewardedOffer::ReportUnavailable("Double health");
        return;
    }
    AdsManager::Instance->ShowRewardedAd([self = engine::Ref<GameStartScene>(this)] {
        // The grant is the player's even if the intro is gone by the time the video pays.
        PlayerPrefs::SetInt("doubleHealth", 1);
        if (!self) return;
        self->doublePower->SetActive(false);
        self->showMap();
    });
}

void GameStartScene::close2x() {
    doublePower->SetActive(false);
    showMap();
}

void GameStartScene::showMap() {
    MapUi->SetActive(true);
}

void GameStartScene::closeMap() {
    MapUi->SetActive(false);
    GamePlay->SetActive(true);
    engine::Destroy(&gameObject(), 1.0f);
}
