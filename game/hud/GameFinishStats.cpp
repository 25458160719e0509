/*
 * Turns the status bar's figures into a results page each time the panel is enabled, and serves
 * the panel's buttons. OnEnable picks one of two pages by the failed flag; each page writes its
 * own headings, switches the next-mission button and hands the figures to giveReward. The
 * component remembers nothing between showings, so a label that a page does not write keeps its
 * earlier text. The button handlers do not depend on the page shown, and each reports its event
 * before it acts.
 */
#include "game/hud/GameFinishStats.h"

#include <array>
#include <string_view>
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/reflect/Visitor.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/hud/StatusBar.h"
#include "game/services/AdsManager.h"

namespace {

// The facade is looked up on every call; when there is none the event is dropped and the calling
// page or button carries on.
void SendEvent(std::string_view name) {
    if (AdsManager* ads = AdsManager::Instance.get()) ads->SetEvent(name);
}

constexpr std::array<const char*, 4> kRanks = {"Recruit", "Regular", "Hardened", "Veteran"};

} // namespace

void GameFinishStats::Reflect(engine::Visitor& v) {
    v.Field("Title", Title);
    v.Field("SubTitle", SubTitle);
    v.Field("Discription", Discription);
    v.Field("reward_enenmyKilled", reward_enenmyKilled);
    v.Field("reward_headShoot", reward_headShoot);
    v.Field("reward_remainingHealth", reward_remainingHealth);
    v.Field("Total", Total);
    v.Field("NextGame", NextGame);
    v.Field("link", link);
    v.Field("nextMissionUrl", nextMissionUrl);
}

void GameFinishStats::OnEnable() {
    int enemyKilled = 0;
    int headShoots = 0;
    int remainingHealth = 0;
    bool failed = false;
    // All four values are out-parameters that the status bar overwrites. Its instance is set in
    // StatusBar::Awake and used here without a check, so a status bar has to wake before this
    // panel is enabled.
    StatusBar::instance->GetGameOverStats(enemyKilled, headShoots, remainingHealth, failed);
    if (failed)
        GameOver(enemyKilled, headShoots, remainingHealth);
    else
        GameComplete(enemyKilled, headShoots, remainingHealth);
}

void GameFinishStats::GameOver(int enemyKilled, int headShoots, int remainingHealth) {
    Title->text = "Game Over";
    SubTitle->text = "Better Luck!";
    Discription->text = "Don't Falter Soldier! Try Achieving Mission Objective Again!";
    // Both pages set the button explicitly, because the same panel may have shown the other page
    // before.
    NextGame->SetActive(false);
    giveReward(enemyKilled, headShoots, remainingHealth);
    SendEvent("game_failed");
}

void GameFinishStats::GameComplete(int enemyKilled, int headShoots, int remainingHealth) {
    Title->text = "Game Finished";
    SubTitle->text = "Congrats!";
    Discription->text = "Congratulation you have cleared the mission successfully.for next "
                        "mission download next part from app store.";
    NextGame->SetActive(true);
    giveReward(enemyKilled, headShoots, remainingHealth);
}

void GameFinishStats::giveReward(int enemyKilled, int headShoots, int remainingHealth) {
    reward_enenmyKilled->text = std::to_string(enemyKilled);
    reward_headShoot->text = std::to_string(headShoots);
    reward_remainingHealth->text = std::to_string(remainingHealth);
    const int level = engine::PlayerPrefs::GetInt("playerselectedLevel", 0);
    // The size is cast to int so the comparison stays signed: a stored 4 or -1 fails the test and
    // never indexes the four-entry array.
    if (level >= 0 && level < int(kRanks.size())) Total->text = kRanks[size_t(level)];
}

// The game-over screen left the game slowed; a scene loaded at that scale would run frozen.
void GameFinishStats::Restart() {
    SendEvent("restart_game");
    engine::Time::SetTimeScale(1.f);
    // Passing back the active scene's own build index lets the same button restart whichever
    // mission is loaded.
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex);
}

void GameFinishStats::MainMenu() {
    SendEvent("home_btn_clicked");
    engine::Time::SetTimeScale(1.f);
    engine::SceneManager::LoadScene(1);
}

void GameFinishStats::Next() {
    SendEvent("next_mission_clicked");
    engine::Application::OpenURL(nextMissionUrl);
}

// Shares its event name with Next, so the two are counted together; only the opened address
// differs.
void GameFinishStats::OpenNext() {
    SendEvent("next_mission_clicked");
    engine::Application::OpenURL(link);
}
