#pragma once
// myGameManager: the hub of a gameplay scene, one per scene.
//
// At creation it becomes `Instance` (a second manager removes itself), binds the objective-list
// button and sets the global volume from "gameSound". On the first frame it builds the objective
// list screen and then starts either the training run ("PracticeComplete" 0: mission 0, greeting
// popups after 2 s) or the main mission (mission 1, welcome popup at once); on a fresh start
// ("playloadedGame" 0) it also raises the configured weapon.
//
// Objective numbers: n = 1, 2, 3 ... names the list entry at position n - 1, and 0 names
// position 0 as well. Numbers outside the list throw std::out_of_range (the engine logs it and
// the game goes on).
//
// Sections: the instance · scene settings · objectives · objective list screen · greeting chain ·
// banner typing · first person and cut-in · unlock bar · saved-game records.
#include <cstdint>
#include <string>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "kits/menu/SaveRecords.h"
#include "game/mission/GameObjective.h"
#include "game/mission/Mission.h"
#include "game/mission/MyAIData.h"
#include "game/mission/ObjectData.h"

namespace engine {
class Camera;
class Slider;
class Text;
class Transform;
} // namespace engine

namespace shooter {
class Inventory;
class Player;
} // namespace shooter

class EnemySpawnersController;
class InteractionPanel;
class ObjectiveMachine;
class UIController;
class UnlockSecurityButton;

class myGameManager : public engine::Behaviour, public menukit::WorldRecords {
public:
    // ---- The instance ----
    // The scene's manager; null once that scene is gone.
    static engine::Ref<myGameManager> Instance;

    // ---- Scene settings and state, in declaration order ----
    std::vector<Mission> missions;                // [0] training run, [1] main mission
    engine::Ref<engine::GameObject> companion;    // the rescued partner
    engine::Ref<engine::GameObject> Fader;        // full-screen fade with an animator ("Fader In")
    engine::Ref<engine::GameObject> hostage;      // the partner while held hostage
    engine::Ref<engine::GameObject> captain;      // the captain held hostage (animator, "Idle")
    engine::Ref<shooter::Player> player;          // moved to the mission's start point
    engine::Ref<shooter::Inventory> playerWeapon; // weapon selection
    engine::Ref<engine::Camera> playerCamera;     // scene reference only
    engine::Ref<engine::Button> objectiveButton;  // context button of a pending objective
    engine::Ref<UIController> uIController;       // the in-game menus
    engine::Ref<InteractionPanel> objectivePanel; // the objective-completed banner
    std::vector<MyAIData> aiData;                 // NPC records of the saved game
    std::vector<ObjectData> objData;              // object records of the saved game
    engine::Ref<engine::GameObject> controlsUI;   // the on-screen touch controls
    std::vector<engine::Ref<engine::GameObject>> ref_Objectives; // list rows, in creation order
    engine::Ref<ObjectiveMachine> currentMachine;     // the security machine the player is at
    bool avein = false;                               // unlock bar blocked
    float increasingOffset = 0.05f;                   // unlock bar step per frame
    engine::Ref<engine::GameObject> thirdPersonModel; // cut-in figure (animator float "State")
    engine::Ref<engine::GameObject> thirdPersonCam;   // cut-in camera
    engine::Ref<engine::Slider> sldr_ObjectiveBar;    // the unlock bar
    engine::Ref<engine::Button> btn_UnlockSecurity;   // the hold-to-unlock button
    engine::Ref<engine::GameObject> scrn_Objectives;  // the objective list screen
    engine::Ref<engine::GameObject> itemObjective;    // row template: children 0 number, 1 text,
                                                      // 2 status, each with a Text
    engine::Ref<engine::Transform> pnl_Objectives;    // parent of the rows
    engine::Ref<engine::Button> btn_Objective;        // opens the objective list screen
    bool isSecurityMachineInit = false;               // the cut-in of the current unlock started
    std::vector<GameObjective> objectives;            // the scene's objectives
    std::vector<engine::Ref<engine::GameObject>> mainFPS;       // the first-person player's objects
    std::vector<engine::Ref<EnemySpawnersController>> spawners; // [k] belongs to objectives[k]

    void Reflect(engine::Visitor& v) override;

    // ---- Objectives ----
    // Completes objective number `index`: marks it, wakes its enemy area when it has one, shows
    // the banner and sends "objective_num_<index>_completed" (the number as passed). Completing
    // it again repeats all of that.
    void CompleteObjective(int32_t index);
    // Marks the entry at list position `index` (zero-based) complete; nothing else.
    void SetObjectStatus(int32_t index);
    // Status of the entry at list position `index` - 1.
    bool GetStatusOfObjective(int32_t index) const;
    // Wakes the enemy area spawners[index].
    void InitializeSpawnerController(int32_t index);

    // Shows the objective button bound to target->action, or (enable false) removes that
    // binding and hides the button. Other bindings made through here stay.
    template <class T> void ObjectiveButtonAction(bool enable, T* target, void (T::*action)());

    // ---- Objective list screen ----
    void OnObjectiveScreen();     // btn_Objective's click: refresh the statuses, open the screen
    void OnObjective();           // does nothing
    void CreateObjectiveScreen(); // builds the rows (first frame)
    void InitObjectivesStatus();  // fills in every row's status label from the saved slot
    // Entered from a slot ("playloadedGame" 1): the objectives stored complete in slot
    // "saveSlot" are complete again, without banner or event (first frame).
    void RestoreSavedObjectives();
    // Status word and label colour of one row: "COMPLETED." in blue when `status` is 1 or the
    // entry at position `i` is complete, else "INCOMPLETE." in red.
    std::string GetStatus(int32_t status, engine::Text& textComp, int32_t i);

    // ---- Greeting chain of the training run ----
    void ShowWelcomeMsg();
    void ShowCheckpointMsg();
    void check();

    // ---- Banner typing ----
    // Appends `message` to the label one character per `timeOffset` seconds (scaled), waits a
    // second, then empties the label and closes `objectivePanel` at scale 0.
    engine::Routine TypeText(engine::Ref<engine::Text> textComp, std::string message,
                             float timeOffset);

    // ---- First person and cut-in ----
    // Switches every object of mainFPS on or off; switching on re-raises the held weapon.
    void SetFPSPlayer(bool val);
    // Back from a cut-in: controls on, cut-in figure and camera off, first-person player on.
    void EnableFirstPerson();
    // Into the machine cut-in at currentMachine (defined with the security machines).
    void EnableSecondaryCamAndPlayer();

    // ---- Unlock bar of the security machines (defined with the security machines) ----
    void RegisterThisMachine(ObjectiveMachine* machine);
    void UnRegisterThisMachine(ObjectiveMachine* machine);
    void PlayUnlockingSound(bool val);
    void SetSecurityBarStats(bool status, float value);
    void UpdateUnlockSecurityBar(UnlockSecurityButton* btn);
    void UnLockTheSecurity();

    // ---- Saved-game records ----
    // Called by the NPC and object savers as their objects start, die or change. Registering
    // appends. A key used by an earlier record, or an empty key, is logged as an error naming the
    // key and the objects (the saver's `owner`, and the earlier record's); the records sharing a
    // key share the first one, which is the one a save writes.
    void RegisterAIData(const MyAIData& item);
    void RegisterAIData(const MyAIData& item, engine::GameObject& owner);
    void UpdateAIData(const MyAIData& item); // copies into the first record with item's key
    void RegisterObjectsData(const ObjectData& item);
    void UpdateObjData(const ObjectData& item);
    // Writes every NPC record, the kill count, every object record and every objective flag
    // into the slot stored under "saveSlot", each key once. Called by the save panel.
    void SaveMyAIDataToPrefs() override;

protected:
    void Awake() override;
    void Start() override;

private:
    GameObjective& ObjectiveAt(int32_t position);
    const GameObjective& ObjectiveAt(int32_t position) const;
    EnemySpawnersController& SpawnerAt(int32_t index);
    void StartMission(int32_t mission);
    static void SendEvent(const std::string& name);

    std::vector<engine::Ref<engine::GameObject>> aiOwners_; // object of each aiData record
};

template <class T>
void myGameManager::ObjectiveButtonAction(bool enable, T* target, void (T::*action)()) {
    engine::Button& button = *objectiveButton;
    if (enable) {
        button.onClick.AddListener(target, action);
        button.gameObject().SetActive(true);
    } else {
        button.onClick.RemoveListener(target, action);
        button.gameObject().SetActive(false);
    }
}
