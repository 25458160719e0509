#include "game/hud/StatusBar.h"

#include <climits>
#include <cmath>
#include <stdexcept>
#include <string>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/KeyCode.h"
#include "engine/reflect/Visitor.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "kits/effects/NightVisionEffect.h"
#include "kits/effects/ThermalVisionEffect.h"
#include "kits/menu/ConfigStore.h"
#include "kits/shooter/Inventory.h"
#include "kits/shooter/Player.h"
#include "kits/shooter/Walker.h"
#include "kits/shooter/Weapon.h"
#include "kits/touch/VirtualInput.h"
#include "game/mission/UIController.h"

engine::Ref<StatusBar> StatusBar::instance;

namespace {

constexpr const char* kAutoShootKey = "isAutoShoot";

// The two vision filters of the main camera. A scene without them is misconfigured: the throw
// is logged by the engine and the switch stays as it was.
struct VisionFilters {
    visionfx::NightVisionEffect& night;
    visionfx::ThermalVisionEffect& thermal;
};

VisionFilters MainCameraFilters() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) throw std::runtime_error("StatusBar: no main camera for the vision filters");
    auto* night = camera->GetComponent<visionfx::NightVisionEffect>();
    auto* thermal = camera->GetComponent<visionfx::ThermalVisionEffect>();
    if (!night || !thermal)
        throw std::runtime_error("StatusBar: the main camera lacks a vision filter");
    return {*night, *thermal};
}

// Hit points as the results panel shows them: whole points, never below 0.
int WholeHitPoints(float hp) {
    if (!(hp > 0.f)) return 0; // also NaN
    if (hp >= float(INT_MAX)) return INT_MAX;
    return int(hp);
}

} // namespace

void StatusBar::Reflect(engine::Visitor& v) {
    v.Field("Player", Player);
    v.Field("energy_bar", energy_bar);
    v.Field("remainingGame_bar", remainingGame_bar);
    v.Field("hp_bar", hp_bar);
    v.Field("killedEnemy_bar", killedEnemy_bar);
    v.Field("totalBullet_txt", totalBullet_txt);
    v.Field("remainingBullet_txt", remainingBullet_txt);
    v.Field("remainingGrenades_txt", remainingGrenades_txt);
    v.Field("killedEnemy_txt", killedEnemy_txt);
    v.Field("totalEnemy_txt", totalEnemy_txt);
    v.Field("GunImage", GunImage);
    v.Field("Bullets", Bullets);
    v.Field("uIController", uIController);
    v.Field("pickUpButton", pickUpButton);
    v.Field("GameFailed", GameFailed);
    v.Field("killedEnemy", killedEnemy);
    v.Field("totalEnemy", totalEnemy);
    v.Field("totalTask", totalTask);
    v.Field("taskCompleted", taskCompleted);
    v.Field("headShoot", headShoot);
    v.Field("enemyPercent", enemyPercent);
    v.Field("taskPercent", taskPercent);
    v.Field("gamePercent", gamePercent);
    v.Field("spr_AutoShootOn", spr_AutoShootOn);
    v.Field("spr_AutoShootOff", spr_AutoShootOff);
    v.Field("btn_autoShoot", btn_autoShoot);
    v.Field("btn_Fire", btn_Fire);
    v.Field("isAutoShoot", isAutoShoot);
    v.Field("ThermalView", ThermalView);
    v.Field("NightView", NightView);
}

// ---- Creation and frames ----

void StatusBar::Awake() {
    GameFailed = false;
    instance = this;
    // A loaded game brings back only its kill count; tasks and head shots start again at 0.
    if (menukit::ConfigStore::GetInt("playloadedGame") == 1) {
        int slot = menukit::ConfigStore::GetInt(menukit::ConfigStore::kSlotKey);
        killedEnemy = menukit::ConfigStore::GetInt("totalenemieskilled" + std::to_string(slot));
    } else {
        killedEnemy = 0;
    }
    Invoke(&StatusBar::UpdateGameStats, 1.f);
    btn_autoShoot->onClick.AddListener(this, &StatusBar::OnAutoShootPress);
    InitAutoShootStatus();
}

void StatusBar::Update() {
    if (Player && !GameFailed) {
        // Each refresher stands alone: a fault in one (a label missing from the scene) is logged
        // and the others still run, the health check that fails the mission among them.
        engine::Engine& engine = engine::Engine::Current();
        engine.Guarded(this, "UpdateBullets", [this] { UpdateBullets(); });
        engine.Guarded(this, "UpdateEnemys", [this] { UpdateEnemys(); });
        engine.Guarded(this, "UpdateHealth", [this] { UpdateHealth(); });
        engine.Guarded(this, "UpdateStamina", [this] { UpdateStamina(); });
    }
    if (touchkit::VirtualInput::GetKeyDown(engine::KeyCode::J)) Night();
}

// ---- Statistic events ----

void StatusBar::GameEvent(EventNamee _event) {
    switch (_event) {
    case EventNamee::TaskCompleted:
        taskCompleted += 1;
        break;
    case EventNamee::EnemyKilled:
        killedEnemy += 1;
        break;
    case EventNamee::EnemySpawned:
        break;
    }
    UpdateGameStats();
}

void StatusBar::taskcompelete() {
    taskCompleted += 1;
    UpdateGameStats();
    Invoke(&StatusBar::popup, 3.f);
}

void StatusBar::popup() {
    uIController->ShowPopUp(taskCompleted);
}

void StatusBar::UpdateGameStats() {
    if (taskCompleted == totalTask) {
        // Every refresh in this state schedules the end once more.
        GameFailed = false;
        Invoke(&StatusBar::GameOver, 2.f);
    }
    // A share whose total is 0 (a mission without enemies or tasks) counts as 0, never as an
    // infinite or undefined fraction that a save would store.
    enemyPercent =
        killedEnemy == 0 || totalEnemy == 0 ? 0.f : float(killedEnemy) / float(totalEnemy);
    if (taskCompleted != 0)
        taskPercent = totalTask == 0 ? 0.f : float(taskCompleted) / float(totalTask);
    gamePercent = 0.5f * enemyPercent + 0.5f * taskPercent;
    killedEnemy_bar->SetFillAmount(enemyPercent);
    remainingGame_bar->SetFillAmount(gamePercent);
}

// ---- Mission end ----

void StatusBar::GetGameOverStats(int& enemyKilled, int& headShoots, int& remainingHealth,
                                 bool& gameFailStatus) const {
    enemyKilled = killedEnemy;
    headShoots = headShoot;
    remainingHealth = Player ? WholeHitPoints(Player->hitPoints) : 0;
    gameFailStatus = GameFailed;
}

void StatusBar::GameOver() {
    uIController->openGameOver();
}

// ---- Saving ----

float StatusBar::GetGamePercent(int slotId) {
    const std::string prefix = "saveTriggerId_" + std::to_string(slotId);
    const engine::Transform& t = Player->transform();
    const engine::Vector3 p = t.position();
    // q and -q are the same turn; storing the one with w >= 0 lets a load rebuild w from x, y, z.
    engine::Quaternion r = t.rotation();
    if (r.w < 0.f) r = -r;
    engine::PlayerPrefs::SetFloat(prefix + "_posX", p.x);
    engine::PlayerPrefs::SetFloat(prefix + "_posY", p.y);
    engine::PlayerPrefs::SetFloat(prefix + "_posZ", p.z);
    engine::PlayerPrefs::SetFloat(prefix + "_rotX", r.x);
    engine::PlayerPrefs::SetFloat(prefix + "_rotY", r.y);
    engine::PlayerPrefs::SetFloat(prefix + "_rotZ", r.z);
    return gamePercent * 100.f;
}

void StatusBar::saveGame(int slot) {
    const std::string n = std::to_string(slot);
    engine::PlayerPrefs::SetInt("slot_killedEnemy_" + n, killedEnemy);
    engine::PlayerPrefs::SetInt("slot_totalEnemy_" + n, totalEnemy);
    engine::PlayerPrefs::SetInt("slot_totalTask_" + n, totalTask);
    engine::PlayerPrefs::SetInt("slot_taskCompleted_" + n, taskCompleted);
    engine::PlayerPrefs::SetInt("slot_headShoot_" + n, headShoot);
    engine::PlayerPrefs::SetFloat("slot_enemyPercent_" + n, enemyPercent);
    engine::PlayerPrefs::SetFloat("slot_taskPercent_" + n, taskPercent);
    engine::PlayerPrefs::SetFloat("slot_gamePercent_" + n, gamePercent);
}

// ---- Vision filters ----

void StatusBar::Night() {
    VisionFilters f = MainCameraFilters();
    if (NightView) {
        f.thermal.enabled = false;
        f.night.enabled = false;
        NightView = false;
    } else {
        f.night.enabled = true;
        f.thermal.enabled = false;
        NightView = true;
    }
}

void StatusBar::Thermal() {
    VisionFilters f = MainCameraFilters();
    if (ThermalView) {
        f.thermal.enabled = false;
        f.night.enabled = false;
        ThermalView = false;
    } else {
        f.night.enabled = false;
        f.thermal.enabled = true;
        ThermalView = true;
    }
}

// ---- Auto-shoot ----

void StatusBar::OnAutoShootPress() {
    engine::PlayerPrefs::SetInt(kAutoShootKey,
                                engine::PlayerPrefs::GetInt(kAutoShootKey) == 1 ? 0 : 1);
    // The one setting written through at once: it must survive a crash right after the tap.
    engine::PlayerPrefs::Save();
    InitAutoShootStatus();
}

void StatusBar::InitAutoShootStatus() {
    isAutoShoot = engine::PlayerPrefs::GetInt(kAutoShootKey) == 1;
    // The button's picture: its target graphic, or the image beside it before the button woke.
    engine::Image* image = btn_autoShoot->targetGraphic.As<engine::Image>().get();
    if (!image) image = btn_autoShoot->GetComponent<engine::Image>();
    if (!image) throw std::runtime_error("StatusBar: the auto-shoot button has no image");
    image->sprite = isAutoShoot ? spr_AutoShootOff : spr_AutoShootOn;
    btn_Fire->SetActive(!isAutoShoot);
}

// ---- Per-frame refreshers ----

void StatusBar::UpdateBullets() {
    shooter::Inventory& inventory = *Player->inventory;
    // A player without grenades, or holding no weapon (a slot outside the inventory), is
    // ordinary: those counts read 0.
    const shooter::Weapon* weapon = inventory.currentWeapon();
    const shooter::Weapon* grenade = inventory.currentGrenade();
    remainingBullet_txt->text = std::to_string(weapon ? weapon->bulletsInMagazine : 0);
    totalBullet_txt->text = std::to_string(weapon ? weapon->magazineSize : 0);
    remainingGrenades_txt->text = std::to_string(grenade ? grenade->ammunition : 0);
    Bullets->text = std::to_string(weapon ? weapon->ammunition : 0);
    if (weapon && weapon->picture) GunImage->sprite = weapon->picture;
}

void StatusBar::UpdateEnemys() {
    totalEnemy_txt->text = std::to_string(totalEnemy);
    killedEnemy_txt->text = std::to_string(killedEnemy);
}

void StatusBar::UpdateHealth() {
    hp_bar->SetFillAmount(Player->hitPoints / Player->maxHitPoints);
    if (hp_bar->fillAmount() <= 0.f) {
        GameFailed = true;
        GameOver();
    }
}

void StatusBar::UpdateStamina() {
    const shooter::Walker& walker = *Player->walker;
    energy_bar->SetFillAmount(walker.sprintStamina / walker.maxSprintStamina);
}
