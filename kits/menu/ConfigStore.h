#pragma once
// ConfigStore: the game's configuration store. Typed access to the preference store under the
// same keys, the two key names the game shares, and two values kept in memory for the current
// run only (the active booster pack and whether one was activated).
//
//   int slot = menukit::ConfigStore::GetInt(menukit::ConfigStore::kSlotKey);
//   if (auto* store = menukit::ConfigStore::Instance.get()) store->ActivateBooster(pack);
//
// The first store to wake becomes `Instance` and is kept across scene loads; a store waking
// while another exists (its scene loaded a second time) destroys its own object, so the
// in-memory values live on in the first one. A new run (a new engine) starts with no store
// and empty in-memory values.
//
// Every store, when it wakes, sets up the first-run defaults: if the int "default" reads 0 it
// writes "default" = 1, then "playerWeapon" = 0, "Grenades" = 5, "Dollars" = 300,
// "weaponType" = "SideArms", "gameSound" = 1 and "gameMusic" = 1, in that order; then, on
// every wake, "selectedLevel" = 1.
//
// Sections: the instance · key names · typed access · in-memory values.
#include <optional>
#include <string_view>
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "kits/menu/BoosterPack.h"

namespace menukit {

class ConfigStore : public engine::Behaviour {
public:
    // ---- The instance ----
    // The store of this run; null until one woke (and after its object was destroyed).
    static engine::Ref<ConfigStore> Instance;

    // ---- Key names ----
    // The number of the save slot in use is stored under kSlotKey; the selected gun under
    // kSelectedWeaponKey.
    static constexpr const char* kSlotKey = "saveSlot";
    static constexpr const char* kSelectedWeaponKey = "playerWeapon";

    // ---- Typed access (the preference store, no instance needed) ----
    // A missing key (or one stored with another type) reads 0.
    static int GetInt(std::string_view key);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key);
    static void SetFloat(std::string_view key, float value);

    // ---- In-memory values (this run only, never stored) ----
    // A copy of the pack activated last, so that it outlives the menu scene that listed it;
    // empty at the start of a run.
    std::optional<BoosterPack> activeBooster;
    // True once a booster pack has been activated in this run.
    bool isBoosterActive = false;
    // Makes a copy of `pack` the active booster and sets the flag.
    void ActivateBooster(const BoosterPack& pack);

    void Reflect(engine::Visitor& v) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static void ApplyFirstRunDefaults();
};

} // namespace menukit
