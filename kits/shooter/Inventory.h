#pragma once
// Inventory: the player's weapons by slot, the grenade kinds, and weapon switching.
//
// Slots are positions in `weapons`; scenes put the empty-handed entry at slot 0 and the guns
// after it. Only owned weapons can be selected. A switch takes time: the held weapon is lowered,
// the new one raised, and the player fires only while the inventory is ready. An off-hand throw
// tosses a grenade of the selected grenade kind during a switch (or, keeping the weapon up,
// without one). The switch runs in the inventory's own frame work, so it completes even when the
// routine that asked for it stops.
#include <string_view>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "kits/shooter/Weapon.h"

namespace shooter {

class Inventory : public engine::Behaviour {
public:
    enum class State { Ready, Lowering, Throwing, Raising };

    // ---- Scene settings ----
    std::vector<Weapon> weapons;  // by slot
    std::vector<Weapon> grenades; // grenade kinds; `ammunition` is how many are carried
    int selectedGrenade = 0;      // index into `grenades`
    int currentSlot = 0;          // the slot held (held and ready at start)
    float lowerTime = 0.3f;       // seconds, scaled time
    float raiseTime = 0.4f;
    float throwTime = 0.5f;

    // ---- Events ----
    engine::Event<int> onSlotSelected; // a switch to this slot completed (weapon raised)
    engine::Event<> onGrenadeThrown;   // an off-hand throw let go (one grenade was spent)

    void Reflect(engine::Visitor& v) override;

    // ---- What is held (the HUD reads these every frame) ----
    Weapon* currentWeapon(); // null when currentSlot is outside `weapons`
    const Weapon* currentWeapon() const;
    Weapon* currentGrenade(); // the selected grenade kind, or null
    State state() const { return state_; }
    bool isReady() const { return state_ == State::Ready; }
    bool isSwitching() const { return state_ != State::Ready; }

    // ---- Switching ----
    // The weapon selection as a routine: starts the switch and waits until it is done. The two
    // off-hand flags: `offhandThrow` throws a grenade during the switch; `offhandKeepWeapon` keeps
    // the held weapon up while the off hand throws (the slot is then ignored). A slot that cannot
    // be selected logs a line and the routine ends at once. Start it on any behaviour:
    //   StartCoroutine(inventory->SelectSlot(2, false, false));
    engine::Routine SelectSlot(int slot, bool offhandThrow = false, bool offhandKeepWeapon = false);
    // The same without waiting; false (nothing changes) when the slot cannot be selected. A new
    // request replaces a switch under way.
    bool RequestSlot(int slot, bool offhandThrow = false, bool offhandKeepWeapon = false);
    // RequestSlot(slot) for scene-file listeners (a weapon button).
    void SwitchToSlot(int slot) { RequestSlot(slot); }
    // In range and owned.
    bool CanSelect(int slot) const;
    // Holds `slot` at once, ready, with no switch (restoring a saved game).
    void SetSlotImmediate(int slot);

    // ---- Adding (weapon pickups) ----
    // The slot of the weapon named `name`, or -1.
    int FindWeapon(std::string_view name) const;
    // Gives the weapon: an owned one gains the given ammunition, an unowned one becomes owned
    // with the given magazine and reserve, an unknown one is appended, owned. Returns its slot;
    // `newlyOwned` tells whether the player did not have it before.
    int AddWeapon(const Weapon& weapon, bool* newlyOwned = nullptr);
    // The same for a grenade kind; returns its index in `grenades`.
    int AddGrenades(const Weapon& grenade);

protected:
    void Update() override;

private:
    void BeginPhase(State state, float seconds);
    void Next();     // starts the next phase towards the target, or ends the switch
    void EndPhase(); // the phase under way is over

    State state_ = State::Ready;
    float phaseLeft_ = 0.f;
    int targetSlot_ = 0;
    bool throwPending_ = false;
    bool keepWeapon_ = false;
    bool redraw_ = false; // lower the held weapon before raising the target
    bool raised_ = true;  // the held weapon is up (false between lowering and raising)
    uint32_t request_ = 0;
};

} // namespace shooter
