#pragma once
// GameFinishStats: the results panel of the game-over screen. Every time it is enabled it asks
// the HUD (StatusBar::instance) for the mission's statistics and shows the failure page
// ("Game Over") or the success page ("Game Finished", with the next-mission button), the kills,
// head shots and remaining health as plain numbers and the rank of the stored difficulty
// ("playerselectedLevel": 0 "Recruit", 1 "Regular", 2 "Hardened", 3 "Veteran"; another value
// leaves the rank label as it is).
//
// Buttons: Restart reloads the current scene, MainMenu loads scene 1, both with the time scale
// back at 1 (the game-over screen slowed the game); Next opens `nextMissionUrl`, OpenNext opens
// `link`. Analytics events go through AdsManager when it exists.
//
// Sections: scene settings · pages · buttons.
#include <string>
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Text;
} // namespace engine

class GameFinishStats : public engine::Behaviour {
public:
    // ---- Scene settings, in declaration order ----
    engine::Ref<engine::Text> Title;
    engine::Ref<engine::Text> SubTitle;
    engine::Ref<engine::Text> Discription;
    engine::Ref<engine::Text> reward_enenmyKilled;
    engine::Ref<engine::Text> reward_headShoot;
    engine::Ref<engine::Text> reward_remainingHealth;
    engine::Ref<engine::Text> Total;          // the rank
    engine::Ref<engine::GameObject> NextGame; // the next-mission button (success page only)
    std::string link;                         // opened by OpenNext
    std::string nextMissionUrl = "https://fieldops.example.com/missions/next"; // opened by Next

    void Reflect(engine::Visitor& v) override;

    // ---- Pages ----
    void GameOver(int enemyKilled, int headShoots, int remainingHealth);
    void GameComplete(int enemyKilled, int headShoots, int remainingHealth);
    void giveReward(int enemyKilled, int headShoots, int remainingHealth);

    // ---- Buttons ----
    void Restart();
    void MainMenu();
    void Next();
    void OpenNext();

protected:
    void OnEnable() override;
};
