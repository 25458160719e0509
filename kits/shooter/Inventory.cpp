/*
 * Runs weapon switching as a small state machine and adds picked-up weapons and grenades.
 * RequestSlot records the target and flags, and Next picks a phase from them; Update counts the
 * phase down and EndPhase records its result, then calls Next again. A plain switch goes Lowering,
 * Raising, Ready, with Throwing in between when a grenade is due. A throw that keeps the weapon up
 * goes from Throwing straight to Ready. currentSlot changes only while the weapon is down, except
 * through SetSlotImmediate.
 */
#include "kits/shooter/Inventory.h"

#include <algorithm>
#include <string>
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/Visitor.h"

namespace shooter {

void Inventory::Reflect(engine::Visitor& v) {
    v.Field("weapons", weapons);
    v.Field("grenades", grenades);
    v.Field("selectedGrenade", selectedGrenade);
    v.Field("currentSlot", currentSlot);
    v.Field("lowerTime", lowerTime);
    v.Field("raiseTime", raiseTime);
    v.Field("throwTime", throwTime);
    v.Field("onSlotSelected", onSlotSelected);
    v.Field("onGrenadeThrown", onGrenadeThrown);
}

Weapon* Inventory::currentWeapon() {
    if (currentSlot < 0 || size_t(currentSlot) >= weapons.size()) return nullptr;
    return &weapons[size_t(currentSlot)];
}

// The overload only reads, so casting const away changes nothing.
const Weapon* Inventory::currentWeapon() const {
    return const_cast<Inventory*>(this)->currentWeapon();
}

Weapon* Inventory::currentGrenade() {
    if (selectedGrenade < 0 || size_t(selectedGrenade) >= grenades.size()) return nullptr;
    return &grenades[size_t(selectedGrenade)];
}

bool Inventory::CanSelect(int slot) const {
    return slot >= 0 && size_t(slot) < weapons.size() && weapons[size_t(slot)].owned;
}

engine::Routine Inventory::SelectSlot(int slot, bool offhandThrow, bool offhandKeepWeapon) {
    // The routine may run on another object than the inventory: reach it through a Ref only.
    const engine::Ref<Inventory> self(this);
    if (!RequestSlot(slot, offhandThrow, offhandKeepWeapon)) co_return;
    const uint32_t id = request_;
    co_await engine::WaitWhile{[self, id] {
        // The wait also ends when the inventory is gone or a later request has raised the number,
        // so a replaced routine does not wait for someone else's switch.
        Inventory* inv = self.get();
        return inv && inv->request_ == id && inv->isSwitching();
    }};
}

bool Inventory::RequestSlot(int slot, bool offhandThrow, bool offhandKeepWeapon) {
    const Weapon* grenade = currentGrenade();
    const bool canThrow = grenade && grenade->ammunition > 0;
    if (offhandThrow && offhandKeepWeapon) {
        if (!canThrow) {
            engine::Debug::Log("Inventory: no grenade to throw");
            return false;
        }
        // Aiming at the held slot means that a weapon caught on its way down is raised again after
        // the throw.
        targetSlot_ = currentSlot;
    } else {
        if (!CanSelect(slot)) {
            engine::Debug::Log("Inventory: slot " + std::to_string(slot) + " cannot be selected");
            return false;
        }
        // A missing grenade cancels only the throw here; the switch itself goes on.
        if (offhandThrow && !canThrow) engine::Debug::Log("Inventory: no grenade to throw");
        // The held slot is accepted too, and is then lowered and raised like any other.
        targetSlot_ = slot;
    }
    throwPending_ = offhandThrow && canThrow;
    keepWeapon_ = offhandThrow && offhandKeepWeapon;
    redraw_ = !keepWeapon_;
    // Tells routines waiting on an earlier request that it has been replaced.
    ++request_;
    // A phase under way finishes first; the next one heads for the new target.
    if (state_ == State::Ready) Next();
    return true;
}

void Inventory::SetSlotImmediate(int slot) {
    if (slot < 0 || size_t(slot) >= weapons.size()) return;
    currentSlot = targetSlot_ = slot;
    state_ = State::Ready;
    phaseLeft_ = 0.f;
    raised_ = true;
    throwPending_ = keepWeapon_ = redraw_ = false;
    // Releases routines still waiting on the switch that was cut off. No onSlotSelected event is
    // sent on this path.
    ++request_;
}

int Inventory::FindWeapon(std::string_view name) const {
    for (size_t i = 0; i < weapons.size(); ++i)
        if (weapons[i].name == name) return int(i);
    return -1;
}

int Inventory::AddWeapon(const Weapon& weapon, bool* newlyOwned) {
    int slot = FindWeapon(weapon.name);
    bool fresh = true;
    if (slot < 0) {
        // Appending may move the list's storage, so pointers from currentWeapon() must not be kept
        // across this call.
        weapons.push_back(weapon);
        slot = int(weapons.size()) - 1;
    } else if (Weapon& have = weapons[size_t(slot)]; have.owned) {
        have.AddAmmunition(weapon);
        fresh = false;
    } else {
        // Bullets that do not fit the magazine go to the reserve: 40 bullets and 10 in reserve,
        // with a magazine of 30, become 30 and 20.
        have.bulletsInMagazine = std::min(weapon.bulletsInMagazine, have.magazineSize);
        have.ammunition =
            weapon.ammunition + std::max(weapon.bulletsInMagazine - have.bulletsInMagazine, 0);
    }
    weapons[size_t(slot)].owned = true;
    if (newlyOwned) *newlyOwned = fresh;
    return slot;
}

int Inventory::AddGrenades(const Weapon& grenade) {
    for (size_t i = 0; i < grenades.size(); ++i) {
        if (grenades[i].name != grenade.name) continue;
        // A negative count adds nothing, so a pickup cannot take grenades away.
        grenades[i].ammunition += std::max(grenade.ammunition, 0);
        grenades[i].owned = true;
        return int(i);
    }
    grenades.push_back(grenade);
    grenades.back().owned = true;
    return int(grenades.size()) - 1;
}

void Inventory::Update() {
    if (state_ == State::Ready) return;
    phaseLeft_ -= engine::Time::deltaTime();
    // Several short phases may end within one frame; the time left over carries on.
    while (state_ != State::Ready && phaseLeft_ <= 0.f) {
        // Zero or negative: the time by which the frame overran the phase. With 0.1 s of lowering
        // left and a frame of 0.25 s, over is -0.15, and a raise of 0.4 s starts with 0.25 s left.
        const float over = phaseLeft_;
        EndPhase();
        if (state_ != State::Ready) phaseLeft_ += over;
    }
}

void Inventory::BeginPhase(State state, float seconds) {
    state_ = state;
    phaseLeft_ = std::max(seconds, 0.f);
}

void Inventory::Next() {
    // The order of these tests sets the order of the phases. A throw waits until the weapon is
    // down, unless it is to stay up. With the default times a plain switch takes 0.3 + 0.4 = 0.7
    // s, and one with a throw 0.3 + 0.5 + 0.4 = 1.2 s.
    if (throwPending_ && (keepWeapon_ || !raised_)) {
        BeginPhase(State::Throwing, throwTime);
    } else if (raised_ && redraw_) {
        BeginPhase(State::Lowering, lowerTime);
    } else if (!raised_) {
        currentSlot = targetSlot_;
        BeginPhase(State::Raising, raiseTime);
    } else {
        // Read before the flag is cleared, so a throw that kept the weapon up reports no slot
        // change. The state is already Ready when listeners run, so they may request the next
        // switch.
        const bool switched = !keepWeapon_;
        state_ = State::Ready;
        phaseLeft_ = 0.f;
        keepWeapon_ = false;
        if (switched) onSlotSelected.Invoke(currentSlot);
    }
}

void Inventory::EndPhase() {
    switch (state_) {
    case State::Lowering:
        raised_ = false;
        // The weapon is down now, so the redraw is met; left set, it would lower the new weapon
        // again after raising it.
        redraw_ = false;
        break;
    case State::Throwing:
        throwPending_ = false;
        // Checked again because the selection or the count may have changed since the request;
        // with none left, the throw ends without spending a grenade or sending the event.
        if (Weapon* g = currentGrenade(); g && g->ammunition > 0) {
            --g->ammunition;
            onGrenadeThrown.Invoke();
        }
        break;
    case State::Raising:
        raised_ = true;
        break;
    case State::Ready:
        return;
    }
    Next();
}

} // namespace shooter
