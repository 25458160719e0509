#include "kits/menu/ConfigStore.h"

#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"

namespace menukit {

using engine::PlayerPrefs;

engine::Ref<ConfigStore> ConfigStore::Instance;

void ConfigStore::Reflect(engine::Visitor&) {} // no scene settings

// ---- The instance ----

void ConfigStore::Awake() {
    // Every store sets up the defaults when it wakes, even one that is about to go.
    ApplyFirstRunDefaults();
    if (Instance && Instance.get() != this) {
        engine::Destroy(&gameObject()); // the first store keeps the run's values
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(&gameObject());
}

void ConfigStore::OnDestroy() {
    if (Instance == this) Instance.Reset();
}

void ConfigStore::ApplyFirstRunDefaults() {
    if (PlayerPrefs::GetInt("default", 0) == 0) {
        PlayerPrefs::SetInt("default", 1);
        PlayerPrefs::SetInt(kSelectedWeaponKey, 0);
        PlayerPrefs::SetInt("Grenades", 5);
        PlayerPrefs::SetInt("Dollars", 300);
        PlayerPrefs::SetString("weaponType", "SideArms");
        PlayerPrefs::SetInt("gameSound", 1);
        PlayerPrefs::SetInt("gameMusic", 1);
    }
    PlayerPrefs::SetInt("selectedLevel", 1);
}

// ---- Typed access ----

int ConfigStore::GetInt(std::string_view key) {
    return PlayerPrefs::GetInt(key, 0);
}

void ConfigStore::SetInt(std::string_view key, int value) {
    PlayerPrefs::SetInt(key, value);
}

float ConfigStore::GetFloat(std::string_view key) {
    return PlayerPrefs::GetFloat(key, 0.f);
}

void ConfigStore::SetFloat(std::string_view key, float value) {
    PlayerPrefs::SetFloat(key, value);
}

// ---- In-memory values ----

void ConfigStore::ActivateBooster(const BoosterPack& pack) {
    activeBooster = pack;
    isBoosterActive = true;
}

} // namespace menukit
