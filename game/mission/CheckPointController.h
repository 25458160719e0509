#pragma once
// CheckPointController: the chain of numbered checkpoints that leads the player through a
// gameplay scene, one per scene. Checkpoints 0 to 2 are the training run, 3 to 13 the main
// mission (see CheckPoint for what each one asks and starts).
//
// Exactly one checkpoint is shown at a time: its object is the only active one of `checkPtArr`
// and its minimap marker is lit, while the HUD shows the distance to it ("<n> M", whole units
// truncated) and the arrow towards it. On its first frame the controller shows checkpoint 0
// (training, "PracticeComplete" 0) or 3 (main mission) without the distance display; from then on
// the end of each stage, reported by other components, moves the chain on:
//
//   CheckPointController::instance->showNext(9, true); // jeep destroyed: objective 6, show 9
//
// showNext(k, true) completes objective k - 3 first (checkpoints 4 to 12 stand for objectives
// 1 to 9). The kill counters end two stages: the fifth sniper-stage kill lifts the balcony wall
// and shows checkpoint 6; the second training kill stores "PracticeComplete" = 1 and shows the
// "Training Complete" popup, whose OK loads scene index 3. Kills beyond the counts change nothing.
//
// Checkpoint numbers index `checkPtArr` with checked access: a number outside it throws
// std::out_of_range (logged by the engine's fault isolation; the chain stays as it was).
//
// Saved games: the chain is saved with the game through the save-state service (record
// "checkpoints": the shown checkpoint and whether it was confirmed). A main mission entered from
// a slot that holds that record resumes there instead of at checkpoint 3: the lasting effects of
// the stages before it are restored (partner stage and sniper enemies on, the balcony wall open,
// partner free, captain stage on and captain free), the checkpoint is shown and, when it had been
// confirmed, confirmed again without its popup. NPCs that a loaded slot brings back dead count
// for the stage the chain is in (NpcRestoredDead), so stages that end with kills can end. A slot
// without the record starts at checkpoint 3.
//
// Sections: the instance · scene settings and state · moving the chain · the distance display ·
// stage counters · the kit camera's far clip plane.
#include <cstdint>
#include <string>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "kits/shooter/SaveState.h"
#include "game/mission/EnemyType.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class CheckPoint;
class UIController;

class CheckPointController : public engine::Behaviour, public shooter::Saver {
public:
    static constexpr float kFarPlaneDuringHeli = 100.f; // while the helicopter is hunted
    static constexpr float kFarPlaneNormal = 60.f;      // 4 s after it exploded
    static constexpr float kReduceFarDelay = 4.f;
    static constexpr int kTrainingCompleteScene = 3; // build index loaded after the training

    // ---- The instance ----
    // The scene's controller, set when it wakes unless a living one is there already; null once
    // its scene is gone.
    static engine::Ref<CheckPointController> instance;

    // ---- Scene settings and state, in declaration order ----
    engine::Ref<engine::GameObject> captainHostage;  // captain stage, on when 11 is confirmed
    engine::Ref<engine::GameObject> hardDisk;        // the hard disk, on when 9 is confirmed
    engine::Ref<engine::GameObject> partnerAssets;   // partner stage, on when 4 and 6 are confirmed
    engine::Ref<engine::GameObject> joystick;        // movement joystick, hidden at the ranges
    engine::Ref<engine::Transform> player;           // found on the first frame
    std::vector<engine::Ref<CheckPoint>> checkPtArr; // element k is checkpoint k; 14 of them
    engine::Ref<engine::Transform> currCheckpoint;   // the shown one; the HUD arrow points at it
    engine::Ref<UIController> main; // found on the first frame: distance label and arrow
    bool showDist = false;          // the distance label is being updated
    engine::Ref<engine::GameObject> blockSniperWall; // its BoxCollider keeps the player up there
    int32_t sniperEnemyCount = 5;
    int32_t practiceEnemyCount = 2;
    int32_t killed = 0;   // sniper-stage kills
    int32_t prkilled = 0; // training kills

    void Reflect(engine::Visitor& v) override;

    // ---- Moving the chain ----
    // Makes checkpoint `checkIndex` the shown one, with the distance display on, and hides the
    // popup dialog; with `completeObj` it first completes objective `checkIndex` - 3 through the
    // mission manager.
    void showNext(int32_t checkIndex, bool completeObj);
    // Shows checkpoint `c` only: every other checkpoint object off with its minimap marker, then
    // checkpoint `c` on with its marker. A checkpoint without a marker is shown just the same.
    void ShowCheckPt(int32_t c);

    // ---- The distance display ----
    // Shows the distance label and the arrow and keeps the label updated (the argument is not
    // used: the distance is always to currCheckpoint).
    void ShowDistance(engine::Transform* target);
    // Hides them and stops updating (a checkpoint being entered).
    void HideDistance();

    // ---- Stage counters (the kit's NPC death hook) ----
    void SniperEnKilled();   // one sniper-stage kill
    void PracticeEnKilled(); // one training kill

    // ---- Saved games ----
    // The number of the shown checkpoint (-1 when none is).
    int32_t CurrentNumber() const;
    // An NPC of a loaded slot came back dead (no death hook ran): a sniper-stage enemy counts as
    // a sniper kill while checkpoint 5 is shown, the Villain frees the partner while 7 is shown
    // and the CaptainVillain the captain while 11 is shown (at once, without fade). Calls made
    // before the chain started wait for its start.
    void NpcRestoredDead(EnemyType type, bool sniperStage);
    std::string SaverKey() const override { return "checkpoints"; }
    void Capture(shooter::SaveStateRecord& record) override;
    void Restore(const shooter::SaveStateRecord& record) override;

    // ---- The kit camera's far clip plane ----
    // Schedules `reduce` 4 s from now (the escaping helicopter has exploded).
    void ReduceFar();
    // Sets the far clip plane of the shooter kit's camera to 60.
    void reduce();
    // Sets the far clip plane of the shooter kit's player camera (the first one found; throws
    // engine::NullReferenceError when the scene has none).
    static void SetKitFarClipPlane(float distance);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    struct RestoredDeath {
        EnemyType type;
        bool sniperStage;
    };
    CheckPoint& CheckPointAt(int32_t number) const;
    void Resume(int32_t number, bool confirmed);
    void RestoreStageLeft(int32_t stage);
    void CountRestoredDeath(const RestoredDeath& death);

    bool started_ = false;
    int32_t resumeAt_ = -1; // from a loaded slot's record
    bool resumeConfirmed_ = false;
    std::vector<RestoredDeath> restoredDeaths_; // reported before the start
};
