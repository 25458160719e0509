#pragma once
// PlayerCamera: the camera controller of the first-person player. It sits on the camera object,
// a child of the player: the yaw turns the player's body, the pitch tilts the camera. In
// third-person mode the camera backs off behind and above the head, looking the same way.
//
// The player component feeds it the look input once per frame (Look). The far clip plane of its
// camera can be set from mission code (SetFarClipPlane).
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace engine {
class Camera;
}

namespace shooter {

class PlayerCamera : public engine::Behaviour {
public:
    // ---- Scene settings ----
    engine::Ref<engine::Transform> body; // turned by the yaw; the parent when not set
    float sensitivity = 2.f;             // degrees per unit of look input
    float minPitch = -80.f;              // looking up (negative x is up)
    float maxPitch = 80.f;
    float thirdPersonDistance = 3.f; // behind the head
    float thirdPersonHeight = 0.5f;  // above the head

    // ---- Run-time state: the look angles ----
    float lookAngleX = 0.f; // pitch, degrees
    float lookAngleY = 0.f; // yaw, degrees

    void Reflect(engine::Visitor& v) override;

    // ---- Looking ----
    // `delta`: x turns right, y looks up, in input units. A body turned by other code since the
    // camera last turned it (a spawn or hand-over placement) is looked around from its new
    // heading.
    void Look(engine::Vector2 delta);
    // Sets both angles (pitch clamped) and places body and camera at once.
    void SetLookAngles(float x, float y);

    // ---- View mode ----
    bool isThirdPerson() const { return thirdPerson_; }
    void SetThirdPerson(bool thirdPerson);

    // ---- The camera ----
    // The camera on this object, else the main camera; null when there is none.
    engine::Camera* camera() const;
    float farClipPlane() const; // 0 without a camera
    void SetFarClipPlane(float distance);

protected:
    void Awake() override;

private:
    void Apply();

    engine::Vector3 eyePosition_{0.f, 0.f, 0.f};         // local placement in first person
    engine::Quaternion appliedBody_{1.f, 0.f, 0.f, 0.f}; // the body rotation last set here
    bool thirdPerson_ = false;
    bool awake_ = false;
};

} // namespace shooter
