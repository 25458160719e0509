#pragma once
// A first-person player as mission scenes build it (controller, input, inventory, walker,
// camera child with the camera controller), a floor, boxes and a Damageable target, shared by
// the player-side kit tests.
#include <functional>
#include <string>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "kits/shooter/Damage.h"
#include "kits/shooter/Inventory.h"
#include "kits/shooter/Player.h"
#include "kits/shooter/PlayerCamera.h"
#include "kits/shooter/PlayerInput.h"
#include "kits/shooter/Walker.h"

namespace player_test {

using namespace engine;

inline constexpr int kPlayerLayer = 8;
inline constexpr int kEnemyLayer = 13;

inline shooter::Weapon MakeWeapon(std::string name, int magazine, int bullets, int ammunition,
                                  bool owned = true) {
    shooter::Weapon w;
    w.name = std::move(name);
    w.magazineSize = magazine;
    w.bulletsInMagazine = bullets;
    w.ammunition = ammunition;
    w.owned = owned;
    w.damage = 10.f;
    w.fireInterval = 0.1f;
    w.reloadTime = 0.5f;
    return w;
}

struct PlayerRig {
    GameObject* go = nullptr;
    GameObject* cameraObject = nullptr;
    shooter::Player* player = nullptr;
    shooter::PlayerInput* input = nullptr;
    shooter::Inventory* inventory = nullptr;
    shooter::Walker* walker = nullptr;
    shooter::PlayerCamera* camera = nullptr;

    Vector3 position() const { return go->transform().position(); }
};

// A player standing with its feet at `feet`, facing +Z, holding slot 1 ("rifle": 5 in the
// magazine, 7 in reserve) with slot 0 empty-handed. `configure` runs on the inactive object
// before it wakes (add a hit processor subclass, a saver, ...). P is the player class.
template <class P = shooter::Player>
PlayerRig MakePlayer(Vector3 feet = {0, 0, 0},
                     const std::function<void(PlayerRig&)>& configure = {}) {
    PlayerRig rig;
    rig.go = GameObject::Create("Player", false);
    rig.go->tag = "Player";
    rig.go->SetLayer(kPlayerLayer);
    rig.go->transform().SetPosition(feet + Vector3{0, 1, 0}); // height 2: the centre is 1 up
    rig.go->AddComponent<CharacterController>();
    rig.input = rig.go->AddComponent<shooter::PlayerInput>();
    rig.input->readDevice = false;
    rig.inventory = rig.go->AddComponent<shooter::Inventory>();
    rig.inventory->weapons = {MakeWeapon("hands", 0, 0, 0), MakeWeapon("rifle", 5, 5, 7)};
    rig.inventory->currentSlot = 1;
    rig.walker = rig.go->AddComponent<shooter::Walker>();

    rig.cameraObject = GameObject::Create("Camera");
    rig.cameraObject->transform().SetParent(&rig.go->transform(), false);
    rig.cameraObject->transform().SetLocalPosition({0, 0.6f, 0});
    rig.cameraObject->tag = "MainCamera";
    rig.cameraObject->AddComponent<Camera>();
    rig.camera = rig.cameraObject->AddComponent<shooter::PlayerCamera>();

    if (configure) configure(rig);
    rig.player = rig.go->AddComponent<P>();
    rig.go->SetActive(true);
    return rig;
}

inline GameObject* Box(const std::string& name, Vector3 position, Vector3 size, int layer = 0,
                       bool trigger = false) {
    GameObject* go = GameObject::Create(name, false);
    go->SetLayer(layer);
    go->transform().SetPosition(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    go->SetActive(true);
    return go;
}

inline GameObject* Floor() {
    return Box("Floor", {0, -0.5f, 0}, {400, 1, 400});
}

// Something shots can hurt: records every DamageInfo it receives (and a line in `log`).
class TestTarget : public Behaviour, public shooter::Damageable {
public:
    std::vector<shooter::DamageInfo> hits;
    std::vector<std::string>* log = nullptr;

    void ApplyDamage(const shooter::DamageInfo& info) override {
        hits.push_back(info);
        if (log) log->push_back("damage " + gameObject().name);
    }
    bool IsDead() const override { return false; }
};

// A target box on the enemy layer whose near face is `distance` in front of the camera.
inline TestTarget* Target(float distance, int layer = kEnemyLayer, std::string name = "Target") {
    GameObject* go = Box(name, {0, 1.6f, distance + 0.5f}, {2, 2, 1}, layer);
    return go->AddComponent<TestTarget>();
}

} // namespace player_test
