#pragma once
// ObjectiveMachine: a hackable security machine.
//
// When the player (an object tagged "Player") walks into the machine's box trigger volume, the
// machine registers with the mission manager, which shows the hold-to-unlock button with
// `spr_Objective`; leaving unregisters it again (button hidden, bar back to 0). While the button
// is held the manager fills the unlock bar, one step per frame, behind a third-person cut-in
// placed at `thirdPersonPos` / `cameraPos`; when the bar is full it calls UnlockedSecurity. A
// machine with `isObjectivesToComplete` cannot be hacked before objective
// `completedObjectIndex` is complete.
//
// After unlocking, every frame:
// - a door machine (`isDoor`) slides its leaves towards their targets at `speed` local units per
//   second (scaled time); when the first leaf is within 0.01 of its target the leaves vanish,
//   `objectsToUnActive` are switched off, the player is back in first person, objective
//   `objectiveIndex` is completed (`isObjectiveMachine`), spawn area `spawnerIndex` wakes
//   (`isSpawnEnemy`), the machine's saver (ObjectsSaver on this object) is told and the
//   component stops;
// - any other machine does the same at once, without spawn area, and switches its own object
//   off; its saver is told as well, so a loaded game finds it unlocked either way.
// A finish whose objective or spawn area number lies outside the manager's lists still leaves
// the machine finished and switched off, with one logged error. Doors that cannot move (a leaf
// missing from the scene) finish at once the same way.
//
// Objective numbers follow the manager's numbering (n names list position n - 1).
#include <cstdint>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/mission/MovingObjects.h"

namespace engine {
class BoxCollider;
class GameObject;
class Sprite;
class Transform;
} // namespace engine

class ObjectsSaver;

class ObjectiveMachine : public engine::Behaviour {
public:
    // ---- Scene settings and run-time state, in declaration order ----
    bool isObjectiveMachine = false; // unlocking completes objective `objectiveIndex`
    bool isDoor = false;             // opens `movingObjects` before it finishes
    int32_t objectiveIndex = 0;      // objective number completed by this machine
    int32_t count = 0;               // size of the unlock bar (its maximum)
    float speed = 0.f;               // door-leaf speed, local units per second
    float animOffset = 0.f;          // the cut-in figure's animator float "State" (its pose)
    std::vector<MovingObjects> movingObjects;                       // door leaves
    std::vector<engine::Ref<engine::GameObject>> objectsToUnActive; // switched off on unlock
    engine::Ref<engine::Transform> cameraPos;       // placement of the cut-in camera
    engine::Ref<engine::Transform> thirdPersonPos;  // placement of the cut-in figure
    engine::Ref<engine::Sprite> spr_Objective;      // picture on the unlock button
    engine::Ref<engine::Transform> initialPosition; // scene reference only
    bool isUnLocked = false;                        // state: unlocked
    bool isRegisteredToGM = false;                  // state: the manager's current machine
    bool isMoving = false;                          // state: the door leaves are moving
    engine::Ref<engine::BoxCollider> myCollider;    // state: own trigger volume (creation)
    bool isSpawnEnemy = false;           // door machines: wake spawn area `spawnerIndex` when open
    int32_t spawnerIndex = 0;            // index into the manager's `spawners`
    bool isObjectivesToComplete = false; // hacking needs objective `completedObjectIndex`
    int32_t completedObjectIndex = 0;    // objective number that must be complete first

    void Reflect(engine::Visitor& v) override;

    // ---- State ----
    // Resets the state flags and finds the trigger volume; run at creation.
    void InitMachine();
    bool IsSecurityUnlocked() const { return isUnLocked; }
    void SetSecurityMachineStatus(bool status) { isUnLocked = status; }

    // ---- Unlocking ----
    // Switches off every object of `objectsToUnActive`.
    void AfterUnLockMachine();
    // The manager's call when the bar is full: volume off, machine sound off, unlocked, moving.
    void UnlockedSecurity();
    // Straight to the finished state without cut-in: a loaded game recorded this machine as
    // unlocked. `saver` (the machine's saver) is not used.
    void UnlockSecurityMachine(ObjectsSaver* saver);

protected:
    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void StepDoors();
    void FinishDoors();
    void FinishMachine();
    void Conclude(); // leaves the manager, switches a plain machine's object off, tells the saver
    void ReportDone();
};
