#pragma once
// Bot: the autoplay player. It plays through Hands only (keys, mouse look, taps, touches) and
// decides from what Eyes sees (labels, buttons, popups, minimap markers, the checkpoint arrow
// and distance, objects in view). It never calls a game operation or writes game state, so a
// fault in the game shows as a bot that cannot go on, with the reason in the transcript.
//
// Skills (each a BotTask, awaited by the plans):
//   TapButton(label)    wait until a button with that label (or icon name) can be tapped, tap
//                       its middle through the screen, and check the tap was not covered
//   WaitForPopup()      wait for the popup dialog and read it
//   WalkTo(point)       walk a navigation path to a point: turn with the mouse, walk with W
//   AimAt(point)        turn and tilt the view until the point is under the cross-hair
//   Fire(seconds)       hold the trigger
//   ShootTargets(...)   shoot the standing (or the moving) targets in view
//   Fight()             shoot the soldiers in view, look round, move on towards the last seen
//   HackMachine(m)      step into a security machine's space and hold the on-screen unlock
//                       button with a finger until the machine lets go of it
//
// Plans: Play() looks at the scene the game shows and plays it; a scene it has no plan for, or a
// stage it cannot get past, ends the plan with a reason ("stopped: ...").
#include <string>
#include <vector>
#include "app/bot/BotTask.h"
#include "app/bot/Eyes.h"
#include "app/bot/Hands.h"
#include "engine/core/Object.h"

namespace fieldops {

class Bot {
public:
    explicit Bot(Hands& hands) : hands_(hands) {}

    // The whole game from whatever scene is showing; the result says how far it got.
    BotTask<std::string> Play();

    // ---- Skills ----
    BotTask<bool> Wait(double seconds); // unscaled game time
    BotTask<bool> TapButton(std::string label, double timeout = 10.0);
    BotTask<std::optional<SeenPopup>> WaitForPopup(double timeout);
    BotTask<bool> WalkTo(engine::Vector3 point, float arriveWithin, double timeout);
    BotTask<bool> AimAt(engine::Vector3 point, double timeout = 3.0);
    BotTask<bool> Fire(double seconds);
    // Follows a (moving) object with the view until it is under the cross-hair.
    BotTask<bool> AimAtObject(const engine::GameObject* object, double timeout);
    // Shoots the targets of that name in view that stand still (or those that move), one round
    // each, again while the game has not moved on; returns the shots fired.
    BotTask<int> ShootTargets(std::string prefix, bool moving, double timeout);
    // Shoots the soldiers standing in view within `range`, looking round for more, until none is
    // seen for a whole turn or the time is up; returns how many fell.
    // farther off: not in the way yet; soldiers whose name holds `spare` are left alone.
    BotTask<int> Fight(double timeout, float range = 40.f, std::string spare = {});
    // Walks to the nearest weapon lying about and picks it up.
    BotTask<bool> GrabWeapon();
    // Shoots the nearest thing that blows up (following it as it moves) until it has.
    BotTask<bool> BlowUp(double timeout);
    // Shoots the security camera in view until its wreck shows.
    BotTask<bool> ShootCamera(double timeout);
    // Saves the game from the pause menu into the first empty slot (else the first slot).
    BotTask<bool> SaveGame();
    // From the main menu: loads the first saved slot of the load menu; false (back on the main
    // panel) when no slot holds a game.
    BotTask<bool> LoadSavedGame();
    // Taps the typing button of a terminal and waits for the typing to end.
    BotTask<bool> Hack(double timeout);
    // Walks into the machine's space, holds the unlock button until the machine unlocks and
    // waits for the view to come back to the player; false when it did not unlock.
    BotTask<bool> HackMachine(engine::Ref<engine::GameObject> machine);

private:
    BotTask<std::string> PlayMainMenu();
    BotTask<std::string> PlaySkyDive();
    BotTask<std::string> PlayMission();
    // The mission intro up to the gameplay: "" once the player is there, else why not.
    BotTask<std::string> PassIntro();
    // What a checkpoint's popup asks for, done.
    BotTask<bool> DoStage(std::string instruction);
    BotTask<std::string> FollowCheckpoints();
    // Turns the view by at most one frame's worth towards a yaw/pitch; true when within `slack`.
    bool TurnTowards(float yaw, float pitch, float slack);
    static std::vector<std::string> MarkerNames();
    BotTask<bool> LookRound(float degrees); // turns right by `degrees`, level
    // Remembers the security machines in view that have not been worked yet.
    void LookForMachines();

    Hands& hands_;
    bool saved_ = false;        // this run saved a game
    bool triedLoading_ = false; // the menu's saved games were looked at
    bool loaded_ = false;       // this run carries on a saved game
    // Security machines seen and not worked yet, and those worked (or found dead), by object.
    std::vector<engine::Ref<engine::GameObject>> machinesSeen_;
    std::vector<const engine::GameObject*> machinesWorked_;
    float degreesPerPixel_ = 0.2f; // learnt from the view's response
    float lastLookX_ = 0.f;
    float yawBeforeLook_ = 0.f;
};

} // namespace fieldops
