#pragma once
// A small stretch of a gameplay scene around one objective trigger: the in-game menus under the
// "Fader" canvas, the HUD's status bar, the mission manager with its objective button on the
// controls canvas, the player (a character controller tagged "Player"), a guard (a kinematic
// sphere tagged "Enemy") and the trigger volume around the origin with its minimap marker and
// objective text. Player and guard start 10 units off on either side and walk in and out through
// real physics.
//
// The manager is woken but left disabled: it becomes Instance and owns the objective button,
// while its mission set-up (start points, greeting popups) stays out of these tests.
#include <string>
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "kits/menu/SoundPlayer.h"
#include "kits/minimap/MinimapMarker.h"
#include "game/hud/StatusBar.h"
#include "game/mission/ObjectiveTrigger.h"
#include "game/mission/UIController.h"
#include "game/mission/myGameManager.h"

namespace objective_test {

using engine::GameObject;
using engine::Vector3;

struct TriggerScene {
    engine::Engine engine;
    UIController* menus = nullptr;
    StatusBar* hud = nullptr;
    myGameManager* manager = nullptr;
    engine::Button* objectiveButton = nullptr;
    GameObject* player = nullptr;
    GameObject* guard = nullptr;
    GameObject* zone = nullptr;
    engine::BoxCollider* volume = nullptr;
    GameObject* objectiveInfo = nullptr;
    ObjectiveTrigger* trigger = nullptr;

    // Player and guard keep to separate lanes through the volume (it spans -2..2 on each axis),
    // so neither blocks the other.
    static constexpr Vector3 kInside{0.f, 0.f, -1.f};
    static constexpr Vector3 kOutside{10.f, 0.f, -1.f};
    static constexpr Vector3 kGuardInside{0.f, 0.f, 1.5f};
    static constexpr Vector3 kGuardOutside{-10.f, 0.f, 1.5f};

    // `lastObjective` and whether the trigger has an objective object are the scene data the
    // tests vary.
    explicit TriggerScene(bool lastObjective = false, bool withObjective = true) {
        engine::Resources::Add("sounds/Click", engine::AudioClip::Create("Click", 0.1f));
        GameObject::Create("SoundPlayer")->AddComponent<menukit::SoundPlayer>();

        GameObject* faderCanvas = &engine::RectTransform::CreateObject("Fader")->gameObject();
        faderCanvas->AddComponent<engine::Canvas>();
        menus = BuildInGameMenus(&faderCanvas->transform());

        GameObject* controls = &engine::RectTransform::CreateObject("Controls")->gameObject();
        controls->AddComponent<engine::Canvas>();
        GameObject* buttonObject = GameObject::Create("ObjectiveButton", false);
        buttonObject->transform().SetParent(&controls->transform(), false);
        buttonObject->AddComponent<engine::Image>();
        objectiveButton = buttonObject->AddComponent<engine::Button>();
        BuildHud(*controls);

        GameObject* managerObject = GameObject::Create("GameManager", false);
        manager = managerObject->AddComponent<myGameManager>();
        manager->enabled = false;
        manager->btn_Objective =
            GameObject::Create("ObjectivesButton")->AddComponent<engine::Button>();
        manager->objectiveButton = objectiveButton;
        manager->uIController = menus;
        managerObject->SetActive(true);

        player = GameObject::Create("Player", false);
        player->tag = "Player";
        player->transform().SetPosition(kOutside);
        player->AddComponent<engine::CharacterController>()->height = 1.f;
        player->SetActive(true);

        guard = GameObject::Create("Guard", false);
        guard->tag = "Enemy";
        guard->transform().SetPosition(kGuardOutside);
        guard->AddComponent<engine::SphereCollider>()->radius = 0.5f;
        guard->AddComponent<engine::Rigidbody>()->isKinematic = true;
        guard->SetActive(true);

        objectiveInfo = GameObject::Create("ObjectiveInfo", false);
        zone = GameObject::Create("ObjectiveZone", false);
        volume = zone->AddComponent<engine::BoxCollider>();
        volume->isTrigger = true;
        volume->size = {4.f, 4.f, 4.f};
        zone->AddComponent<minimap::MinimapMarker>();
        trigger = zone->AddComponent<ObjectiveTrigger>();
        trigger->objective = withObjective ? objectiveInfo : nullptr;
        trigger->lastObjective = lastObjective;
        zone->SetActive(true);

        engine.RunFor(0.1);
    }

    // The player walks to `to` through its controller; a few frames let the physics report.
    void WalkPlayer(Vector3 to) {
        player->GetComponent<engine::CharacterController>()->Move(to -
                                                                  player->transform().position());
        engine.RunFor(0.1);
    }
    void MoveGuard(Vector3 to) {
        guard->GetComponent<engine::Rigidbody>()->MovePosition(to);
        engine.RunFor(0.1);
    }

    size_t Bindings() const { return objectiveButton->onClick.listenerCount(); }
    bool ButtonShown() const { return objectiveButton->gameObject().activeSelf(); }
    bool MarkerPresent() const { return zone->GetComponent<minimap::MinimapMarker>() != nullptr; }

private:
    void BuildHud(GameObject& canvas) {
        GameObject* hudObject = GameObject::Create("HUD", false);
        hudObject->transform().SetParent(&canvas.transform(), false);
        hud = hudObject->AddComponent<StatusBar>();
        hud->uIController = menus;
        hud->killedEnemy_bar =
            AddChild(*hudObject, "KilledEnemyBar")->AddComponent<engine::Image>();
        hud->remainingGame_bar =
            AddChild(*hudObject, "RemainingGameBar")->AddComponent<engine::Image>();
        GameObject* autoShoot = AddChild(*hudObject, "AutoShoot");
        autoShoot->AddComponent<engine::Image>();
        hud->btn_autoShoot = autoShoot->AddComponent<engine::Button>();
        hud->btn_Fire = AddChild(*hudObject, "Fire");
        hudObject->SetActive(true);
    }
    static GameObject* AddChild(GameObject& parent, const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetParent(&parent.transform(), false);
        return go;
    }
};

} // namespace objective_test
