#pragma once
// SkyDiverHelicopter: the transport helicopter of the sky-diving sequence. It spins its rotors,
// opens its doors and, once the diver has boarded (Fly), flies him to the drop point:
//
//   Idle    waits 2.5 s (the diver climbs to his holding point)
//   Fly     rises straight up to half the height of the drop point
//   Target  flies straight to the drop point while turning toward it; on arrival the screen
//           fades, the diver gets ReadyForJump and the rotors stop after one more step
//   Jump    the flight has ended
//
// The flight advances `speed` x the fixed physics step per frame (so its speed per second
// follows the frame rate); arrivals snap to their target when the step reaches it. Doors swing
// between their Euler angles (or are driven by an animator's "IsOpen"); the door angles are
// compared as rotations, so an angle read back as 270 equals -90.
//
// Sections: records · scene settings · run-time state · flight · rotors · doors.
#include <string>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace engine {
class Animator;
}

namespace SkyDiver {

// ---- Records ----
struct Wings {
    std::string name = "wing"; // a label only
    engine::Ref<engine::Transform> wingTransform;
    engine::Vector3 rotation{0.f}; // degrees per second about the rotor's own axes
    void Reflect(engine::Visitor& v);
};

struct Door {
    std::string name;
    engine::Ref<engine::Transform> doorTransform;
    engine::Vector3 openAngle{0.f};  // local Euler angles when open
    engine::Vector3 closeAngle{0.f}; // and when closed
    void Reflect(engine::Visitor& v);
};

class SkyDiverHelicopter : public engine::Behaviour {
public:
    enum class States : int32_t { Idle = 0, Fly = 1, Target = 2, Jump = 3 };

    // ---- Scene settings and run-time state, in declaration order ----
    States currentState = States::Idle;
    engine::Vector3 cameraPosition{0.f};               // written by the diver
    engine::Ref<engine::Transform> targetPostion;      // the drop point
    engine::Ref<engine::Transform> playerHoldingPoint; // where the diver hangs in the door
    engine::Ref<engine::Transform> ladder;             // hidden when the jump is prepared
    float speed = 6.f;                                 // flight factor; also drives the doors
    std::vector<Wings> wings;
    engine::Vector3 upPosition{0.f};
    engine::Quaternion lookRotation{1.f, 0.f, 0.f, 0.f};
    bool isWingsRotate = false;
    bool isDoorAnimator = false;
    std::vector<Door> doors;
    engine::Ref<engine::Animator> doorAnimator;
    bool isDone = false;
    bool isOpen = false;
    float tempDoorSpeed = 0.f;

    void Reflect(engine::Visitor& v) override;

    // ---- Flight ----
    // Restarts the flight routine (called by the diver when he boards).
    void Fly();
    engine::Routine Controller();

    // ---- Rotors ----
    // Keeps the rotors turning once per frame (true) or stops them after one more step (false).
    // An audio source on the helicopter is the rotors' sound and runs as long as they turn.
    void WingsRotation(bool isTrue);
    void WingsRotation(); // one rotor step
    engine::Routine Rotation();

    // ---- Doors ----
    void OpenDoor(bool open);
    engine::Routine AutomaticDoorSystem();

protected:
    void Awake() override;

private:
    void StepFly();
    void StepTarget();
    // Moves toward `point` by the fixed step / distance x speed; true on arrival.
    bool FlyToward(const engine::Vector3& point);
};

} // namespace SkyDiver
