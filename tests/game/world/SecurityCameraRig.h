#pragma once
// A security camera as the mission scene builds it, for the chain's test scene: the camera
// object (solid box the shots meet, sweep Animator, CameraController) with its body renderer,
// red and green halos, the detection part (trigger volume in front of the camera with the alarm),
// the detection cone's renderer beside it, the explosion effect and the wreck (both off), and its
// saver under the key "cam1".
#include <string>
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/hud/ObjectsSaver.h"
#include "game/world/CameraController.h"
#include "game/world/CameraEventHandler.h"

namespace camera_test {

using engine::GameObject;
using engine::Vector3;

struct SecurityCamera {
    GameObject* root = nullptr;
    CameraController* controller = nullptr;
    ObjectsSaver* saver = nullptr;
    engine::Animator* sweep = nullptr;
    engine::MeshRenderer* body = nullptr;
    GameObject* haloRed = nullptr;
    GameObject* haloGreen = nullptr;
    GameObject* detector = nullptr;
    CameraEventHandler* handler = nullptr;
    engine::AudioSource* alarm = nullptr;
    engine::MeshRenderer* cone = nullptr;
    GameObject* explosion = nullptr;
    GameObject* wreck = nullptr;

    Vector3 position() const { return root->transform().position(); }
    // A point inside the detection volume, on the ground.
    Vector3 inCone() const { return conePoint; }
    Vector3 conePoint{0.f, 0.f, 0.f};
};

inline GameObject* Child(GameObject& parent, const std::string& name, const Vector3& local = {},
                         bool active = true) {
    GameObject* go = GameObject::Create(name, active);
    go->transform().SetParent(&parent.transform(), false);
    go->transform().SetLocalPosition(local);
    return go;
}

// The camera at `at`, its detection volume 6 units deep towards -z (towards the player), ending
// 2 units before the camera. Woken unless `wake` is false.
inline SecurityCamera MakeSecurityCamera(const Vector3& at, int32_t hitPoints = 0,
                                         bool wake = true) {
    SecurityCamera c;
    c.root = GameObject::Create("SecurityCamera", false);
    c.root->transform().SetPosition(at);
    c.root->AddComponent<engine::BoxCollider>()->size = {1.f, 1.f, 1.f};
    c.sweep = c.root->AddComponent<engine::Animator>();
    c.controller = c.root->AddComponent<CameraController>();
    c.controller->hitPoints = hitPoints;
    c.saver = c.root->AddComponent<ObjectsSaver>();
    c.saver->key = "cam1";
    c.saver->isCamera = true;
    GameObject* body = Child(*c.root, "Body");
    c.body = body->AddComponent<engine::MeshRenderer>();
    c.haloRed = Child(*c.root, "HaloRed", {}, false);
    c.haloGreen = Child(*c.root, "HaloGreen");
    c.detector = Child(*c.root, "Detector", {0.f, -1.f, -5.f});
    auto* volume = c.detector->AddComponent<engine::BoxCollider>();
    volume->isTrigger = true;
    volume->size = {4.f, 4.f, 6.f};
    c.alarm = c.detector->AddComponent<engine::AudioSource>();
    c.handler = c.detector->AddComponent<CameraEventHandler>();
    c.cone = Child(*c.root, "Cone", {0.f, -1.f, -5.f})->AddComponent<engine::MeshRenderer>();
    c.handler->triDetector_mat = c.cone;
    c.explosion = Child(*c.root, "Explosion", {}, false);
    c.wreck = Child(*c.root, "Wreck", {}, false);

    c.controller->obj_Camera = &body->transform();
    c.controller->haloRed = c.haloRed->AddComponent<engine::Light>();
    c.controller->haloGreen = c.haloGreen->AddComponent<engine::Light>();
    c.controller->eventHandler = c.handler;
    c.controller->particleEffect = c.explosion;
    c.controller->destroyedCamera = c.wreck;
    c.conePoint = c.detector->transform().position();
    if (wake) c.root->SetActive(true);
    return c;
}

} // namespace camera_test
