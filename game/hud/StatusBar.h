#pragma once
// StatusBar: the heads-up display of a gameplay scene and the keeper of the mission's running
// statistics. One per scene, reachable through `instance`.
//
// Every frame (while the player exists and the mission has not failed) it shows the current
// weapon's ammunition, the grenades, the weapon picture, the kills out of the mission's enemies,
// the health bar and the stamina bar. It counts kills, head shots and completed tasks and turns
// them into the enemy, task and mission percentages (fractions, not clamped: kills beyond
// `totalEnemy` push them above 1; only the bars clamp). It opens the game-over screen when the
// health bar empties, and two seconds after the last task is done for the mission's successful
// end (every refresh in that state schedules it again). It also holds the auto-shoot switch,
// stored under "isAutoShoot" and flushed to disk at once, and the night- and thermal-vision
// switches of the main camera (key J toggles night vision).
//
// At creation: `GameFailed` false, `instance` set, the kill count restored from the save slot
// in use when the scene was entered by loading a game ("playloadedGame" 1: "totalenemieskilled"
// + "saveSlot"), otherwise 0; the first refresh is scheduled 1 second later; the auto-shoot
// button is bound and shown.
//
// Sections: the instance · scene settings and statistics · statistic events · mission end ·
// saving · vision filters · auto-shoot · per-frame refreshers.
#include <cstdint>
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "kits/menu/SaveRecords.h"
#include "game/hud/EventNamee.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Sprite;
class Text;
} // namespace engine

namespace shooter {
class Player;
}

class UIController;

class StatusBar : public engine::Behaviour, public menukit::StatisticsRecords {
public:
    // ---- The instance ----
    // The scene's status bar, set at creation; null once its scene is gone.
    static engine::Ref<StatusBar> instance;

    // ---- Scene settings and statistics, in declaration order ----
    engine::Ref<shooter::Player> Player;             // hit points, weapons, walker
    engine::Ref<engine::Image> energy_bar;           // stamina bar (filled)
    engine::Ref<engine::Image> remainingGame_bar;    // mission-percentage bar (filled)
    engine::Ref<engine::Image> hp_bar;               // health bar (filled)
    engine::Ref<engine::Image> killedEnemy_bar;      // enemy-percentage bar (filled)
    engine::Ref<engine::Text> totalBullet_txt;       // magazine size of the current weapon
    engine::Ref<engine::Text> remainingBullet_txt;   // bullets left in the magazine
    engine::Ref<engine::Text> remainingGrenades_txt; // grenades left
    engine::Ref<engine::Text> killedEnemy_txt;       // enemies killed
    engine::Ref<engine::Text> totalEnemy_txt;        // enemies in the mission
    engine::Ref<engine::Image> GunImage;             // picture of the current weapon
    engine::Ref<engine::Text> Bullets;               // reserve ammunition of the current weapon
    engine::Ref<UIController> uIController;          // the in-game menus
    engine::Ref<engine::GameObject> pickUpButton;    // shown by the player while a pickup is near
    bool GameFailed = false;                         // the mission has failed
    int32_t killedEnemy = 0;
    int32_t totalEnemy = 33;
    int32_t totalTask = 5;
    int32_t taskCompleted = 0;
    int32_t headShoot = 0;    // head-shot kills (the kit's body-part damage adds to it)
    float enemyPercent = 0.f; // killedEnemy / totalEnemy
    float taskPercent = 0.f;  // taskCompleted / totalTask
    float gamePercent = 0.f;  // mean of the two above
    engine::Ref<engine::Sprite> spr_AutoShootOn;  // button picture while auto-shoot is off
    engine::Ref<engine::Sprite> spr_AutoShootOff; // button picture while auto-shoot is on
    engine::Ref<engine::Button> btn_autoShoot;    // the auto-shoot switch
    engine::Ref<engine::GameObject> btn_Fire;     // manual fire button, hidden under auto-shoot
    bool isAutoShoot = false;                     // mirror of the stored setting
    bool ThermalView = false;
    bool NightView = false;

    void Reflect(engine::Visitor& v) override;

    // ---- Statistic events ----
    // Sent by the kit's NPC damage (spawned, killed) and the objective triggers (task done).
    // Counts the event, then UpdateGameStats.
    void GameEvent(EventNamee _event);
    // One more task, a refresh, and the task popup 3 seconds later (scene controls).
    void taskcompelete();
    // Shows the in-game "task completed" popup with the current task count.
    void popup();
    // Recomputes the three percentages and the two progress bars; with every task done it
    // clears GameFailed and schedules GameOver 2 seconds later.
    void UpdateGameStats();

    // ---- Mission end ----
    // For the results panel: kills, head shots, the player's hit points (truncated, never below
    // 0; 0 without a player) and whether the mission failed.
    void GetGameOverStats(int& enemyKilled, int& headShoots, int& remainingHealth,
                          bool& gameFailStatus) const;
    // Opens the game-over screen of the in-game menus.
    void GameOver();

    // ---- Saving (the save panel, in this order: GetGamePercent, then saveGame) ----
    // Stores the player's world position and the x, y, z parts of its rotation (the quaternion
    // with w >= 0) under "saveTriggerId_" + slotId + "_posX" ... "_rotZ"; returns the mission
    // percentage (0..100 in normal play; 0 for shares whose total is 0).
    float GetGamePercent(int slotId) override;
    // Stores the statistics record of `slot` ("slot_killedEnemy_" + slot ... "slot_gamePercent_").
    void saveGame(int slot) override;

    // ---- Vision filters (the main camera's NightVisionEffect and ThermalVisionEffect) ----
    // Toggle night / thermal vision. The two flags are independent: night vision switched on
    // over thermal turns the thermal filter off but leaves ThermalView set.
    void Night();
    void Thermal();

    // ---- Auto-shoot ----
    // Flips the stored "isAutoShoot" (1 on, 0 off), writes the store to disk now and shows it.
    void OnAutoShootPress();
    // Reads the stored setting into isAutoShoot, sets the button picture and shows the fire
    // button exactly while auto-shoot is off.
    void InitAutoShootStatus();

    // ---- Per-frame refreshers ----
    void UpdateBullets();
    void UpdateEnemys();
    // Fills the health bar; an empty bar fails the mission and opens the game-over screen.
    void UpdateHealth();
    void UpdateStamina();

protected:
    void Awake() override;
    void Update() override;
};
