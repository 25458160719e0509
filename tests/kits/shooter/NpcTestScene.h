#pragma once
// Small scenes for the NPC tests: a walkable floor, walls, a stand-in player tagged "Player"
// that records the hits it takes, and an NPC built the way the game's templates are (agent, AI,
// damage, attack on the root; body parts, model and corpse as children).
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavWalkable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "kits/shooter/BodyPart.h"
#include "kits/shooter/Damage.h"
#include "kits/shooter/NpcAI.h"
#include "kits/shooter/NpcAttack.h"
#include "kits/shooter/NpcDamage.h"

namespace npctest {

using engine::GameObject;
using engine::Vector3;

// Something that takes damage and remembers every hit.
class DamageTarget : public engine::Behaviour, public shooter::Damageable {
public:
    float health = 100.f;
    std::vector<shooter::DamageInfo> hits;

    void ApplyDamage(const shooter::DamageInfo& info) override {
        hits.push_back(info);
        health -= info.amount;
    }
    bool IsDead() const override { return health <= 0.f; }
    float taken() const {
        float sum = 0.f;
        for (const auto& h : hits)
            sum += h.amount;
        return sum;
    }
};

// A static box; walkable ground when `walkable`.
inline GameObject* AddBlock(const std::string& name, const Vector3& center, const Vector3& size,
                            bool walkable) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(center);
    go->AddComponent<engine::BoxCollider>()->size = size;
    if (walkable) go->AddComponent<engine::NavWalkable>();
    return go;
}

// Ground with its top at y = 0, centred on the origin.
inline GameObject* AddFloor(float side = 40.f) {
    return AddBlock("Floor", {0.f, -0.1f, 0.f}, {side, 0.2f, side}, true);
}

// The stand-in player: a capsule standing on the floor at `at`, tagged "Player". The kinematic
// body keeps it out of the nav mesh, as the real player's character controller is.
inline DamageTarget* AddPlayer(const Vector3& at) {
    GameObject* go = GameObject::Create("Player", false);
    go->tag = "Player";
    go->transform().SetPosition(at);
    auto* capsule = go->AddComponent<engine::CapsuleCollider>();
    capsule->center = {0.f, 1.f, 0.f};
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    auto* target = go->AddComponent<DamageTarget>();
    target->health = 1000.f;
    go->SetActive(true);
    return target;
}

// A child of `parent`, active in itself unless told otherwise.
inline GameObject* Child(GameObject& parent, const std::string& name, bool active = true) {
    GameObject* go = GameObject::Create(name, false);
    go->transform().SetParent(&parent.transform(), false);
    go->SetActive(active);
    return go;
}

struct NpcParts {
    GameObject* root = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    shooter::NpcAI* ai = nullptr;
    shooter::NpcDamage* damage = nullptr;
    shooter::NpcAttack* attack = nullptr;
    shooter::BodyPart* body = nullptr; // torso, multiplier 1
    shooter::BodyPart* head = nullptr; // multiplier 2
    GameObject* model = nullptr;
    GameObject* corpse = nullptr;
};

// An NPC standing at `at`, built inactive with the AI type A and the damage type D; the caller
// sets fields and activates `root`.
template <class A = shooter::NpcAI, class D = shooter::NpcDamage>
NpcParts MakeNpc(const Vector3& at, const std::string& name = "Npc") {
    NpcParts n;
    n.root = GameObject::Create(name, false);
    n.root->transform().SetPosition(at);
    n.agent = n.root->AddComponent<engine::NavMeshAgent>();
    n.ai = n.root->AddComponent<A>();
    n.damage = n.root->AddComponent<D>();
    n.attack = n.root->AddComponent<shooter::NpcAttack>();

    GameObject* torso = Child(*n.root, "Torso");
    auto* box = torso->AddComponent<engine::BoxCollider>();
    box->center = {0.f, 1.f, 0.f};
    box->size = {0.6f, 1.2f, 0.4f};
    n.body = torso->AddComponent<shooter::BodyPart>();

    GameObject* head = Child(*n.root, "Head");
    auto* sphere = head->AddComponent<engine::SphereCollider>();
    sphere->center = {0.f, 1.8f, 0.f};
    sphere->radius = 0.15f;
    n.head = head->AddComponent<shooter::BodyPart>();
    n.head->isHead = true;
    n.head->multiplier = 2.f;

    n.model = Child(*n.root, "Model");
    n.corpse = Child(*n.root, "Corpse", false);
    n.damage->livingModel = n.model;
    n.damage->deadReplacement = n.corpse;
    return n;
}

// A hit as a weapon would deliver it: through FindDamageable on the collider's object.
inline void Shoot(GameObject& part, float amount, bool byPlayer = true, float distance = 5.f,
                  shooter::DamageSource source = shooter::DamageSource::Bullet) {
    shooter::DamageInfo info;
    info.amount = amount;
    info.point = part.transform().position();
    info.distance = distance;
    info.source = source;
    info.byPlayer = byPlayer;
    shooter::Damageable* target = shooter::FindDamageable(part);
    if (target) target->ApplyDamage(info);
}

} // namespace npctest
