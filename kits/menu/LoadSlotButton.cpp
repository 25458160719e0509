/*
 * Shows one save slot and, on a click, hands it over to the loading scene through the preference
 * store. Awake wires the click and fills the labels; LoadSlot then writes the keys that
 * LoadingScreen and LoadManager read when their scenes start. sceneName links the two halves,
 * since RefreshSlot may replace it and LoadSlot uses whatever it holds at the click.
 */
#include "kits/menu/LoadSlotButton.h"

#include <string>
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Visitor.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "kits/menu/ConfigStore.h"
#include "kits/menu/InGameMenus.h"
#include "kits/menu/SceneFade.h"
#include "kits/menu/SlotLabels.h"
#include "kits/shooter/SaveState.h"

namespace menukit {

void LoadSlotButton::Awake() {
    if (!button) button = GetComponent<engine::Button>();
    if (engine::Button* b = button.get()) b->onClick.AddListener(this, &LoadSlotButton::LoadSlot);
    RefreshSlot();
    if (InGameMenus* menus = InGameMenus::Find()) menus->RegisterLoadSlot(*this);
}

void LoadSlotButton::RefreshSlot() {
    using engine::PlayerPrefs;
    // The labels are filled first and the quick-save rule is applied after, since this call would
    // otherwise write the percentage back.
    ReadSlotLabels(slotNumber, nameText.get(), percentText.get(), &sceneName);
    // Slots count from 1, so the default of 0 matches no slot while the key is missing.
    if (slotNumber == PlayerPrefs::GetInt("quickSaveSlot", 0))
        if (engine::Text* label = percentText.get()) label->text.clear();
}

void LoadSlotButton::Reflect(engine::Visitor& v) {
    v.Field("slotNumber", slotNumber);
    v.Field("nameText", nameText);
    v.Field("percentText", percentText);
    v.Field("sceneName", sceneName);
    v.Field("button", button);
}

void LoadSlotButton::LoadSlot() {
    using engine::PlayerPrefs;
    const std::string scene = sceneName;
    if (shooter::SaveState::Instance().HasSavedGameInSlot(slotNumber)) {
        // LoadingScreen waits in game time before it switches scenes; a time scale left at 0 by a
        // pause would hold it there for good.
        engine::Time::SetTimeScale(1.f);
        FadeIntoScene(kLoadingScene);
        PlayerPrefs::SetInt("slotLoaded_", slotNumber);
        PlayerPrefs::SetString("sceneToLoad", scene);
        // This flag makes LoadManager::Start call PlacePlayer in the loaded scene.
        PlayerPrefs::SetInt("playloadedGame", 1);
        ConfigStore::SetInt(ConfigStore::kSlotKey, slotNumber);
    } else if (!scene.empty()) {
        engine::Time::SetTimeScale(1.f);
        if (engine::GameObject* player = engine::GameObject::FindWithTag("Player"))
            engine::Destroy(player);
        PlayerPrefs::SetInt("slotLoaded_", slotNumber);
        PlayerPrefs::SetString("sceneToLoad", scene);
        FadeIntoScene(kLoadingScene);
    }
}

} // namespace menukit
