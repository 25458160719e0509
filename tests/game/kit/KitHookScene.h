#pragma once
// The game's kit pieces in the chain's test scene: NPCs with the game's damage component, shot
// down by the player's own pistol.
#include <string>
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "kits/shooter/BodyPart.h"
#include "game/kit/GameNpcAI.h"
#include "game/kit/GameNpcAttack.h"
#include "game/kit/GameNpcDamage.h"

namespace kithook_test {

using engine::GameObject;
using engine::Vector3;

struct Npc {
    GameObject* root = nullptr;
    GameNpcDamage* damage = nullptr;
    GameObject* nameTag = nullptr; // child 0
    GameObject* marker = nullptr;  // child 1: shown over a living enemy
    GameObject* torso = nullptr;   // child 2, where the shots go
    GameObject* corpse = nullptr;  // template, off

    Vector3 aimPoint() const { return torso->transform().position(); }
};

// An NPC standing at `at` (the mind and gun off: a target that stands still), one pistol shot
// from death, built the way the game's soldier template is. `configure` runs before it wakes.
template <class F>
Npc MakeNpc(const std::string& name, const Vector3& at, EnemyType type, F configure) {
    Npc n;
    n.root = GameObject::Create(name, false);
    n.root->transform().SetPosition(at);
    auto* ai = n.root->AddComponent<GameNpcAI>();
    ai->enemyType = type;
    ai->enabled = false;
    n.damage = n.root->AddComponent<GameNpcDamage>();
    n.damage->enemyType = type;
    n.damage->hitPoints = 10.f;
    n.damage->slowMotionSeconds = 0.f;
    auto* attack = n.root->AddComponent<GameNpcAttack>();
    attack->enemyType = type;
    attack->enabled = false;
    auto child = [&](const char* childName, bool active = true) {
        GameObject* go = GameObject::Create(childName, active);
        go->transform().SetParent(&n.root->transform(), false);
        return go;
    };
    n.nameTag = child("NameTag");
    n.marker = child("Marker");
    n.torso = child("Torso");
    n.torso->transform().SetLocalPosition({0.f, 0.f, 0.f});
    n.torso->AddComponent<engine::BoxCollider>()->size = {0.8f, 1.8f, 0.6f};
    n.torso->AddComponent<shooter::BodyPart>();
    n.corpse = child("Corpse", false);
    n.damage->deadReplacement = n.corpse;
    configure(n);
    n.root->SetActive(true);
    return n;
}

inline Npc MakeNpc(const std::string& name, const Vector3& at, EnemyType type) {
    return MakeNpc(name, at, type, [](Npc&) {});
}

} // namespace kithook_test
