#pragma once
// The pieces of the main mission around the checkpoint chain's test scene (ChainScene), each
// beside its checkpoint: the objective rifle and the sniper rifle, the five sniper-stage enemies,
// the terminal and the Villain in the partner stage, the jeep, the hard disk, the helicopter and
// the CaptainVillain in the captain stage.
#include <string>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "kits/minimap/MinimapMarker.h"
#include "game/kit/GameExplosive.h"
#include "game/kit/GameWeaponPickup.h"
#include "game/world/DisableTrigger.h"
#include "game/world/blueprintpack.h"
#include "tests/game/kit/KitHookScene.h"
#include "tests/game/mission/CheckPointControllerFixture.h"

namespace missionpieces {

using cptest::ChainScene;
using engine::Vector3;

// Where a checkpoint's own pieces stand: beside the checkpoint, off the road between two.
inline Vector3 Beside(const ChainScene& s, int checkpoint, float x = 0.f) {
    return s.PositionOf(checkpoint) + Vector3{x, 0.f, 9.f};
}

inline engine::GameObject* Placed(const std::string& name, const Vector3& at,
                                  engine::GameObject* parent = nullptr) {
    engine::GameObject* go = engine::GameObject::Create(name, false);
    if (parent) go->transform().SetParent(&parent->transform(), false);
    go->transform().SetPosition(at);
    return go;
}

inline engine::BoxCollider* AddBox(engine::GameObject& go, const Vector3& size, bool trigger) {
    auto* box = go.AddComponent<engine::BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return box;
}

struct MissionPieces {
    GameWeaponPickup* rifle = nullptr;      // beside 3, completes objective 1 and shows 4
    GameWeaponPickup* sniper = nullptr;     // beside 5, raises the balcony wall
    std::vector<kithook_test::Npc> snipers; // under the sniper stage
    DisableTrigger* terminal = nullptr;     // in the partner stage, shows 7
    kithook_test::Npc villain;              // in the partner stage
    GameExplosive* jeep = nullptr;
    engine::GameObject* disk = nullptr;
    GameExplosive* heli = nullptr;
    kithook_test::Npc captainVillain; // in the captain stage
};

inline GameWeaponPickup* AddPickup(const std::string& name, const Vector3& at, const char* weapon) {
    engine::GameObject* go = Placed(name, at);
    AddBox(*go, {2.f, 3.f, 2.f}, true);
    auto* pickup = go->AddComponent<GameWeaponPickup>();
    pickup->weapon.name = weapon;
    go->SetActive(true);
    return pickup;
}

// A vehicle stage object made explosive: two pistol shots, its intact model and wreck.
inline GameExplosive* MakeVehicle(engine::GameObject& stage, const Vector3& at) {
    stage.transform().SetPosition(at);
    AddBox(stage, {2.f, 2.f, 3.f}, false);
    auto* explosive = stage.AddComponent<GameExplosive>();
    explosive->health = 30.f;
    explosive->radius = 0.f;
    engine::GameObject* intact = Placed(stage.name + "Model", at, &stage);
    intact->SetActive(true);
    explosive->movObject = {intact, Placed(stage.name + "Wreck", {0.f, -50.f, 0.f})};
    return explosive;
}

inline MissionPieces BuildMissionPieces(ChainScene& s) {
    MissionPieces p;
    p.rifle = AddPickup("AssaultRifle", Beside(s, 3), "ak47");
    p.rifle->objective = true;
    p.rifle->NextIndex = 4;
    p.sniper = AddPickup("SniperRifle", Beside(s, 5, 6.f), "sniper");
    p.sniper->sniperGun = true;
    for (int k = 0; k < 5; ++k)
        p.snipers.push_back(kithook_test::MakeNpc(
            "Sniper" + std::to_string(k), Beside(s, 5, 2.f * k - 4.f) + Vector3{0.f, 0.f, 6.f},
            EnemyType::Sniper, [&](kithook_test::Npc& n) {
                n.damage->hitBySniperEnemy = true;
                n.root->transform().SetParent(&s.sniperEnemies->transform(), true);
            }));

    engine::GameObject* terminal = Placed("Terminal", Beside(s, 6), s.partnerAssets);
    AddBox(*terminal, {3.f, 3.f, 3.f}, true);
    terminal->AddComponent<minimap::MinimapMarker>();
    p.terminal = terminal->AddComponent<DisableTrigger>();
    p.terminal->anim_time = 2.f;
    p.terminal->camPos = &Placed("TerminalCam", Beside(s, 6, 2.f), terminal)->transform();
    p.terminal->charPos = &Placed("TerminalSeat", Beside(s, 6, 1.f), terminal)->transform();
    terminal->SetActive(true);
    p.villain = kithook_test::MakeNpc(
        "Villain", Beside(s, 7), EnemyType::Villain, [&](kithook_test::Npc& n) {
            n.root->transform().SetParent(&s.partnerAssets->transform(), true);
        });

    p.jeep = MakeVehicle(*s.jeep, Beside(s, 8));
    p.jeep->isJeep = true;
    p.disk = s.hardDisk;
    p.disk->transform().SetPosition(Beside(s, 9));
    AddBox(*p.disk, {1.f, 2.f, 1.f}, true);
    p.disk->AddComponent<minimap::MinimapMarker>();
    p.disk->AddComponent<blueprintpack>();
    p.heli = MakeVehicle(*s.normalHeli, Beside(s, 10));
    p.heli->isHeli = true;
    p.captainVillain = kithook_test::MakeNpc(
        "CaptainVillain", Beside(s, 11), EnemyType::CaptainVillain, [&](kithook_test::Npc& n) {
            n.root->transform().SetParent(&s.captainHostage->transform(), true);
        });
    return p;
}

} // namespace missionpieces
