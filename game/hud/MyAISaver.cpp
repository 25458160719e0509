/*
 * Links one NPC to its record in the mission manager, in both directions. Start registers the NPC,
 * hooks its death event and, in a loaded game, rebuilds the record from the stored preferences.
 * RecordDeath is the way out, run by the death event and again on destruction. The two restored
 * fields join the directions, because removing a restored NPC also ends in RecordDeath.
 */
#include "game/hud/MyAISaver.h"
#include <string>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Visitor.h"
#include "engine/storage/PlayerPrefs.h"
#include "kits/shooter/NpcDamage.h"
#include "game/kit/GameNpcDamage.h"
#include "game/mission/myGameManager.h"

using engine::PlayerPrefs;

void MyAISaver::Reflect(engine::Visitor& v) {
    v.Field("aiKey", aiKey);
}

void MyAISaver::Start() {
    myGameManager& manager = *myGameManager::Instance;
    manager.RegisterAIData(MyAIData{aiKey, false, transform().position(), transform().rotation()},
                           gameObject());
    if (auto* damage = GetComponent<shooter::NpcDamage>())
        damage->onDeath.AddListener(this, &MyAISaver::RecordDeath);
    if (PlayerPrefs::GetInt("playloadedGame", 0) == 1) OnLoadAIData();
}

void MyAISaver::OnLoadAIData() {
    const std::string slot = std::to_string(PlayerPrefs::GetInt("saveSlot", 0));
    // A living NPC's record goes to the manager with position zero; ApplyData returns early on it,
    // so the NPC is not moved there.
    MyAIData record{aiKey, false, {0.f, 0.f, 0.f}, transform().rotation()};
    // With aiKey "guard" and slot 2 this reads "guard_dead2"; a missing entry gives 0, so an NPC
    // without a stored death loads alive.
    if (PlayerPrefs::GetInt(aiKey + "_dead" + slot, 0) == 1) {
        engine::Debug::Log(aiKey + " for this slot game its dead");
        record.dead = true;
        record.position = {PlayerPrefs::GetFloat(aiKey + "_position.x" + slot, 0.f),
                           PlayerPrefs::GetFloat(aiKey + "_position.y" + slot, 0.f),
                           PlayerPrefs::GetFloat(aiKey + "_position.z" + slot, 0.f)};
    }
    myGameManager::Instance->UpdateAIData(record);
    ApplyData(record);
}

void MyAISaver::ApplyData(const MyAIData& data) {
    if (!data.dead) return;
    // Without a damage component or a template there is just no corpse; the NPC is still marked
    // and destroyed.
    if (auto* damage = GetComponent<shooter::NpcDamage>()) {
        if (engine::GameObject* corpse = damage->deadReplacement.get()) {
            engine::GameObject* copy = engine::Instantiate(corpse, data.position, data.rotation);
            copy->SetActive(true);
        }
    }
    // Has to be set before Destroy: OnDestroy calls RecordDeath, which would otherwise overwrite
    // the stored corpse position with the NPC's starting place.
    restoredDead_ = true;
    restoredPosition_ = data.position;
    if (auto* npc = GetComponent<GameNpcDamage>()) npc->RestoredDead();
    engine::Destroy(&gameObject());
}

void MyAISaver::RecordDeath() {
    if (aiKey.empty()) return;
    myGameManager* manager = myGameManager::Instance.get();
    if (!manager) return;
    const engine::Vector3 where = restoredDead_ ? restoredPosition_ : transform().position();
    manager->UpdateAIData(MyAIData{aiKey, true, where, transform().rotation()});
}

// Also runs when the scene unloads; the manager (and its list) may be gone by then.
void MyAISaver::OnDestroy() {
    RecordDeath();
}
