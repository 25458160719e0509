/*
 * Carries one destroyed-or-unlocked flag between a scene object and the mission manager. A saved
 * flag comes in through OnLoadObjectData, which updates the manager's record and then has the
 * camera or machine component take on that state. A new one goes out through DestroyHook, which
 * may run twice, from the object's component and on destruction; the second call passes the same
 * data again.
 */
#include "game/hud/ObjectsSaver.h"
#include <string>
#include "engine/core/GameObject.h"
#include "engine/reflect/Visitor.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/mission/ObjectiveMachine.h"
#include "game/mission/myGameManager.h"

using engine::PlayerPrefs;

void ObjectsSaver::Reflect(engine::Visitor& v) {
    v.Field("key", key);
    v.Field("isCamera", isCamera);
}

void ObjectsSaver::Start() {
    myGameManager::Instance->RegisterObjectsData(ObjectData{key, false, &gameObject()});
    if (PlayerPrefs::GetInt("playloadedGame", 0) == 1) OnLoadObjectData();
}

void ObjectsSaver::OnLoadObjectData() {
    const std::string slot = std::to_string(PlayerPrefs::GetInt("saveSlot", 0));
    // Key "cam" in slot 3 is read from "cam_destroy3"; a missing entry gives 0, which means not
    // destroyed.
    const ObjectData record{key, PlayerPrefs::GetInt(key + "_destroy" + slot, 0) == 1,
                            &gameObject()};
    myGameManager::Instance->UpdateObjData(record);
    ApplyData(record);
}

void ObjectsSaver::ApplyData(const ObjectData& data) {
    if (!data.destroy || !data.obj) return;
    if (isCamera) {
        if (auto* camera = GetComponent<SavableCamera>()) camera->DestroyCamera(this);
    } else if (auto* machine = GetComponent<ObjectiveMachine>()) {
        machine->UnlockSecurityMachine(this);
    }
}

void ObjectsSaver::DestroyHook() {
    if (key.empty()) return;
    // Destroyed with its scene, the manager may already be gone.
    if (myGameManager* manager = myGameManager::Instance.get())
        manager->UpdateObjData(ObjectData{key, true, &gameObject()});
}

void ObjectsSaver::OnDestroy() {
    DestroyHook();
}
