/*
 * Builds the small scenes of the physics tests and records which callbacks arrive. The builders
 * create an object inactive, set up its components and only then activate it, so physics first
 * meets it with its final shape and position. A Recorder added to such an object turns each
 * trigger or collision callback into a line of text, in order of arrival, which a test then
 * counts.
 */
#pragma once
// Small scene builders and a callback recorder shared by the physics tests.
#include <string>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using namespace engine;

// Writes one line per callback: "TriggerEnter Other", "CollisionExit Other", ...
class Recorder : public Behaviour {
public:
    std::vector<std::string> lines;
    // Matches whole lines, so "CollisionEnter Wall" does not count "CollisionEnter Wall2".
    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : lines)
            n += l == line;
        return n;
    }
    // Filled by CollisionEnter only; stay and exit leave it as it was.
    Collision lastCollision;

protected:
    void OnTriggerEnter(Collider& o) override {
        lines.push_back("TriggerEnter " + o.gameObject().name);
    }
    void OnTriggerStay(Collider& o) override {
        lines.push_back("TriggerStay " + o.gameObject().name);
    }
    void OnTriggerExit(Collider& o) override {
        lines.push_back("TriggerExit " + o.gameObject().name);
    }
    void OnCollisionEnter(Collision& c) override {
        lines.push_back("CollisionEnter " + c.gameObject->name);
        lastCollision = c;
    }
    void OnCollisionStay(Collision& c) override {
        lines.push_back("CollisionStay " + c.gameObject->name);
    }
    void OnCollisionExit(Collision& c) override {
        lines.push_back("CollisionExit " + c.gameObject->name);
    }
};

inline GameObject* Box(const std::string& name, Vector3 position, Vector3 size,
                       bool trigger = false) {
    GameObject* go = GameObject::Create(name, false);
    go->transform().SetPosition(position);
    auto* box = go->AddComponent<BoxCollider>();
    // Full edge lengths, not half extents: a floor 1 thick centred at y = -0.5 has its top at y =
    // 0.
    box->size = size;
    box->isTrigger = trigger;
    go->SetActive(true);
    return go;
}

inline GameObject* Ball(const std::string& name, Vector3 position, float radius,
                        bool kinematic = false) {
    GameObject* go = GameObject::Create(name, false);
    go->transform().SetPosition(position);
    go->AddComponent<SphereCollider>()->radius = radius;
    // A kinematic ball stays where it is put, while the default one falls and collides.
    go->AddComponent<Rigidbody>()->isKinematic = kinematic;
    go->SetActive(true);
    return go;
}

} // namespace physics_test
