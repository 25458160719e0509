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
        leaf.movingObject->SetActive(false);
    AfterUnLockMachine();
    if (isObjectiveMachine) {
        // Counts as complete without banner or event: it was completed before the save.
        manager.SetObjectStatus(objectiveIndex - 1);
        AfterUnLockMachine();
    }
    manager.UnRegisterThisMachine(this);
    gameObject().SetActive(false);
    enabled = false;
}

// ---- After unlocking, every frame ----

void ObjectiveMachine::Update() {
    if (!isUnLocked) return;
    if (!isDoor) {
        FinishMachine();
        return;
    }
    if (isMoving) StepDoors();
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

void ObjectiveMachine::FinishDoors() {
    myGameManager& manager = Manager();
    isUnLocked = true;
    for (const MovingObjects& leaf : movingObjects)
        leaf.movingObject->SetActive(false);
    AfterUnLockMachine();
    manager.EnableFirstPerson();
    if (isObjectiveMachine) manager.CompleteObjective(objectiveIndex);
    if (isSpawnEnemy) manager.InitializeSpawnerController(spawnerIndex);
    manager.UnRegisterThisMachine(this);
    enabled = false;
    ReportDone();
}

void ObjectiveMachine::FinishMachine() {
    myGameManager& manager = Manager();
    AfterUnLockMachine();
    manager.EnableFirstPerson();
    if (isObjectiveMachine) manager.CompleteObjective(objectiveIndex);
    manager.UnRegisterThisMachine(this);
    gameObject().SetActive(false);
    enabled = false;
    ReportDone();
}

// Every finished machine, door or not, tells the saver on its object, so that a later save
// records it as unlocked and a loaded game restores it finished.
void ObjectiveMachine::ReportDone() {
    if (auto* saver = GetComponent<ObjectsSaver>()) saver->DestroyHook();
}
