/*
 * Picks up a game entered from the load menu: Start reads the chosen slot from the preference
 * store, rebuilds the list of save points and may move the player. PlacePlayer works from
 * loadedSlot and the store alone, so it can be called again later, but only once loadedSlot is
 * set.
 */
#include "kits/menu/LoadManager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Visitor.h"
#include "engine/storage/PlayerPrefs.h"
#include "kits/menu/InGameMenus.h"
#include "kits/menu/SavePoint.h"

namespace menukit {

using engine::PlayerPrefs;

void LoadManager::Reflect(engine::Visitor& v) {
    v.Field("loadedSlot", loadedSlot);
    v.Field("loadedSavePointId", loadedSavePointId);
    v.Field("savePoints", savePoints);
}

void LoadManager::Start() {
    loadedSlot = PlayerPrefs::GetInt("slotLoaded_");
    // savePoints is a reflected field and may already hold entries from scene data, so it is
    // emptied before the search refills it.
    savePoints.clear();
    for (SavePoint* point : engine::FindObjectsOfType<SavePoint>())
        savePoints.emplace_back(point);
    if (loadedSlot != 0)
        loadedSavePointId = PlayerPrefs::GetInt("saveTriggerId_" + std::to_string(loadedSlot));
    if (InGameMenus* menus = InGameMenus::Find()) menus->HideInGameMenus();
    if (PlayerPrefs::GetInt("playloadedGame") == 1) PlacePlayer();
}

void LoadManager::PlacePlayer() {
    engine::GameObject* player = engine::GameObject::FindWithTag("Player");
    const std::string prefix = "saveTriggerId_" + std::to_string(loadedSlot);
    // The _posX key stands for the whole placement: the other five values are read unchecked, so a
    // writer must store all six.
    if (!player || loadedSlot <= 0 || !PlayerPrefs::HasKey(prefix + "_posX")) return;
    const float x = PlayerPrefs::GetFloat(prefix + "_rotX");
    const float y = PlayerPrefs::GetFloat(prefix + "_rotY");
    const float z = PlayerPrefs::GetFloat(prefix + "_rotZ");
    // The max stops rounding from putting a negative number under the root, which would give NaN.
    // For x = 0, y = 0.6, z = 0, w is sqrt(0.64) = 0.8. The stored parts must come from the form
    // of the quaternion whose w is not negative; q and -q are the same turn, so there is one.
    const float w = std::sqrt(std::max(0.f, 1.f - x * x - y * y - z * z));
    player->transform().SetPositionAndRotation({PlayerPrefs::GetFloat(prefix + "_posX"),
                                                PlayerPrefs::GetFloat(prefix + "_posY"),
                                                PlayerPrefs::GetFloat(prefix + "_posZ")},
                                               glm::normalize(engine::Quaternion(w, x, y, z)));
}

} // namespace menukit
