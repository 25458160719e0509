#include "game/mission/ObjectiveMachine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/Visitor.h"
#include "engine/render/Sprite.h"
#include "game/hud/ObjectsSaver.h"
#include "game/mission/ObjectData.h"
#include "game/mission/myGameManager.h"

namespace {

// The first leaf counts as arrived this close to its open position.
constexpr float kArrivalDistance = 0.01f;

myGameManager& Manager() {
    return *myGameManager::Instance;
}

} // namespace

void ObjectiveMachine::Reflect(engine::Visitor& v) {
    v.Field("isObjectiveMachine", isObjectiveMachine);
    v.Field("isDoor", isDoor);
    v.Field("objectiveIndex", objectiveIndex);
    v.Field("count", count);
    v.Field("speed", speed);
    v.Field("animOffset", animOffset);
    v.Field("movingObjects", movingObjects);
    v.Field("objectsToUnActive", objectsToUnActive);
    v.Field("cameraPos", cameraPos);
    v.Field("thirdPersonPos", thirdPersonPos);
    v.Field("spr_Objective", spr_Objective);
    v.Field("initialPosition", initialPosition);
    v.Field("isUnLocked", isUnLocked);
    v.Field("isRegisteredToGM", isRegisteredToGM);
    v.Field("isMoving", isMoving);
    v.Field("myCollider", myCollider);
    v.Field("isSpawnEnemy", isSpawnEnemy);
    v.Field("spawnerIndex", spawnerIndex);
    v.Field("isObjectivesToComplete", isObjectivesToComplete);
    v.Field("completedObjectIndex", completedObjectIndex);
}

// ---- State ----

void ObjectiveMachine::Awake() {
    InitMachine();
}

void ObjectiveMachine::InitMachine() {
    myCollider = GetComponent<engine::BoxCollider>();
    isUnLocked = false;
    isRegisteredToGM = false;
    isMoving = false;
    if (!isDoor) return;
    for (MovingObjects& leaf : movingObjects)
        leaf.initialPostion = &leaf.movingObject->transform();
}

// ---- The player at the machine ----

void ObjectiveMachine::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (isRegisteredToGM || isUnLocked) return;
    isRegisteredToGM = true;
    Manager().RegisterThisMachine(this);
}

void ObjectiveMachine::OnTriggerExit(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    isRegisteredToGM = false;
    Manager().UnRegisterThisMachine(this);
}

// ---- Unlocking ----

void ObjectiveMachine::AfterUnLockMachine() {
    for (const auto& object : objectsToUnActive)
        object->SetActive(false);
}

void ObjectiveMachine::UnlockedSecurity() {
    myCollider->enabled = false;
    isMoving = true;
    if (auto* sound = GetComponent<engine::AudioSource>()) sound->enabled = false;
    isUnLocked = true;
}

void ObjectiveMachine::UnlockSecurityMachine(ObjectsSaver* /*saver*/) {
    myGameManager& manager = Manager();
    isUnLocked = true;
    for (const MovingObjects& leaf : movingObjects)
        if (engine::GameObject* leafObject = leaf.movingObject.get()) leafObject->SetActive(false);
    AfterUnLockMachine();
    manager.UnRegisterThisMachine(this);
    gameObject().SetActive(false);
    enabled = false;
    // Counts as complete without banner or event: it was completed before the save. Last, so
    // that an objective number outside the list still leaves the machine restored.
    if (isObjectiveMachine) {
        manager.SetObjectStatus(objectiveIndex - 1);
        AfterUnLockMachine();
    }
}

// ---- After unlocking, every frame ----

void ObjectiveMachine::Update() {
    if (!isUnLocked) return;
    if (!isDoor) {
        FinishMachine();
        return;
    }
    if (!isMoving) return;
    try {
        StepDoors();
    } catch (...) {
        // Doors that cannot move (a leaf missing from the scene) count as open: the machine
        // finishes once, and the fault is logged once rather than on every frame.
        if (enabled) FinishDoors();
        throw;
    }
}

void ObjectiveMachine::StepDoors() {
    const float maxStep = speed * engine::Time::deltaTime();
    for (const MovingObjects& leaf : movingObjects) {
        engine::GameObject& leafObject = *leaf.movingObject;
        if (auto* sound = leafObject.GetComponent<engine::AudioSource>(); sound && !sound->enabled)
            sound->enabled = true;
        engine::Transform& placement = *leaf.initialPostion;
        placement.SetLocalPosition(engine::MoveTowards(
            placement.localPosition(), leaf.targetPosition->localPosition(), maxStep));
    }
    // The cut-in watches the doors open; the first leaf decides when they are open.
    const MovingObjects& first = movingObjects.at(0);
    if (engine::Distance(first.initialPostion->localPosition(),
                         first.targetPosition->localPosition()) < kArrivalDistance)
        FinishDoors();
}

// Both finishes switch the machine off before their first effect, and leave the manager and tell
// the saver even when an effect fails (an objective or spawn area number outside the manager's
// lists): the fault is logged once and the finish is never retried on the next frame.
void ObjectiveMachine::FinishDoors() {
    isUnLocked = true;
    enabled = false;
    try {
        myGameManager& manager = Manager();
        for (const MovingObjects& leaf : movingObjects)
            if (engine::GameObject* leafObject = leaf.movingObject.get())
                leafObject->SetActive(false);
        AfterUnLockMachine();
        manager.EnableFirstPerson();
        if (isObjectiveMachine) manager.CompleteObjective(objectiveIndex);
        if (isSpawnEnemy) manager.InitializeSpawnerController(spawnerIndex);
    } catch (...) {
        Conclude();
        throw;
    }
    Conclude();
}

void ObjectiveMachine::FinishMachine() {
    enabled = false;
    try {
        myGameManager& manager = Manager();
        AfterUnLockMachine();
        manager.EnableFirstPerson();
        if (isObjectiveMachine) manager.CompleteObjective(objectiveIndex);
    } catch (...) {
        Conclude();
        throw;
    }
    Conclude();
}

void ObjectiveMachine::Conclude() {
    // The saver hears of it first: a step below that fails must not cost the saved unlock.
    ReportDone();
    if (myGameManager* manager = myGameManager::Instance.get())
        manager->UnRegisterThisMachine(this);
    if (!isDoor) gameObject().SetActive(false);
}

// Every finished machine, door or not, tells the saver on its object, so that a later save
// records it as unlocked and a loaded game restores it finished.
void ObjectiveMachine::ReportDone() {
    if (auto* saver = GetComponent<ObjectsSaver>()) saver->DestroyHook();
}
