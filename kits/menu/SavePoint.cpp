/*
 * Tracks whether the player is inside through the trigger events and, only while that holds, polls
 * the save key each frame. The key belongs to the panel, so Update opens nothing when the scene
 * has no SavePanel. The panel is looked up on first need and then kept.
 */
#include "kits/menu/SavePoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Visitor.h"
#include "kits/menu/SavePanel.h"

namespace menukit {

void SavePoint::Reflect(engine::Visitor& v) {
    v.Field("savePointName", savePointName);
    v.Field("percentage", percentage);
    v.Field("id", id);
    v.Field("spawnPoint", spawnPoint);
    v.Field("panel", panel);
    v.Field("sceneName", sceneName);
    v.Field("isPlayerInside", isPlayerInside);
}

void SavePoint::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag("Player")) isPlayerInside = true;
}

void SavePoint::OnTriggerExit(engine::Collider& other) {
    if (other.CompareTag("Player")) isPlayerInside = false;
}

void SavePoint::Update() {
    if (!isPlayerInside) return;
    if (!panel) panel = engine::FindObjectOfType<SavePanel>();
    SavePanel* p = panel.get();
    if (p && !p->saveKey.empty() && engine::Input::GetKeyDown(p->saveKey)) OpenPanel();
}

void SavePoint::OpenPanel() {
    // Repeats Update's lookup because this method is public and may be called before Update has
    // found the panel.
    if (!panel) panel = engine::FindObjectOfType<SavePanel>();
    sceneName = engine::SceneManager::GetActiveScene().name;
    panel->OpenAtSavePoint(savePointName, percentage, id, sceneName);
}

} // namespace menukit
