/*
 * Builds a small running scene in which a machine can be approached, held and unlocked as in play,
 * with helpers to drive it and read the result. The constructor creates the interface, player,
 * figure and enemy areas first, then hands them to the manager and wakes it, so the manager starts
 * with its references in place. A test then adds machines, walks the player into a trigger volume
 * and holds the button while the engine steps frame by frame. Progress depends on the number of
 * frames stepped, so the driving helpers count frames. The reading helpers look at the active
 * flags of the shared scene objects.
 */
#pragma once
// A stretch of a gameplay scene with security machines: the mission manager (woken but left
// disabled, so its mission set-up stays out of these tests) with three objectives, its banner,
// the unlock bar and the hold-to-unlock button on the HUD, the first-person player
// (a character controller tagged "Player" with a weapon inventory), the third-person figure
// (animator with the float "State") and its camera, and two enemy areas of two parked NPCs.
//
// Machines are added with AddMachine: a box trigger volume of 4 units around `position`, an
// audio source, the cut-in spots and, for doors, leaves under a "Door" child that slide from the
// door's origin to their targets. The player walks in and out through real physics.
#include <memory>
#include <string>
#include <vector>
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "kits/shooter/Inventory.h"
#include "kits/shooter/NpcAI.h"
#include "game/mission/InteractionPanel.h"
#include "game/mission/ObjectiveMachine.h"
#include "game/mission/UnlockSecurityButton.h"
#include "game/mission/myGameManager.h"
#include "game/world/EnemySpawnersController.h"

namespace machine_test {

using engine::GameObject;
using engine::Vector3;

// Door leaves: the first slides 2 units along x, the second 3 units the other way, so the
// second is still on its way when the first arrives.
inline const Vector3 kLeafTargets[2] = {{2.f, 0.f, 0.f}, {-3.f, 0.f, 0.f}};

// The defaults describe a plain machine with one unit on the bar, no objective, no prerequisite
// and no enemy area. The index fields have an effect only together with their flag. objectiveIndex
// and completedObjectIndex name objectives counted from 1, whereas spawnerIndex is a list position
// counted from 0, so 1 means the second area.
struct MachineSettings {
    bool isObjectiveMachine = false;
    bool isDoor = false;
    int32_t objectiveIndex = 2;
    int32_t count = 1;
    float speed = 2.f;
    float animOffset = 3.f;
    bool isSpawnEnemy = false;
    int32_t spawnerIndex = 1;
    bool isObjectivesToComplete = false;
    int32_t completedObjectIndex = 1;
    bool withSound = true;
};

// The engine is declared before the other instance members, so it exists when the constructor body
// creates objects. The pointers refer to objects of the scene, and the struct itself deletes none
// of them.
struct MachineScene {
    // Outside the volumes of machines at x 0 and x 20, which reach 2 units from their centre. The
    // z of -1 matches WalkInto, so walking between here and such a machine is a straight move
    // along x.
    static constexpr Vector3 kOutside{10.f, 0.f, -1.f};

    engine::Engine engine;
    myGameManager* manager = nullptr;
    InteractionPanel* banner = nullptr;
    GameObject* player = nullptr;
    GameObject* controls = nullptr;
    GameObject* figure = nullptr;
    GameObject* figureCam = nullptr;
    engine::Slider* bar = nullptr;
    engine::Button* unlockButton = nullptr;
    engine::Image* unlockPicture = nullptr;
    UnlockSecurityButton* hold = nullptr;
    std::vector<EnemySpawnersController*> areas;
    std::vector<GameObject*> npcs; // areas[a] holds npcs[2a] and npcs[2a + 1]

    MachineScene() {
        auto controller = std::make_unique<engine::AnimatorController>();
        controller->AddFloat("State");
        controller->AddState("Work", 1.f, true);
        // Has to come before BuildFigure, which loads the controller under this name.
        engine::Resources::Add("anim/figure", std::move(controller));

        controls = GameObject::Create("Controls");
        BuildBanner();
        BuildUnlockUi();
        BuildPlayer();
        BuildFigure();
        BuildAreas();

        // Created inactive, so the manager wakes only when its fields and lists are filled further
        // down.
        GameObject* managerObject = GameObject::Create("GameManager", false);
        manager = managerObject->AddComponent<myGameManager>();
        // Set while the object is still inactive, so waking it does not bring an enabled manager
        // to life.
        manager->enabled = false;
        manager->btn_Objective =
            GameObject::Create("ObjectivesButton")->AddComponent<engine::Button>();
        manager->objectivePanel = banner;
        manager->controlsUI = controls;
        manager->thirdPersonModel = figure;
        manager->thirdPersonCam = figureCam;
        manager->sldr_ObjectiveBar = bar;
        manager->btn_UnlockSecurity = unlockButton;
        manager->mainFPS = {player};
        manager->playerWeapon = player->GetComponent<shooter::Inventory>();
        // Objective numbers run from 1 while list positions run from 0: objective 2 is found at
        // position 1. Tests that want a failing index use one beyond these three.
        for (int32_t i = 1; i <= 3; ++i) {
            GameObjective objective;
            objective.index = i;
            manager->objectives.push_back(objective);
        }
        for (auto* area : areas)
            manager->spawners.push_back(area);
        managerObject->SetActive(true);
        // One frame passes before the constructor returns, so a test starts from a scene that has
        // already run.
        engine.Step();
    }

    // A machine at `position`, configured by `settings`; woken at once.
    ObjectiveMachine* AddMachine(const std::string& name, Vector3 position,
                                 const MachineSettings& settings = {}) {
        // Inactive until its components, settings and children are complete; the machine is woken
        // by the activation at the end.
        GameObject* go = GameObject::Create(name, false);
        go->transform().SetPosition(position);
        auto* volume = go->AddComponent<engine::BoxCollider>();
        volume->isTrigger = true;
        // Centred on the machine, so it reaches 2 units to each side, and a player standing 1 unit
        // away is inside.
        volume->size = {4.f, 4.f, 4.f};
        // Starts disabled, so a test that finds it enabled knows that the machine switched it on.
        if (settings.withSound) go->AddComponent<engine::AudioSource>()->enabled = false;
        auto* m = go->AddComponent<ObjectiveMachine>();
        m->isObjectiveMachine = settings.isObjectiveMachine;
        m->isDoor = settings.isDoor;
        m->objectiveIndex = settings.objectiveIndex;
        m->count = settings.count;
        m->speed = settings.speed;
        m->animOffset = settings.animOffset;
        m->isSpawnEnemy = settings.isSpawnEnemy;
        m->spawnerIndex = settings.spawnerIndex;
        m->isObjectivesToComplete = settings.isObjectivesToComplete;
        m->completedObjectIndex = settings.completedObjectIndex;
        // The machine's name is part of the key, so machines with different names get different
        // pictures and a test can tell whose picture the button shows.
        m->spr_Objective =
            engine::Resources::Add("sprites/" + name, engine::Sprite::Create(nullptr));
        m->cameraPos = &Child(*go, "CameraSpot", {0.f, 2.f, -4.f}, {10.f, 20.f, 0.f})->transform();
        m->thirdPersonPos =
            &Child(*go, "FigureSpot", {0.5f, 0.f, -1.5f}, {0.f, 180.f, 0.f})->transform();
        m->objectsToUnActive = {Child(*go, "Lamp", {}, {})};
        if (settings.isDoor) {
            // Leaves and targets are siblings under the door. A target therefore stays put while
            // its leaf slides towards it, and both positions are measured in the same local space.
            GameObject* door = Child(*go, "Door", {0.f, 0.f, 3.f}, {});
            for (int i = 0; i < 2; ++i) {
                GameObject* leaf = Child(*door, "Leaf" + std::to_string(i), {}, {});
                leaf->AddComponent<engine::AudioSource>()->enabled = false;
                GameObject* target = Child(*door, "Open" + std::to_string(i), kLeafTargets[i], {});
                m->movingObjects.push_back({leaf, &target->transform(), nullptr});
            }
        }
        go->SetActive(true);
        return m;
    }

    // ---- Driving ----
    void WalkPlayer(Vector3 to) {
        // Move takes a displacement and not a destination, hence the subtraction of the present
        // position.
        player->GetComponent<engine::CharacterController>()->Move(to -
                                                                  player->transform().position());
        // Gives physics a few steps to notice that the player entered or left a volume before the
        // test reads the outcome.
        engine.RunFor(0.1);
    }
    void WalkInto(const ObjectiveMachine& m) {
        // One unit in front of the machine's centre, well within the 2 units the volume reaches.
        WalkPlayer(m.transform().position() + Vector3{0.f, 0.f, -1.f});
    }
    // Frames until `done` holds with the button held, at most `max`; -1 if it never did.
    template <class Pred> int HoldUntil(Pred done, int max = 400) {
        // Pressed once and not again in the loop. If the manager lets go of the button, the
        // remaining frames run with it released, and tests use this to tell one attempt from
        // repeated ones.
        hold->SetPressed();
        // Counting from 1 makes the result the number of frames stepped, including the one that
        // satisfied the condition. The condition is not tested before the first step, so the
        // smallest result is 1.
        for (int frames = 1; frames <= max; ++frames) {
            engine.Step();
            if (done()) return frames;
        }
        return -1;
    }
    // The button stays pressed on return, so a plain engine step afterwards counts as one more
    // held frame. Call Release to stop.
    void HoldFor(int frames) {
        hold->SetPressed();
        engine.RunFrames(frames);
    }
    void Release() { hold->SetIsPressed(false); }

    // ---- Reading ----
    bool FirstPerson() const {
        // Not simply the opposite of CutIn: if the player and the figure were both on or both off,
        // the two would both be false. Tests therefore ask for the state they expect and do not
        // negate the other.
        return player->activeSelf() && !figure->activeSelf() && !figureCam->activeSelf();
    }
    bool CutIn() const {
        return !player->activeSelf() && figure->activeSelf() && figureCam->activeSelf();
    }
    float FigureState() const {
        return figure->GetComponent<engine::Animator>()->GetFloat("State");
    }
    bool ButtonShown() const { return unlockButton->gameObject().activeSelf(); }
    bool BarShown() const { return bar->gameObject().activeSelf(); }
    // Takes the list position, one less than the objective's number, and throws when it lies
    // outside the list.
    bool Objective(int position) const { return manager->objectives.at(size_t(position)).status; }
    bool BannerShown() const { return banner->gameObject().activeSelf(); }
    // Looks up an existing child and returns null if there is none. The private overload with
    // position and angles creates one instead.
    static GameObject* Child(const GameObject& go, const std::string& name) {
        engine::Transform* t = go.transform().Find(name);
        return t ? &t->gameObject() : nullptr;
    }

private:
    static GameObject* Child(GameObject& parent, const std::string& name, Vector3 local,
                             Vector3 euler) {
        GameObject* go = GameObject::Create(name);
        // Attached without keeping the world position; the local position and angles set next
        // place the child relative to its parent.
        go->transform().SetParent(&parent.transform(), false);
        go->transform().SetLocalPosition(local);
        go->transform().SetLocalEulerAngles(euler);
        return go;
    }

    void BuildBanner() {
        GameObject* bannerObject = GameObject::Create("ObjectivePanel", false);
        // The spring scaling starts from zero, so the closed banner has zero scale as well as
        // being inactive.
        bannerObject->transform().SetLocalScale({0.f, 0.f, 0.f});
        banner = bannerObject->AddComponent<InteractionPanel>();
        banner->description =
            Child(*bannerObject, "Description", {}, {})->AddComponent<engine::Text>();
        // A short wait per character, as these tests care whether the banner is up and not how it
        // types.
        banner->typeCharacterOffset = 0.01f;
    }

    void BuildUnlockUi() {
        // On the HUD canvas, apart from the touch controls.
        GameObject* hud = GameObject::Create("Hud");
        // Bar and button both start inactive, so finding either one shown means that it was
        // switched on during the test.
        GameObject* barObject = GameObject::Create("ObjectiveBar", false);
        barObject->transform().SetParent(&hud->transform(), false);
        bar = barObject->AddComponent<engine::Slider>();
        GameObject* buttonObject = GameObject::Create("UnlockSecurity", false);
        buttonObject->transform().SetParent(&hud->transform(), false);
        unlockPicture = buttonObject->AddComponent<engine::Image>();
        unlockButton = buttonObject->AddComponent<engine::Button>();
        // Sits on the same object as the button, so hiding the button also deactivates the
        // component that receives the press.
        hold = buttonObject->AddComponent<UnlockSecurityButton>();
    }

    void BuildPlayer() {
        player = GameObject::Create("Player", false);
        // The tag is what makes a body count as the player for a machine; it is set before the
        // object becomes active.
        player->tag = "Player";
        player->transform().SetPosition(kOutside);
        player->AddComponent<engine::CharacterController>()->height = 1.f;
        auto* inventory = player->AddComponent<shooter::Inventory>();
        shooter::Weapon hands;
        hands.name = "hands";
        hands.owned = true;
        // One owned weapon, so the inventory handed to the manager is not empty.
        inventory->weapons = {hands};
        player->SetActive(true);
    }

    void BuildFigure() {
        // Figure and camera start inactive, which together with the active player is the state
        // FirstPerson describes.
        figure = GameObject::Create("ThirdPersonFigure", false);
        figure->AddComponent<engine::Animator>()->runtimeAnimatorController =
            engine::Resources::Load<engine::AnimatorController>("anim/figure");
        figureCam = GameObject::Create("ThirdPersonCamera", false);
    }

    void BuildAreas() {
        for (int a = 0; a < 2; ++a) {
            auto* area = GameObject::Create("Area" + std::to_string(a))
                             ->AddComponent<EnemySpawnersController>();
            // The second NPC of an area wakes this long after the first, so tests wait slightly
            // longer, 0.6 s, before looking at it.
            area->timeOffset = 0.5f;
            for (int i = 0; i < 2; ++i) {
                GameObject* npc =
                    GameObject::Create("Npc" + std::to_string(a) + std::to_string(i), false);
                // With the AI disabled a woken NPC does not act; its active flag alone tells
                // whether the area was started.
                npc->AddComponent<shooter::NpcAI>()->enabled = false;
                npcs.push_back(npc);
                area->spawners.push_back(npc);
            }
            areas.push_back(area);
        }
    }
};

} // namespace machine_test
