#pragma once
// ObjectsSaver: keeps one interactive object's state (a security camera shot down, a security
// machine unlocked) in the mission manager's saved-game records, under `key`.
//
// - First frame its object is active (Start): registers a record (not destroyed, `obj` = this
//   object) with myGameManager::Instance; when the game was entered from a slot
//   ("playloadedGame" 1) it then reads the slot's record back (OnLoadObjectData).
// - The object's own component calls DestroyHook() when the camera goes down or the machine
//   finishes; destroying the object runs it as well. The record then stays destroyed. A saver
//   without key records nothing.
// - A loaded destroyed record is applied through the object's own component, in its load-time
//   form (no effects, no second objective, no hook call): `isCamera` savers call
//   SavableCamera::DestroyCamera(this) on the object's camera controller, the others
//   ObjectiveMachine::UnlockSecurityMachine(this). An object without that component applies
//   nothing.
//
// Key of slot N ("saveSlot"): key + "_destroy" + N (1 destroyed or unlocked), written by
// myGameManager::SaveMyAIDataToPrefs.
#include <string>
#include "engine/core/Behaviour.h"
#include "game/mission/ObjectData.h"

class ObjectsSaver;

// What a security camera's controller offers its saver: the camera shown shot down at once,
// silently (no explosion, no call back into the saver), for a loaded slot.
class SavableCamera {
public:
    virtual ~SavableCamera() = default;
    virtual void DestroyCamera(ObjectsSaver* saver) = 0;
};

class ObjectsSaver : public engine::Behaviour {
public:
    // ---- Scene settings ----
    std::string key;       // unique and not empty within the scene
    bool isCamera = false; // on a security camera; false on a security machine

    void Reflect(engine::Visitor& v) override;

    // ---- The object's state ----
    // Marks the record destroyed (camera down, machine unlocked). Nothing when `key` is empty.
    void DestroyHook();

    // ---- Loading ----
    // Reads slot "saveSlot"'s record of `key`, copies it into the manager's record, applies it.
    void OnLoadObjectData();
    void ApplyData(const ObjectData& data);

protected:
    void Start() override;
    void OnDestroy() override;
};
