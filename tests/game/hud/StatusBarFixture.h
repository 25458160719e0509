#pragma once
// A small gameplay scene for the status bar: a player with two guns (an empty-handed slot 0 and
// a pistol with a picture), one grenade kind, a walker; the main camera with its two vision
// filters switched off; the standard in-game menus; and the HUD with every widget wired.
// The HUD is woken last, after the preference store holds what the test put there.
#include <gtest/gtest.h>

#include <memory>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "kits/effects/NightVisionEffect.h"
#include "kits/effects/ThermalVisionEffect.h"
#include "kits/shooter/Inventory.h"
#include "kits/shooter/Player.h"
#include "kits/shooter/PlayerInput.h"
#include "kits/shooter/Walker.h"
#include "game/hud/StatusBar.h"
#include "game/mission/UIController.h"

namespace hud_test {

struct HudOptions {
    bool withPlayer = true;
    bool withMenus = true;
    int totalEnemy = 33;
    int totalTask = 5;
};

struct HudRig {
    StatusBar* bar = nullptr;
    shooter::Player* player = nullptr;
    shooter::Inventory* inventory = nullptr;
    shooter::Walker* walker = nullptr;
    visionfx::NightVisionEffect* night = nullptr;
    visionfx::ThermalVisionEffect* thermal = nullptr;
    UIController* menus = nullptr;
    engine::Image* autoShootImage = nullptr;
    engine::Sprite* autoOnPicture = nullptr;  // shown while auto-shoot is off
    engine::Sprite* autoOffPicture = nullptr; // shown while auto-shoot is on
    engine::Sprite* pistolPicture = nullptr;
    int gameOverOpenings = 0; // the menus' pause event, raised by every panel opening
};

inline engine::Sprite* MakeSprite(const char* path) {
    return engine::Resources::Add(path, engine::Sprite::Create(engine::Ref<engine::Texture2D>()));
}

inline engine::Text* AddText(engine::GameObject& parent, const char* name) {
    auto* go = engine::GameObject::Create(name);
    go->transform().SetParent(&parent.transform(), false);
    return go->AddComponent<engine::Text>();
}

inline engine::Image* AddImage(engine::GameObject& parent, const char* name) {
    auto* go = engine::GameObject::Create(name);
    go->transform().SetParent(&parent.transform(), false);
    return go->AddComponent<engine::Image>();
}

// Builds the scene into the current engine. The rig lives on the heap so the counter captured by
// the menus' event stays put.
inline std::unique_ptr<HudRig> BuildHud(const HudOptions& options = {}) {
    auto rig = std::make_unique<HudRig>();

    if (options.withPlayer) {
        auto* go = engine::GameObject::Create("Player", false);
        go->tag = "Player";
        auto* input = go->AddComponent<shooter::PlayerInput>();
        input->readDevice = false;
        rig->inventory = go->AddComponent<shooter::Inventory>();
        rig->pistolPicture = MakeSprite("sprites/m1911");
        shooter::Weapon hands;
        hands.name = "none";
        hands.owned = true;
        shooter::Weapon pistol;
        pistol.name = "m1911";
        pistol.magazineSize = 12;
        pistol.bulletsInMagazine = 7;
        pistol.ammunition = 36;
        pistol.picture = rig->pistolPicture;
        pistol.owned = true;
        rig->inventory->weapons = {hands, pistol};
        rig->inventory->currentSlot = 1;
        shooter::Weapon frag;
        frag.name = "frag";
        frag.ammunition = 4;
        rig->inventory->grenades = {frag};
        rig->walker = go->AddComponent<shooter::Walker>();
        rig->walker->maxSprintStamina = 5.f;
        rig->walker->sprintStamina = 2.f;
        rig->walker->staminaRecoveryRate = 0.f; // the bar holds still while the test reads it
        rig->player = go->AddComponent<shooter::Player>();
        rig->player->hitPoints = 75.f;
        rig->player->maxHitPoints = 100.f;
        go->SetActive(true);
    }

    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<engine::Camera>();
    rig->night = cameraObject->AddComponent<visionfx::NightVisionEffect>();
    rig->thermal = cameraObject->AddComponent<visionfx::ThermalVisionEffect>();
    rig->night->enabled = false;
    rig->thermal->enabled = false;

    if (options.withMenus) {
        auto* faderCanvas = engine::GameObject::Create("Fader");
        rig->menus = BuildInGameMenus(&faderCanvas->transform());
        HudRig* r = rig.get();
        rig->menus->onPause.AddListener([r] { ++r->gameOverOpenings; });
    }

    auto* hud = engine::GameObject::Create("HUD", false);
    StatusBar* bar = hud->AddComponent<StatusBar>();
    bar->Player = rig->player;
    bar->energy_bar = AddImage(*hud, "EnergyBar");
    bar->remainingGame_bar = AddImage(*hud, "RemainingGameBar");
    bar->hp_bar = AddImage(*hud, "HpBar");
    bar->killedEnemy_bar = AddImage(*hud, "KilledEnemyBar");
    bar->totalBullet_txt = AddText(*hud, "TotalBullet");
    bar->remainingBullet_txt = AddText(*hud, "RemainingBullet");
    bar->remainingGrenades_txt = AddText(*hud, "RemainingGrenades");
    bar->killedEnemy_txt = AddText(*hud, "KilledEnemy");
    bar->totalEnemy_txt = AddText(*hud, "TotalEnemy");
    bar->GunImage = AddImage(*hud, "GunImage");
    bar->Bullets = AddText(*hud, "Bullets");
    bar->uIController = rig->menus;
    bar->totalEnemy = options.totalEnemy;
    bar->totalTask = options.totalTask;
    rig->autoOnPicture = MakeSprite("sprites/autoShootOn");
    rig->autoOffPicture = MakeSprite("sprites/autoShootOff");
    bar->spr_AutoShootOn = rig->autoOnPicture;
    bar->spr_AutoShootOff = rig->autoOffPicture;
    auto* autoShoot = engine::GameObject::Create("AutoShoot");
    autoShoot->transform().SetParent(&hud->transform(), false);
    rig->autoShootImage = autoShoot->AddComponent<engine::Image>();
    bar->btn_autoShoot = autoShoot->AddComponent<engine::Button>();
    auto* fire = engine::GameObject::Create("Fire");
    fire->transform().SetParent(&hud->transform(), false);
    bar->btn_Fire = fire;
    hud->SetActive(true);
    rig->bar = bar;
    return rig;
}

} // namespace hud_test
