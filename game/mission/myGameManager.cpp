/*
 * Drives the progress of a gameplay scene. Start builds and labels the rows of the objective list,
 * takes over completed objectives from a loaded slot, then places the player and switches on one
 * mission's assets. CompleteObjective marks an objective, starts its enemies and raises the
 * banner, whose text is typed by TypeText. Enemies and objects register save records that stay in
 * memory until SaveMyAIDataToPrefs writes them, together with the objective flags, to PlayerPrefs.
 * Those keys end in the save slot number, and the list screen and the restore step build the same
 * objective keys to read the flags back.
 */
#include "game/mission/myGameManager.h"
#include <stdexcept>
#include <string_view>
#include <unordered_set>
#include <utility>
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Visitor.h"
#include "engine/render/Camera.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "kits/menu/PopupDialog.h"
#include "kits/shooter/Inventory.h"
#include "kits/shooter/Player.h"
#include "game/mission/InteractionPanel.h"
#include "game/mission/UIController.h"
#include "game/services/AdsManager.h"
#include "game/world/EnemySpawnersController.h"

using engine::PlayerPrefs;

engine::Ref<myGameManager> myGameManager::Instance;

namespace {

// Objectives 20, 21 and 22 have no row in the objective list screen.
bool HasNoRow(const GameObjective& objective) {
    // Tests the objective's own index and not its position in the list, so 19 and 23 do get rows.
    return objective.index >= 20 && objective.index <= 22;
}

// The Text on child `child` of a list row.
engine::Text& RowLabel(engine::GameObject& row, int child) {
    // Rows are copies of itemObjective, so the template's first three children must each carry a
    // Text: 0 for the title, 1 for the description, 2 for the status. Reordering them in the
    // template moves the texts.
    engine::GameObject& holder = row.transform().GetChild(child).gameObject();
    engine::Text* label = holder.GetComponent<engine::Text>();
    if (!label)
        throw std::runtime_error("objective row '" + row.name + "': child " +
                                 std::to_string(child) + " has no Text");
    return *label;
}

void HideObjectivePopup() {
    if (auto* popup = menukit::PopupDialog::Instance.get()) popup->Hide();
}

// Without a dialog in the scene nothing is shown and the action is dropped, so the greeting chain
// stops at its first message.
void ShowPopup(const std::string& popUpName, const std::string& heading,
               const std::string& instruction, menukit::PopupDialog::Action positiveAction) {
    if (auto* popup = menukit::PopupDialog::Instance.get())
        popup->Show(popUpName, heading, "Confirm", " ok", instruction, std::move(positiveAction),
                    {});
}

} // namespace

void myGameManager::Reflect(engine::Visitor& v) {
    v.Field("missions", missions);
    v.Field("companion", companion);
    v.Field("Fader", Fader);
    v.Field("hostage", hostage);
    v.Field("captain", captain);
    v.Field("player", player);
    v.Field("playerWeapon", playerWeapon);
    v.Field("playerCamera", playerCamera);
    v.Field("objectiveButton", objectiveButton);
    v.Field("uIController", uIController);
    v.Field("objectivePanel", objectivePanel);
    v.Field("aiData", aiData);
    v.Field("objData", objData);
    v.Field("controlsUI", controlsUI);
    v.Field("ref_Objectives", ref_Objectives);
    // currentMachine is set by the machine the player walks up to, never by scene data.
    v.Field("avein", avein);
    v.Field("increasingOffset", increasingOffset);
    v.Field("thirdPersonModel", thirdPersonModel);
    v.Field("thirdPersonCam", thirdPersonCam);
    v.Field("sldr_ObjectiveBar", sldr_ObjectiveBar);
    v.Field("btn_UnlockSecurity", btn_UnlockSecurity);
    v.Field("scrn_Objectives", scrn_Objectives);
    v.Field("itemObjective", itemObjective);
    v.Field("pnl_Objectives", pnl_Objectives);
    v.Field("btn_Objective", btn_Objective);
    v.Field("isSecurityMachineInit", isSecurityMachineInit);
    v.Field("objectives", objectives);
    v.Field("mainFPS", mainFPS);
    v.Field("spawners", spawners);
}

// ---- Start-up ----

void myGameManager::Awake() {
    if (Instance && Instance.get() != this) {
        // One manager per scene: the first one stays.
        enabled = false;
        engine::Destroy(this);
        // Returning here also keeps the extra manager from adding a second listener to the
        // objective button.
        return;
    }
    Instance = this;
    btn_Objective->onClick.AddListener(this, &myGameManager::OnObjectiveScreen);
    // A preference that was never stored reads as 0, so the sound stays off until gameSound has
    // been saved as 1.
    engine::AudioListener::volume = PlayerPrefs::GetInt("gameSound", 0) == 1 ? 1.f : 0.f;
}

void myGameManager::Start() {
    // The rows must exist before they can be labelled. The labels read the stored flags
    // themselves, so they do not depend on RestoreSavedObjectives having run.
    CreateObjectiveScreen();
    InitObjectivesStatus();
    RestoreSavedObjectives();

    if (PlayerPrefs::GetInt("PracticeComplete", 0) != 0) {
        ShowPopup("Welcome", "Welcome",
                  "Congrats, you have succesfully completed your training. Now its time to "
                  "infiltrate the military base.\n" +
                      std::string(34, ' ') + "Good luck.",
                  HideObjectivePopup);
        StartMission(1);
        SendEvent("mission_started");
    } else {
        // Only the message waits; the tutorial mission below starts at once.
        Invoke(&myGameManager::ShowWelcomeMsg, 2.f);
        StartMission(0);
        SendEvent("tutorial_started");
    }

    // A loaded game restores its own state (weapon included).
    if (PlayerPrefs::GetInt("playloadedGame", 0) != 0) return;
    engine::Debug::Log("not loaded");
    // The stored weapon number is shifted by one to give the slot: a stored 2 selects slot 3, and
    // a missing preference selects slot 1.
    StartCoroutine(
        playerWeapon->SelectSlot(PlayerPrefs::GetInt("playerWeapon", 0) + 1, false, false));
    SendEvent("loaded_game_played");
}

void myGameManager::StartMission(int32_t mission) {
    // A mission number outside the list throws here, before the player has moved or any assets
    // have changed.
    const Mission& chosen = missions.at(size_t(mission));
    // Only the position: the player keeps facing the way the scene placed him.
    player->transform().SetPosition(chosen.startPt->position());
    // Everything is switched off first and the chosen assets on afterwards. Deciding on or off
    // inside the loop could hide the chosen assets again if a later mission shares the same
    // object.
    for (const Mission& m : missions)
        m.assets->SetActive(false);
    chosen.assets->SetActive(true);
}

void myGameManager::SendEvent(const std::string& name) {
    if (AdsManager* ads = AdsManager::Instance.get()) ads->SetEvent(name);
}

// ---- Objectives ----

const GameObjective& myGameManager::ObjectiveAt(int32_t position) const {
    // Positions count from 0. The sign is tested before the cast, because a negative number cast
    // to size_t turns into a huge one.
    if (position < 0 || size_t(position) >= objectives.size())
        throw std::out_of_range("objective position " + std::to_string(position) +
                                " is outside the list of " + std::to_string(objectives.size()));
    return objectives[size_t(position)];
}

GameObjective& myGameManager::ObjectiveAt(int32_t position) {
    // Reuses the bounds check of the const overload. Casting the const away is allowed because
    // this overload runs on a non-const manager.
    return const_cast<GameObjective&>(std::as_const(*this).ObjectiveAt(position));
}

EnemySpawnersController& myGameManager::SpawnerAt(int32_t index) {
    if (index < 0 || size_t(index) >= spawners.size())
        throw std::out_of_range("spawner index " + std::to_string(index) +
                                " is outside the list of " + std::to_string(spawners.size()));
    return *spawners[size_t(index)];
}

// The index counts from 1, with 0 treated like 1: index 5 uses position 4 in the objective list
// and in spawners, while the banner and the event get the 5 unchanged. Call it once per
// completion, since each call starts the area, shows the banner and sends the event without
// looking at the old status.
void myGameManager::CompleteObjective(int32_t index) {
    const int32_t position = index == 0 ? 0 : index - 1;
    // Everything the completion needs is found first: a bad number or a missing enemy area or
    // banner throws before the objective, the area or the banner has changed.
    GameObjective& objective = ObjectiveAt(position);
    // spawners lines up with objectives by position. The area is looked up only when the objective
    // spawns enemies, so the others need no usable entry there.
    EnemySpawnersController* area = objective.spawnEnemy ? &SpawnerAt(position) : nullptr;
    InteractionPanel& banner = *objectivePanel;
    objective.status = true;
    if (area) area->InitEnemies();
    banner.InitPanel(index);
    SendEvent("objective_num_" + std::to_string(index) + "_completed");
}

// Takes a position counted from 0, unlike CompleteObjective: SetObjectStatus(4) marks the
// objective that CompleteObjective(5) completes, but with no enemies, banner or event.
void myGameManager::SetObjectStatus(int32_t index) {
    ObjectiveAt(index).status = true;
}

// Counts from 1: asking for 5 reads position 4. Here 0 is not treated like 1; it becomes position
// -1 and throws.
bool myGameManager::GetStatusOfObjective(int32_t index) const {
    return ObjectiveAt(index - 1).status;
}

// Takes the position in spawners directly, so the area belonging to objective 5 is started with 4.
void myGameManager::InitializeSpawnerController(int32_t index) {
    SpawnerAt(index).InitEnemies();
}

// ---- Objective list screen ----

void myGameManager::OnObjectiveScreen() {
    // Relabelled on each opening, so objectives completed since the last one show up.
    InitObjectivesStatus();
    scrn_Objectives->SetActive(true);
}

void myGameManager::OnObjective() {}

// Meant to run once. Rows are appended to ref_Objectives in list order, and a second set would
// leave InitObjectivesStatus with more rows than objectives, which makes it throw.
void myGameManager::CreateObjectiveScreen() {
    for (const GameObjective& objective : objectives) {
        if (HasNoRow(objective)) continue;
        // Under the list panel with the template's local placement.
        engine::GameObject* row = engine::Instantiate(itemObjective.get(), &*pnl_Objectives, false);
        ref_Objectives.push_back(row);
        RowLabel(*row, 0).text = "Objective : " + std::to_string(objective.index);
        RowLabel(*row, 1).text = objective.description;
    }
}

void myGameManager::InitObjectivesStatus() {
    const std::string slot = std::to_string(PlayerPrefs::GetInt("saveSlot", 0));
    // Row k belongs to the k-th objective that has a row.
    size_t entry = 0;
    // Rows skip the objectives without one, so the two counters drift apart. With indices 1 to 23
    // in order, row 18 is position 18 (index 19), but row 19 starts at position 19 (index 20) and
    // moves on to position 22 (index 23). The skipping test must stay the same as in
    // CreateObjectiveScreen.
    for (size_t k = 0; k < ref_Objectives.size(); ++k, ++entry) {
        while (entry < objectives.size() && HasNoRow(objectives[entry]))
            ++entry;
        if (entry >= objectives.size())
            throw std::out_of_range("objective row " + std::to_string(k) + " has no objective");
        const int32_t stored = PlayerPrefs::GetInt(
            "game_objective_" + std::to_string(objectives[entry].index) + "_" + slot, 0);
        engine::Text& label = RowLabel(*ref_Objectives[k], 2);
        label.text = GetStatus(stored, label, int32_t(entry));
    }
}

// A game entered from a slot counts the objectives completed before the save as complete (no
// banner, no event), so that they stay complete in the next save of any slot.
void myGameManager::RestoreSavedObjectives() {
    if (PlayerPrefs::GetInt("playloadedGame", 0) != 1) return;
    const std::string slot = std::to_string(PlayerPrefs::GetInt("saveSlot", 0));
    // Flags are only ever switched on here, so an objective that is already complete is not reset
    // by a stored 0.
    for (GameObjective& objective : objectives)
        if (PlayerPrefs::GetInt("game_objective_" + std::to_string(objective.index) + "_" + slot,
                                0) == 1)
            objective.status = true;
}

// An objective counts as complete if either the slot's stored flag or the flag in memory says so,
// which lets a completion show before the game is saved. The number i is a list position, not a
// row number. The colour is set here as a side effect; the caller assigns the returned text.
std::string myGameManager::GetStatus(int32_t status, engine::Text& textComp, int32_t i) {
    if (status == 1 || ObjectiveAt(i).status) {
        textComp.color = engine::Color::blue();
        return "COMPLETED.";
    }
    textComp.color = engine::Color::red();
    return "INCOMPLETE.";
}

// ---- Greeting chain of the training run ----

void myGameManager::ShowWelcomeMsg() {
    ShowPopup("Welcome", "Welcome",
              "Hello Zavedo, you have been assigned the duty to infiltrate a secret military "
              "base. Very important data of nuclear weapons is hidden in this base. Your mission "
              "is steal that data and files, and kill all enemies that come in your way. \n" +
                  std::string(12, ' ') + "Good luck.",
              [self = engine::Ref<myGameManager>(this)] {
                  // The player may confirm long after this method has returned. The Ref gives null
                  // if the manager has gone by then, where a captured plain pointer would dangle.
                  if (myGameManager* manager = self.get()) manager->ShowCheckpointMsg();
              });
}

// Second link of the chain: confirming the welcome leads here, and check follows one second later.
// Both messages use the one dialog, so the first is hidden before the second is shown.
void myGameManager::ShowCheckpointMsg() {
    HideObjectivePopup();
    Invoke(&myGameManager::check, 1.f);
}

void myGameManager::check() {
    ShowPopup("check", "",
              "Go to the checkpoint by following it on the map above, and do some target "
              "shooting.",
              HideObjectivePopup);
}

// ---- Banner typing ----

engine::Routine myGameManager::TypeText(engine::Ref<engine::Text> textComp, std::string message,
                                        float timeOffset) {
    // The routine runs on the banner: reach the manager through a Ref after every wait.
    const engine::Ref<myGameManager> self(this);
    // The text and message are taken by value because the routine outlives the call that starts
    // it; a reference could dangle after the first wait. Twenty characters at 0.05 s take about
    // one second, and the full message then stays for one more.
    for (char c : message) {
        // Appends to whatever the label holds, so each message relies on the label being empty
        // when typing starts; the clear below leaves it so for the next one.
        textComp->text.push_back(c);
        co_await engine::WaitForSeconds{timeOffset};
    }
    co_await engine::WaitForSeconds{1.f};
    textComp->text.clear();
    InteractionPanel& panel = *self->objectivePanel;
    panel.transform().SetLocalScale({0.f, 0.f, 0.f});
    // The last step, because this routine runs on the banner it switches off. Whoever shows the
    // banner next must restore both its scale and its active state.
    panel.gameObject().SetActive(false);
}

// ---- First person and cut-in ----

void myGameManager::SetFPSPlayer(bool val) {
    for (const auto& part : mainFPS)
        part->SetActive(val);
    // Selects the slot that is already current, after the parts are on, so the player comes back
    // with the weapon he had before.
    if (val) StartCoroutine(playerWeapon->SelectSlot(playerWeapon->currentSlot, false, false));
}

void myGameManager::EnableFirstPerson() {
    controlsUI->SetActive(true);
    // The third-person model and camera go off before the first-person parts come on, so the two
    // views are not active together.
    thirdPersonModel->SetActive(false);
    thirdPersonCam->SetActive(false);
    SetFPSPlayer(true);
}

// ---- Saved-game records ----

void myGameManager::RegisterAIData(const MyAIData& item) {
    aiData.push_back(item);
    // An empty entry keeps aiOwners_ in step with aiData; the other overload finds a record's
    // owner by the record's position.
    aiOwners_.emplace_back();
}

namespace {
// Null covers a record registered without an owner as well as an owner that has since been
// destroyed.
std::string ObjectName(const engine::GameObject* object) {
    return object ? "'" + object->name + "'" : std::string("an unknown object");
}
} // namespace

void myGameManager::RegisterAIData(const MyAIData& item, engine::GameObject& owner) {
    if (item.key.empty()) {
        engine::Debug::LogError("MyAISaver on " + ObjectName(&owner) +
                                " has an empty key; its record is saved under the bare suffix");
    } else {
        // Runs before the new record is added, so it cannot match itself. A duplicate is reported
        // against the first holder of the key and is still added to the list afterwards.
        for (size_t i = 0; i < aiData.size(); ++i) {
            if (aiData[i].key != item.key) continue;
            engine::Debug::LogError("MyAISaver key \"" + item.key + "\" on " + ObjectName(&owner) +
                                    " is already used by " + ObjectName(aiOwners_[i].get()) +
                                    "; both share the first record");
            break;
        }
    }
    aiData.push_back(item);
    aiOwners_.emplace_back(&owner);
}

// Replaces the whole record, so the caller must fill in the position as well as the dead flag. A
// key that was never registered is ignored.
void myGameManager::UpdateAIData(const MyAIData& item) {
    for (MyAIData& record : aiData) {
        if (record.key != item.key) continue;
        record = item;
        return;
    }
}

// Works like the enemy version, but needs no second list because the record itself refers to its
// object.
void myGameManager::RegisterObjectsData(const ObjectData& item) {
    if (item.key.empty()) {
        engine::Debug::LogError("ObjectsSaver on " + ObjectName(item.obj.get()) +
                                " has an empty key; its record is saved under the bare suffix");
    } else {
        for (const ObjectData& record : objData) {
            if (record.key != item.key) continue;
            engine::Debug::LogError("ObjectsSaver key \"" + item.key + "\" on " +
                                    ObjectName(item.obj.get()) + " is already used by " +
                                    ObjectName(record.obj.get()) + "; both share the first record");
            break;
        }
    }
    objData.push_back(item);
}

// Swaps the whole record, object reference included, so the item passed in must carry that too. An
// unknown key changes nothing.
void myGameManager::UpdateObjData(const ObjectData& item) {
    for (ObjectData& record : objData) {
        if (record.key != item.key) continue;
        record = item;
        return;
    }
}

// Records sharing a key share the first one (UpdateAIData / UpdateObjData only ever change the
// first), so each key is written once, from its first record: a later, never-updated duplicate
// would otherwise overwrite the first one's flag within the same save.
void myGameManager::SaveMyAIDataToPrefs() {
    const std::string slot = std::to_string(PlayerPrefs::GetInt("saveSlot", 0));
    // The views point into the records' own key strings, so aiData and objData must not change
    // while saving. The buffer named key could not be used for this, since it is rewritten for
    // each entry.
    std::unordered_set<std::string_view> written;
    written.reserve(aiData.size() + objData.size());
    int32_t killed = 0;
    std::string key;
    for (const MyAIData& record : aiData) {
        if (!written.insert(record.key).second) continue;
        // A record "guard1" in slot 2 becomes "guard1_dead2", and its x coordinate goes under
        // "guard1_position.x2". Code that reads the save must build the same names.
        key.assign(record.key).append("_dead").append(slot);
        if (!record.dead) {
            // No position is written for a living enemy. One left from an earlier save of the slot
            // stays stored, so a position means something only when the dead flag is 1.
            PlayerPrefs::SetInt(key, 0);
            continue;
        }
        ++killed;
        PlayerPrefs::SetInt(key, 1);
        const size_t stem = record.key.size();
        // Cuts the buffer back to the bare record key, so the next suffix replaces "_dead" and the
        // slot number.
        key.resize(stem);
        key.append("_position.x").append(slot);
        PlayerPrefs::SetFloat(key, record.position.x);
        // The axis letter is the eleventh character of "_position.x", at offset 10 after the
        // record key. For "guard1" that is index 16, so y and z need just one changed character.
        // The offset must follow any change to the suffix.
        key[stem + 10] = 'y';
        PlayerPrefs::SetFloat(key, record.position.y);
        key[stem + 10] = 'z';
        PlayerPrefs::SetFloat(key, record.position.z);
    }
    // Counts each distinct key once, so dead records that share a key add one in total.
    PlayerPrefs::SetInt("totalenemieskilled" + slot, killed);
    // Emptied because objects are checked for duplicates among themselves only; one that shares a
    // key with an enemy must still be saved, under its own "_destroy" suffix.
    written.clear();
    for (const ObjectData& record : objData) {
        if (!written.insert(record.key).second) continue;
        PlayerPrefs::SetInt(record.key + "_destroy" + slot, record.destroy ? 1 : 0);
    }
    // Covers the objectives without a row too, and writes 0 for open ones, which overwrites an
    // older 1 in the slot. Progress from a loaded game survives because RestoreSavedObjectives has
    // put it back into these flags.
    for (const GameObjective& objective : objectives)
        PlayerPrefs::SetInt("game_objective_" + std::to_string(objective.index) + "_" + slot,
                            objective.status ? 1 : 0);
}
