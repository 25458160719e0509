// Weapon switching in the inventory: a routine that takes its time, off-hand throws, and slots
// that cannot be selected.
#include "kits/shooter/Inventory.h"

#include <gtest/gtest.h>
#include "engine/core/Engine.h"
#include "tests/kits/shooter/PlayerTestRig.h"

using namespace engine;
using namespace player_test;
using State = shooter::Inventory::State;

namespace {

// Starts selections the way the mission manager does: as a routine on itself.
class Manager : public Behaviour {
public:
    // The routine belongs to this behaviour, not to the inventory. The returned handle lets a test
    // ask whether the switch is still running.
    Coroutine Select(shooter::Inventory& inv, int slot, bool offhandThrow, bool keepWeapon) {
        return StartCoroutine(inv.SelectSlot(slot, offhandThrow, keepWeapon));
    }
};

} // namespace

TEST(Inventory, SlotSelectionIsARoutineThatCompletesLater) {
    struct Case {
        const char* what;
        int slot;
        bool offhandThrow, keepWeapon;
        int endSlot, grenadesLeft;
        std::vector<State> phases; // in the order they were seen
        float seconds;             // how long the switch takes
    };
    // The times add up: lowering and raising take 0.7 s and a throw takes 0.5 s, so a switch with
    // a throw takes 1.2 s and a throw with the weapon kept up only 0.5 s.
    const Case cases[] = {
        {"switch", 2, false, false, 2, 2, {State::Lowering, State::Raising, State::Ready}, 0.7f},
        {"the held slot is drawn again",
         1,
         false,
         false,
         1,
         2,
         {State::Lowering, State::Raising, State::Ready},
         0.7f},
        {"switch with an off-hand throw",
         2,
         true,
         false,
         2,
         1,
         {State::Lowering, State::Throwing, State::Raising, State::Ready},
         1.2f},
        {"off-hand throw keeping the weapon up",
         2,
         true,
         true,
         1,
         1,
         {State::Throwing, State::Ready},
         0.5f},
    };
    for (const Case& c : cases) {
        Engine engine;
        Floor();
        PlayerRig rig = MakePlayer();
        // Becomes slot 2, since slot 0 is the empty hands and slot 1 the rifle the player starts
        // with.
        rig.inventory->weapons.push_back(MakeWeapon("pistol", 8, 8, 16));
        shooter::Weapon grenade = MakeWeapon("frag", 0, 0, 2);
        rig.inventory->grenades = {grenade};
        // -1 is no slot, so it still means "no event" at the end, even if slot 0 were selected.
        int selected = -1, thrown = 0;
        rig.inventory->onSlotSelected.AddListener([&](int s) { selected = s; });
        rig.inventory->onGrenadeThrown.AddListener([&] { ++thrown; });
        auto* manager = GameObject::Create("Manager")->AddComponent<Manager>();
        engine.Step();

        const Coroutine routine =
            manager->Select(*rig.inventory, c.slot, c.offhandThrow, c.keepWeapon);
        EXPECT_TRUE(routine.IsRunning()) << c.what << ": not done at once";
        // Read before any frame has passed. The expected phases do not begin with Ready, so the
        // routine must change the state as soon as it is started.
        std::vector<State> seen{rig.inventory->state()};
        double took = 0;
        // The 5 s limit turns a routine that never finishes into a failed check instead of an
        // endless loop.
        while (routine.IsRunning() && took < 5.0) {
            engine.Step();
            took += engine.options().frameTime;
            // Records changes only, so a phase lasting many frames appears once. A phase shorter
            // than one frame would be missed.
            if (rig.inventory->state() != seen.back()) seen.push_back(rig.inventory->state());
        }
        EXPECT_FALSE(routine.IsRunning()) << c.what;
        EXPECT_EQ(seen, c.phases) << c.what;
        // The switch can only end on a frame, so the sum of frame times may be slightly off the
        // exact length.
        EXPECT_NEAR(took, c.seconds, 0.05) << c.what;
        EXPECT_EQ(rig.inventory->currentSlot, c.endSlot) << c.what;
        EXPECT_TRUE(rig.inventory->isReady()) << c.what;
        EXPECT_EQ(rig.inventory->grenades[0].ammunition, c.grenadesLeft) << c.what;
        EXPECT_EQ(thrown, 2 - c.grenadesLeft) << c.what;
        // With the weapon kept up no slot is selected, so the listener is not called and the value
        // stays at -1.
        EXPECT_EQ(selected, c.keepWeapon ? -1 : c.endSlot) << c.what;
    }
}

TEST(Inventory, NoFiringWhileSwitchingAndUnselectableSlotsChangeNothing) {
    Engine engine;
    Floor();
    TestTarget* target = Target(10.f);
    PlayerRig rig = MakePlayer();
    // Takes slot 2 without being owned, so the slot exists but must be refused.
    rig.inventory->weapons.push_back(MakeWeapon("sniper", 5, 5, 5, /*owned=*/false));
    auto* manager = GameObject::Create("Manager")->AddComponent<Manager>();
    engine.Step();

    for (int slot : {2, 3, -1}) { // not owned, beyond the list, negative
        const Coroutine routine = manager->Select(*rig.inventory, slot, false, false);
        // A refused selection ends within the call that starts it, without a frame, and leaves the
        // rifle ready.
        EXPECT_FALSE(routine.IsRunning()) << slot;
        EXPECT_TRUE(rig.inventory->isReady()) << slot;
        EXPECT_EQ(rig.inventory->currentSlot, 1) << slot;
    }
    EXPECT_TRUE(engine.log().Contains("slot 2 cannot be selected"));

    // Drawing the empty hands, then the rifle again: the trigger does nothing in between.
    rig.input->fireHeld = true;
    manager->Select(*rig.inventory, 0, false, false);
    // 0.2 s lies within the 0.7 s of a full switch, so the next selection arrives while this one
    // is still under way.
    engine.RunFor(0.2);
    EXPECT_TRUE(rig.inventory->isSwitching());
    manager->Select(*rig.inventory, 1, false, false); // replaces the switch under way
    engine.RunFor(0.2);
    // The trigger has been held for 0.4 s by now, but the second switch is only 0.2 s old, so
    // nothing may have been fired.
    EXPECT_TRUE(target->hits.empty());
    // Brings the second switch to 1.2 s, past its 0.7 s. The trigger was never released, so the
    // rifle fires without a new press.
    engine.RunFor(1.0);
    EXPECT_EQ(rig.inventory->currentSlot, 1);
    EXPECT_FALSE(target->hits.empty()) << "fires once the rifle is up";
}
