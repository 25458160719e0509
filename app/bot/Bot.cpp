#include "app/bot/Bot.h"

#include <algorithm>
#include <cmath>
#include <map>
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/KeyCode.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/nav/NavMeshService.h"
#include "engine/ui/Button.h"
#include "kits/shooter/Explosive.h"
#include "kits/touch/Joystick.h"

namespace fieldops {

using engine::KeyCode;
using engine::Vector3;

namespace {

// Soldiers fire at what is within about 20 m of them; beyond this the bot is out of their reach.
constexpr float kSafeDistance = 24.f;

double Now() {
    return double(engine::Time::unscaledTime());
}

float Flat(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

float YawTo(const Vector3& from, const Vector3& to) {
    return std::atan2(to.x - from.x, to.z - from.z) * engine::kRad2Deg;
}

float PitchTo(const Vector3& from, const Vector3& to) {
    const Vector3 d = to - from;
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    return -std::atan2(d.y, flat) * engine::kRad2Deg;
}

std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

} // namespace

// ---- Skills ----------------------------------------------------------------------------------

BotTask<bool> Bot::Wait(double seconds) {
    const double until = Now() + seconds;
    while (Now() < until)
        co_await NextFrame{};
    co_return true;
}

BotTask<bool> Bot::TapButton(std::string label, double timeout) {
    const double until = Now() + timeout;
    for (;;) {
        if (auto button = Eyes::FindButton(label)) {
            const std::string hit = Eyes::WhatIsAt(button->centre);
            if (hit.rfind(button->path, 0) != 0) {
                hands_.Note("bot: the button \"" + label + "\" is covered by " +
                            (hit.empty() ? std::string("nothing tappable") : hit));
                co_return false;
            }
            hands_.TapScreen(button->centre);
            co_await NextFrame{};
            co_return true;
        }
        if (Now() >= until) break;
        co_await NextFrame{};
    }
    hands_.Note("bot: no button \"" + label + "\" to tap");
    co_return false;
}

BotTask<std::optional<SeenPopup>> Bot::WaitForPopup(double timeout) {
    const double until = Now() + timeout;
    for (;;) {
        if (auto popup = Eyes::Popup()) co_return popup;
        if (Now() >= until) co_return std::nullopt;
        co_await NextFrame{};
    }
}

bool Bot::TurnTowards(float yaw, float pitch, float slack) {
    const float dYaw = engine::DeltaAngle(Eyes::Yaw(), yaw);
    const float dPitch = pitch - Eyes::Pitch();
    if (std::abs(dYaw) <= slack && std::abs(dPitch) <= slack) return true;
    // The mouse turns the view by a fixed number of degrees per pixel; learn it from what the
    // last move did.
    if (std::abs(lastLookX_) >= 1.f) {
        const float turned = engine::DeltaAngle(yawBeforeLook_, Eyes::Yaw());
        const float perPixel = turned / lastLookX_;
        if (perPixel > 0.01f && perPixel < 5.f) degreesPerPixel_ = perPixel;
    }
    const float maxPixels = 400.f;
    const float px = std::clamp(dYaw / degreesPerPixel_, -maxPixels, maxPixels);
    const float py = std::clamp(-dPitch / degreesPerPixel_, -maxPixels, maxPixels);
    yawBeforeLook_ = Eyes::Yaw();
    lastLookX_ = std::abs(dYaw) > slack ? px : 0.f;
    hands_.Look(std::abs(dYaw) > slack ? px : 0.f, std::abs(dPitch) > slack ? py : 0.f);
    return false;
}

BotTask<bool> Bot::AimAt(Vector3 point, double timeout) {
    const double until = Now() + timeout;
    for (;;) {
        const Vector3 eye = Eyes::EyePosition();
        if (TurnTowards(YawTo(eye, point), PitchTo(eye, point), 0.4f)) co_return true;
        if (Now() >= until) co_return false;
        co_await NextFrame{};
    }
}

BotTask<bool> Bot::Fire(double seconds) {
    hands_.Press(KeyCode::Mouse0);
    co_await Wait(seconds);
    hands_.Release(KeyCode::Mouse0);
    co_await NextFrame{};
    co_return true;
}

BotTask<bool> Bot::WalkTo(Vector3 point, float arriveWithin, double timeout) {
    const double until = Now() + timeout;
    engine::NavPath path;
    size_t next = 0;
    auto plan = [&] {
        path = {};
        next = 0;
        if (engine::NavMesh* mesh = engine::NavMeshService::Current().navMesh())
            mesh->FindPath(Eyes::PlayerPosition(), point, path);
        if (path.status == engine::NavPathStatus::Invalid || path.corners.empty())
            path.corners = {Eyes::PlayerPosition(), point}; // no mesh: straight on
    };
    plan();
    Vector3 lastPlace = Eyes::PlayerPosition();
    double lastProgress = Now();
    bool arrived = false;
    while (!arrived) {
        if (Eyes::Popup() || Now() >= until) break;
        LookForMachines();
        const Vector3 at = Eyes::PlayerPosition();
        if (Flat(at, point) <= arriveWithin) {
            arrived = true;
            break;
        }
        while (next + 1 < path.corners.size() && Flat(at, path.corners[next]) < 0.6f)
            ++next;
        const Vector3 corner = path.corners[std::min(next, path.corners.size() - 1)];
        const float yaw = YawTo(at, corner);
        TurnTowards(yaw, 0.f, 2.f);
        hands_.Hold(KeyCode::W, std::abs(engine::DeltaAngle(Eyes::Yaw(), yaw)) < 35.f);
        if (Flat(at, lastPlace) > 0.5f) {
            lastPlace = at;
            lastProgress = Now();
        } else if (Now() - lastProgress > 2.0) {
            plan(); // stuck: find the way again from here
            lastProgress = Now();
        }
        co_await NextFrame{};
    }
    hands_.Release(KeyCode::W);
    co_await NextFrame{};
    co_return arrived;
}

BotTask<bool> Bot::AimAtObject(const engine::GameObject* object, double timeout) {
    // Follows the object as it moves: its middle is looked up again every frame.
    const double until = Now() + timeout;
    engine::Ref<engine::GameObject> ref(const_cast<engine::GameObject*>(object));
    for (;;) {
        engine::GameObject* go = ref.get();
        if (!go || !go->activeInHierarchy()) co_return false;
        engine::Collider* shape = go->GetComponent<engine::Collider>();
        const Vector3 point = shape ? shape->bounds().center : go->transform().position();
        const Vector3 eye = Eyes::EyePosition();
        if (TurnTowards(YawTo(eye, point), PitchTo(eye, point), 0.3f)) co_return true;
        if (Now() >= until) co_return false;
        co_await NextFrame{};
    }
}

BotTask<int> Bot::ShootTargets(std::string prefix, bool moving, double timeout) {
    // Which of the targets in view move: watch them for a moment.
    const double until = Now() + timeout;
    // Look all the way round in steps, watching the targets in view for a moment each time to
    // tell the moving ones, and keep those of the kind asked for.
    std::vector<engine::Ref<engine::GameObject>> targets;
    std::vector<const engine::GameObject*> judged;
    for (int turn = 0; turn < 9; ++turn) {
        if (turn > 0) co_await LookRound(40.f);
        const std::vector<SeenObject> first = Eyes::InView(prefix);
        bool fresh = false;
        for (const SeenObject& s : first)
            fresh = fresh || std::find(judged.begin(), judged.end(), s.object) == judged.end();
        if (!fresh) continue;
        co_await Wait(0.3);
        for (const SeenObject& now : Eyes::InView(prefix))
            for (const SeenObject& before : first)
                if (before.object == now.object &&
                    std::find(judged.begin(), judged.end(), now.object) == judged.end()) {
                    judged.push_back(now.object);
                    const bool moved = engine::Distance(before.point, now.point) > 0.02f;
                    if (moved == moving) targets.emplace_back(now.object);
                }
    }
    // One shot each, nearest first; then again for any the stage has not taken (up to three
    // rounds), as long as the game has not moved on (a popup, another checkpoint).
    const std::vector<std::string> markersBefore = MarkerNames();
    int shot = 0;
    for (int round = 0; round < 3 && Now() < until; ++round) {
        for (const engine::Ref<engine::GameObject>& target : targets) {
            if (!target || Now() >= until) continue;
            const bool aimed = co_await AimAtObject(target.get(), 2.0);
            if (!aimed) continue;
            hands_.Press(KeyCode::Mouse0);
            co_await NextFrame{};
            hands_.Release(KeyCode::Mouse0);
            ++shot;
            co_await Wait(0.35); // the pistol's next round
        }
        co_await Wait(1.0);
        if (Eyes::Popup() || MarkerNames() != markersBefore) break;
    }
    co_return shot;
}

BotTask<bool> Bot::LookRound(float degrees) {
    const float yaw = (Eyes::Yaw() + degrees) * engine::kDeg2Rad;
    const bool turned =
        co_await AimAt(Eyes::EyePosition() + Vector3{std::sin(yaw), 0.f, std::cos(yaw)}, 1.0);
    LookForMachines();
    co_return turned;
}

void Bot::LookForMachines() {
    for (const SeenObject& m : Eyes::MachinesInView()) {
        const bool known =
            std::find(machinesWorked_.begin(), machinesWorked_.end(), m.object) !=
                machinesWorked_.end() ||
            std::any_of(machinesSeen_.begin(), machinesSeen_.end(),
                        [&](const engine::Ref<engine::GameObject>& r) { return r == m.object; });
        if (known) continue;
        machinesSeen_.emplace_back(m.object);
        hands_.Note("bot: a security machine in sight: " + m.object->name + " (" +
                    std::to_string(int(m.distance)) + " m)");
    }
}

std::vector<std::string> Bot::MarkerNames() {
    std::vector<std::string> names;
    for (const Eyes::Marker& m : Eyes::MinimapMarkers())
        names.push_back(m.name);
    return names;
}

BotTask<int> Bot::Fight(double timeout, float range, std::string spare) {
    const double until = Now() + timeout;
    std::map<const engine::GameObject*, int> shots;
    int turnsWithoutEnemy = 0;
    int advances = 0, retreats = 0, lastSlot = -1;
    std::optional<Vector3> lastSeen;
    // The fight is over when the game moves on: a popup, or the next checkpoint on the minimap.
    const std::vector<std::string> markersBefore = MarkerNames();
    auto movedOn = [&] {
        for (const std::string& m : MarkerNames())
            if (m.rfind("CheckPoint", 0) == 0 &&
                std::find(markersBefore.begin(), markersBefore.end(), m) == markersBefore.end())
                return true;
        return false;
    };
    while (Now() < until && !Eyes::Popup() && !movedOn()) {
        std::vector<SeenObject> seen = Eyes::EnemiesInView();
        std::erase_if(seen, [&](const SeenObject& e) {
            return e.distance > range ||
                   (!spare.empty() && Eyes::PathOf(*e.object).find(spare) != std::string::npos);
        });
        if (seen.empty()) {
            if (++turnsWithoutEnemy > 9) {
                // A whole turn round and nobody: move on towards where the last one stood, and
                // look again from there.
                if (!lastSeen || advances >= 3) break;
                ++advances;
                turnsWithoutEnemy = 0;
                const Vector3 at = Eyes::PlayerPosition();
                Vector3 way = *lastSeen - at;
                way.y = 0.f;
                // No closer than where their rifles reach.
                const float step = std::min(15.f, engine::Magnitude(way) - kSafeDistance);
                if (step < 2.f) break;
                hands_.Note("bot: nobody in sight; moving " + std::to_string(int(step)) + " m on");
                co_await WalkTo(at + engine::Normalize(way) * step, 1.f, 20.0);
                continue;
            }
            co_await LookRound(40.f);
            continue;
        }
        turnsWithoutEnemy = 0;
        const SeenObject enemy = seen.front();
        lastSeen = enemy.point;
        // Too close: soldiers fire only at what is near them, so back off out of their reach
        // first and shoot from there.
        const Vector3 at = Eyes::PlayerPosition();
        Vector3 away = at - enemy.point;
        away.y = 0.f;
        const float gap = engine::Magnitude(away);
        // The weapon for the distance: the sniper rifle far off, the assault rifle near (a slot
        // the player has no weapon in changes nothing).
        const int slot = gap >= kSafeDistance ? 3 : 2;
        if (slot != lastSlot) {
            hands_.Tap(KeyCode(int(KeyCode::Alpha0) + slot));
            lastSlot = slot;
            co_await Wait(0.3);
        }
        if (gap < kSafeDistance - 2.f && gap > 12.f && retreats < 1) {
            ++retreats;
            hands_.Note("bot: " + std::to_string(int(gap)) + " m from a soldier; backing off");
            co_await WalkTo(at + engine::Normalize(away) * (kSafeDistance + 1.f - gap), 1.f, 8.0);
            continue;
        }
        const bool aimed = co_await AimAt(enemy.point, 1.5);
        if (!aimed) continue;
        ++shots[enemy.object];
        co_await Fire(0.3);
    }
    int fallen = 0;
    for (const auto& [object, count] : shots) {
        bool standing = false;
        for (const SeenObject& s : Eyes::EnemiesInView())
            standing = standing || s.object == object;
        fallen += standing ? 0 : 1;
    }
    co_return fallen;
}

BotTask<bool> Bot::GrabWeapon() {
    const std::vector<SeenObject> lying = Eyes::Pickups();
    if (lying.empty()) {
        hands_.Note("bot: no weapon lying about to grab");
        co_return false;
    }
    engine::Ref<engine::GameObject> pickup(lying.front().object);
    const Vector3 at = lying.front().point;
    hands_.Note("bot: going for the " + pickup->name + " (" +
                std::to_string(int(lying.front().distance)) + " m)");
    const bool reached = co_await WalkTo(at, 0.6f, 40.0);
    if (!reached && Eyes::Popup()) co_return false;
    for (int tries = 0; tries < 3 && pickup && pickup->activeInHierarchy(); ++tries) {
        hands_.Tap(KeyCode::E); // the pick-up key
        co_await Wait(0.3);
    }
    const bool taken = !pickup || !pickup->activeInHierarchy();
    hands_.Note(taken ? "bot: picked it up" : "bot: could not pick it up");
    co_return taken;
}

BotTask<bool> Bot::BlowUp(double timeout) {
    const double until = Now() + timeout;
    for (int turn = 0; turn < 9 && Now() < until; ++turn) {
        std::vector<SeenObject> things = Eyes::Explosives();
        const SeenObject* target = nullptr;
        for (const SeenObject& t : things)
            if (Eyes::IsVisible(t.point, *t.object)) {
                target = &t;
                break;
            }
        if (!target) {
            co_await LookRound(40.f);
            continue;
        }
        engine::Ref<engine::GameObject> thing(target->object);
        hands_.Note("bot: shooting the " + thing->name);
        while (thing && Now() < until) {
            shooter::Explosive* e = thing->GetComponent<shooter::Explosive>();
            if (!e || e->IsDead()) break;
            const bool aimed = co_await AimAtObject(thing.get(), 1.0);
            if (aimed) co_await Fire(0.3);
        }
        co_await Wait(0.5);
        co_return true;
    }
    co_return false;
}

BotTask<bool> Bot::ShootCamera(double timeout) {
    const double until = Now() + timeout;
    for (int turn = 0; turn < 9 && Now() < until; ++turn) {
        std::vector<SeenObject> cameras = Eyes::InView("SecurityCamera");
        if (cameras.empty()) {
            co_await LookRound(40.f);
            continue;
        }
        engine::Ref<engine::GameObject> camera(cameras.front().object);
        hands_.Note("bot: shooting the security camera");
        for (int shot = 0; shot < 6 && camera && Now() < until; ++shot) {
            engine::Transform* wreck = camera->transform().Find("Wreck");
            if (wreck && wreck->gameObject().activeSelf()) break;
            const bool aimed = co_await AimAtObject(camera.get(), 1.5);
            if (!aimed) continue;
            hands_.Press(KeyCode::Mouse0);
            co_await NextFrame{};
            hands_.Release(KeyCode::Mouse0);
            co_await Wait(0.4);
        }
        co_return true;
    }
    co_return false;
}

BotTask<bool> Bot::Hack(double timeout) {
    // The terminal is marked on the minimap; at it, the typing button shows on the HUD.
    const double until = Now() + timeout;
    for (const Eyes::Marker& m : Eyes::MinimapMarkers())
        if (m.name.find("Terminal") != std::string::npos) {
            hands_.Note("bot: walking to the " + m.name);
            co_await WalkTo(m.position, 0.8f, 30.0);
            break;
        }
    while (Now() < until && !Eyes::FindButton("TypingButton"))
        co_await NextFrame{};
    if (!Eyes::FindButton("TypingButton")) {
        hands_.Note("bot: no typing button at the terminal");
        co_return false;
    }
    hands_.Note("bot: typing at the terminal");
    co_await TapButton("TypingButton");
    // The view cuts to the soldier typing; the player's own view comes back when he is done.
    co_await NextFrame{};
    while (Now() < until && Eyes::InCutIn())
        co_await NextFrame{};
    co_return true;
}

BotTask<bool> Bot::HackMachine(engine::Ref<engine::GameObject> machine) {
    // Worked once, whatever comes of it: a machine that shows no button is not tried again.
    machinesWorked_.push_back(machine.get());
    const std::string name = machine->name;
    engine::Collider* space = machine->GetComponent<engine::Collider>();
    const Vector3 point = space ? space->bounds().center : machine->transform().position();
    hands_.Note("bot: going to hack the " + name + " (" +
                std::to_string(int(Flat(point, Eyes::PlayerPosition()))) + " m)");
    co_await WalkTo(point, 0.8f, 40.0);
    if (Eyes::Popup()) {
        machinesWorked_.pop_back(); // the game has something to say first; later
        co_return false;
    }
    // Standing at the machine brings up the hold-to-unlock button.
    const char* const kHoldLabel = "Hold to unlock";
    const double until = Now() + 2.0;
    while (!Eyes::FindButton(kHoldLabel) && Now() < until)
        co_await NextFrame{};
    const std::optional<SeenButton> button = Eyes::FindButton(kHoldLabel);
    if (!button) {
        hands_.Note("bot: no unlock button at the " + name);
        co_return false;
    }
    const std::string hit = Eyes::WhatIsAt(button->centre);
    if (hit.rfind(button->path, 0) != 0) {
        hands_.Note("bot: the unlock button is covered by " +
                    (hit.empty() ? std::string("nothing tappable") : hit));
        co_return false;
    }
    // A finger held on the button, as a player holds it, until the bar is full and the button
    // goes away.
    hands_.ReleaseAll();
    hands_.Note("bot: holding the unlock button at the " + name);
    constexpr int kFinger = 2;
    hands_.TouchBegin(kFinger, button->centre);
    const double holdUntil = Now() + 20.0;
    while (Eyes::FindButton(kHoldLabel) && Now() < holdUntil)
        co_await NextFrame{};
    hands_.TouchEnd(kFinger);
    const bool letGo = !Eyes::FindButton(kHoldLabel);
    // The view cuts to the soldier at work; the player's own view comes back when it is done.
    const double backUntil = Now() + 20.0;
    while ((!Eyes::HasPlayer() || Eyes::InCutIn()) && Now() < backUntil)
        co_await NextFrame{};
    co_await NextFrame{};
    const bool done = letGo && Eyes::HasPlayer();
    hands_.Note(done ? "bot: the " + name + " is unlocked"
                     : "bot: the " + name + " did not unlock");
    // Machines come in groups: a look round from here for the others.
    if (done)
        for (int turn = 0; turn < 9; ++turn)
            co_await LookRound(40.f);
    co_return done;
}

namespace {
// The slot buttons of a save or load menu (object paths below `menu`), in screen order.
std::vector<SeenButton> SlotsOf(const std::string& menu) {
    std::vector<SeenButton> slots;
    for (const SeenButton& b : Eyes::Buttons())
        if (b.path.find(menu + "/Slots/") != std::string::npos) slots.push_back(b);
    return slots;
}
} // namespace

BotTask<bool> Bot::SaveGame() {
    hands_.ReleaseAll();
    const bool paused = co_await TapButton("PauseButton", 2.0);
    if (!paused) co_return false;
    co_await Wait(0.5);
    const bool menu = co_await TapButton("Save Game", 2.0);
    if (!menu) co_return false;
    co_await Wait(0.5);
    std::vector<SeenButton> slots = SlotsOf("SaveMenu");
    if (slots.empty()) {
        hands_.Note("bot: the save menu shows no slots");
        co_return false;
    }
    SeenButton slot = slots.front();
    for (const SeenButton& b : slots)
        if (b.label == "Empty slot") {
            slot = b;
            break;
        }
    hands_.TapScreen(slot.centre);
    co_await Wait(0.5);
    const bool yes = co_await TapButton("Yes", 2.0);
    co_await Wait(0.5);
    std::string label;
    for (const SeenButton& b : SlotsOf("SaveMenu"))
        if (engine::Distance(b.centre, slot.centre) < 1.f) label = b.label;
    hands_.Note("bot: saved to " + slot.button->gameObject().name + ": \"" + label + "\"");
    co_await TapButton("Close", 2.0);
    co_await Wait(0.5);
    if (Eyes::FindButton("Resume")) co_await TapButton("Resume", 1.0);
    co_await Wait(0.5);
    saved_ = yes;
    co_return yes;
}

BotTask<bool> Bot::LoadSavedGame() {
    triedLoading_ = true;
    const bool campaign = co_await TapButton("CAMPAIGN", 2.0);
    if (!campaign) co_return false;
    co_await Wait(1.0);
    const bool load = co_await TapButton("LOAD GAME", 2.0);
    if (!load) co_return false;
    co_await Wait(1.0);
    for (const SeenButton& b : SlotsOf("LoadSlots")) {
        if (b.label == "Empty slot" || b.label.empty()) continue;
        hands_.Note("bot: loading the saved game \"" + b.label + "\"");
        hands_.TapScreen(b.centre);
        co_await Wait(1.0);
        co_return true;
    }
    hands_.Note("bot: no saved game to load");
    co_await TapButton("BACK", 2.0);
    co_await Wait(1.0);
    co_await TapButton("BACK", 2.0);
    co_await Wait(1.0);
    co_return false;
}

BotTask<bool> Bot::DoStage(std::string instruction) {
    if (Contains(instruction, "pistol")) {
        hands_.Tap(KeyCode::Alpha1); // the first weapon slot: the pistol
        co_await Wait(0.5);
    }
    if (Contains(instruction, "Shoot") && Contains(instruction, "targets")) {
        const bool moving = Contains(instruction, "moving");
        hands_.Note(std::string("bot: shooting the ") + (moving ? "moving " : "standing ") +
                    "targets");
        const int shots = co_await ShootTargets("Target", moving, 60.0);
        hands_.Note("bot: " + std::to_string(shots) + " shots at the targets");
    }
    if (Contains(instruction, "camera")) co_await ShootCamera(20.0);
    // The training's rifle is only talk; in the mission a weapon lies near.
    if ((Contains(instruction, "grab") || Contains(instruction, "Grab")) &&
        !Contains(instruction, "bridge")) {
        const bool grabbed = co_await GrabWeapon();
        // The first stage of the mission done: a good place to save the game.
        if (grabbed && !saved_ && !loaded_) {
            co_await Wait(3.0); // the objective banner
            co_await SaveGame();
        }
    }
    if (Contains(instruction, "Destroy")) co_await BlowUp(60.0);
    // The enemies first (nobody types at a terminal with soldiers firing at him), then the
    // terminal, when one is marked on the minimap.
    if (Contains(instruction, "Kill") || Contains(instruction, "Rescue")) {
        hands_.Note("bot: fighting");
        const int fallen = co_await Fight(90.0);
        hands_.Note("bot: " + std::to_string(fallen) + (fallen == 1 ? " enemy" : " enemies") +
                    " down");
        // A hostage taker's fall moves the chain on after a fade: give it the time.
        if (fallen > 0 && Contains(instruction, "Hack")) co_await Wait(2.5);
    }
    const std::vector<std::string> markers = MarkerNames();
    const bool terminal = std::any_of(markers.begin(), markers.end(), [](const std::string& m) {
        return m.find("Terminal") != std::string::npos;
    });
    if (Contains(instruction, "Hack") && !Eyes::Popup() && terminal) co_await Hack(30.0);
    co_return true;
}

// ---- Plans -----------------------------------------------------------------------------------

BotTask<std::string> Bot::Play() {
    std::string lastScene;
    for (;;) {
        const std::string scene = engine::SceneManager::GetActiveScene().name;
        if (scene == "Mission") {
            std::string outcome = co_await PlayMission();
            if (outcome != "next scene") co_return outcome;
            continue;
        }
        if (scene == "Boot" || scene == "LoadingScreen") {
            // Nothing to do but wait for the game to move on.
            const double until = Now() + 30.0;
            while (engine::SceneManager::GetActiveScene().name == scene && Now() < until)
                co_await NextFrame{};
            if (engine::SceneManager::GetActiveScene().name == scene)
                co_return "stopped: the " + scene + " scene did not move on within 30 s";
            continue;
        }
        if (scene == "SkyDive") {
            std::string outcome = co_await PlaySkyDive();
            if (engine::SceneManager::GetActiveScene().name == scene) co_return outcome;
            continue;
        }
        if (scene == "MainMenu") {
            std::string outcome = co_await PlayMainMenu();
            if (engine::SceneManager::GetActiveScene().name == scene) co_return outcome;
            continue;
        }
        co_return "stopped: no plan for the scene " + (scene.empty() ? "(none)" : scene);
    }
}

BotTask<std::string> Bot::PlayMainMenu() {
    // Screen by screen, as the menu's captions say where the bot is: the main panel, the level
    // select, the gun and skin selection, the booster store, then the fade into the loading scene.
    const std::string scene = engine::SceneManager::GetActiveScene().name;
    co_await Wait(1.0); // the menu tweens in
    std::string lastScreen;
    double onScreenSince = Now();
    for (;;) {
        if (engine::SceneManager::GetActiveScene().name != scene) co_return "next scene";
        if (auto popup = Eyes::Popup()) {
            // The menu's own popup. A rate-us prompt is declined; any other message is read and
            // closed with its only (or its positive) button.
            const bool decline = popup->heading == "Rate us" && !popup->negative.empty();
            const std::string button =
                Trim(decline || popup->positive.empty() ? popup->negative : popup->positive);
            hands_.Note("bot: read \"" + popup->heading + "\", tapping " + button);
            const bool tapped = co_await TapButton(button);
            if (!tapped) co_return "stopped: cannot close the popup \"" + popup->heading + "\"";
            co_await Wait(1.0);
            if (popup->heading == "Sorry") co_return "stopped: " + OneLine(popup->instruction);
            continue;
        }
        std::string screen = "main menu";
        for (const char* caption : {"SELECT MISSION", "SELECT WEAPON", "BOOSTERS"})
            for (const SeenLabel& label : Eyes::Labels())
                if (label.text == caption) screen = caption;
        if (screen == lastScreen) {
            if (Now() - onScreenSince > 15.0)
                co_return "stopped: no way on from the " + screen +
                    " screen (buttons: " + Eyes::DescribeButtons() + ")";
            co_await NextFrame{};
            continue;
        }
        lastScreen = screen;
        onScreenSince = Now();

        if (screen == "main menu" && !triedLoading_) {
            // A saved game is carried on; without one, a new game.
            const bool loading = co_await LoadSavedGame();
            if (loading) {
                loaded_ = true;
                lastScreen.clear();
                continue;
            }
            lastScreen.clear();
            onScreenSince = Now();
            continue;
        }
        if (screen == "main menu") {
            hands_.Note("bot: starting a new game");
            const bool tapped = co_await TapButton("PLAY");
            if (!tapped)
                co_return "stopped: no PLAY button (buttons: " + Eyes::DescribeButtons() + ")";
        } else if (screen == "SELECT MISSION") {
            // The first level card that is not locked (a locked one says so in a popup).
            std::optional<SeenButton> card;
            for (const SeenButton& b : Eyes::Buttons())
                if (b.path.find("/LevelSelect/Items/") != std::string::npos) {
                    card = b;
                    break;
                }
            if (!card)
                co_return "stopped: no level to choose (buttons: " + Eyes::DescribeButtons() + ")";
            std::string title = card->label;
            for (const SeenLabel& label : Eyes::Labels())
                if (label.path == card->path + "/Title") title = label.text;
            hands_.Note("bot: choosing the level " + title);
            const bool tapped = co_await TapButton(card->label);
            if (!tapped) co_return "stopped: cannot tap the level card " + card->path;
        } else if (screen == "SELECT WEAPON") {
            const std::string gun =
                Eyes::LabelAt("Canvas/MainMenu/GunSelection/GunName").value_or("");
            hands_.Note("bot: taking the " + (gun.empty() ? std::string("shown gun") : gun) +
                        " with its DEFAULT skin");
            co_await TapButton("DEFAULT", 2.0);
            const bool next = co_await TapButton("Next");
            if (!next) co_return "stopped: no Next button on the weapon screen";
        } else if (screen == "BOOSTERS") {
            // The pack with the fewest videos to go, watched until it unlocks.
            std::optional<SeenButton> pack;
            int toGo = 0;
            for (const SeenButton& b : Eyes::Buttons()) {
                if (b.label.rfind("Watch Ad :", 0) != 0) continue;
                const int n = std::atoi(b.label.c_str() + 10);
                if (!pack || n < toGo) {
                    pack = b;
                    toGo = n;
                }
            }
            if (pack) {
                hands_.Note("bot: watching " + std::to_string(toGo) + " video" +
                            (toGo == 1 ? "" : "s") + " for a booster pack");
                for (int watched = 0; watched < 8; ++watched) {
                    // The same place on the screen (several packs share one object path).
                    auto labelNow = [&] {
                        for (const SeenButton& b : Eyes::Buttons())
                            if (engine::Distance(b.centre, pack->centre) < 1.f) return b.label;
                        return std::string();
                    };
                    const std::string label = labelNow();
                    if (label.rfind("Watch Ad :", 0) != 0) {
                        // A pack that cannot be tapped any more is unlocked.
                        hands_.Note(label.empty()
                                        ? std::string("bot: the booster pack is unlocked")
                                        : "bot: the booster pack reads \"" + label + "\"");
                        break;
                    }
                    hands_.TapScreen(pack->centre);
                    co_await Wait(0.5);
                    if (auto ask = Eyes::Popup(); ask && !ask->positive.empty()) {
                        hands_.Note("bot: read \"" + ask->heading + "\", tapping " +
                                    Trim(ask->positive));
                        co_await TapButton(ask->positive);
                    }
                    // The video plays over the menu; the label moves on when it has paid out.
                    const double videoUntil = Now() + 40.0;
                    for (;;) {
                        co_await Wait(0.25);
                        if (labelNow() != label || Now() > videoUntil) break;
                    }
                }
            }
            hands_.Note("bot: off to the mission");
            const bool play = co_await TapButton("PLAY");
            if (!play) co_return "stopped: no PLAY button in the booster store";
        }
        co_await Wait(1.0);
    }
}

BotTask<std::string> Bot::PlaySkyDive() {
    // The walk to the helicopter and the flight need nothing from the player: wait for the jump.
    hands_.Note("bot: waiting in the helicopter for the jump");
    const bool jumped = co_await TapButton("Jump", 120.0);
    if (!jumped) co_return "stopped: no Jump button";
    engine::GameObject* diver = engine::GameObject::Find("SkyDiver");
    const engine::GameObject* landing = engine::GameObject::Find("World/LandingZone/Target");
    if (!diver || !landing) co_return "stopped: cannot see the diver or the landing target";
    const Vector3 target = landing->transform().position();
    hands_.Note("bot: jumped at " + std::to_string(int(diver->transform().position().y)) +
                " m; falling");
    // Free fall until well below the drop height, then the canopy.
    const float dropHeight = diver->transform().position().y;
    while (diver->transform().position().y > dropHeight - 15.f && Eyes::FindButton("Parachute"))
        co_await NextFrame{};
    hands_.Note("bot: opening the parachute at " +
                std::to_string(int(diver->transform().position().y)) + " m");
    const bool opened = co_await TapButton("Parachute", 5.0);
    if (!opened) co_return "stopped: no Parachute button";
    co_await NextFrame{};

    // Steer for the landing target with the on-screen stick: turn towards the target, fly at the
    // speed that reaches it by touchdown (read from how the diver moves from frame to frame).
    // With the player's on-screen controls switched off the stick takes no finger: the arrow
    // keys steer instead, held while the stick would be pushed well that way.
    engine::GameObject* stickObject = engine::GameObject::Find("SkyDiveControls/Joystick");
    touchkit::Joystick* stick =
        stickObject ? stickObject->GetComponent<touchkit::Joystick>() : nullptr;
    if (!stick) co_return "stopped: no steering stick on screen";
    const bool byKeys = !stick->enabled;
    const engine::Vector2 centre = stick->screenCenter();
    if (byKeys)
        hands_.Note("bot: steering with the arrow keys, the on-screen controls are off");
    else
        hands_.TouchBegin(1, centre);
    struct Arrow {
        engine::KeyCode key;
        bool held;
    };
    Arrow arrows[] = {{engine::KeyCode::RightArrow, false},
                      {engine::KeyCode::LeftArrow, false},
                      {engine::KeyCode::UpArrow, false},
                      {engine::KeyCode::DownArrow, false}};
    auto holdArrow = [this](Arrow& a, bool held) {
        if (a.held == held) return;
        a.held = held;
        hands_.Hold(a.key, held);
    };
    Vector3 last = diver->transform().position();
    const double steerUntil = Now() + 120.0;
    while (stickObject->activeInHierarchy() && Now() < steerUntil) {
        co_await NextFrame{};
        if (!diver->activeInHierarchy()) break;
        const engine::Transform& t = diver->transform();
        const Vector3 now = t.position();
        const Vector3 velocity = (now - last) / float(engine::Time::unscaledDeltaTime());
        last = now;
        Vector3 forward = t.forward();
        forward.y = 0.f;
        forward = engine::Normalize(forward);
        Vector3 toTarget = target - now;
        toTarget.y = 0.f;
        const float distance = engine::Magnitude(toTarget);
        const float angle = engine::SignedAngle(forward, toTarget, engine::Vec3::up);
        const float height = std::max(now.y - target.y, 0.1f);
        const float descent = std::max(-velocity.y, 0.5f);
        const float wanted = distance / (height / descent);
        const float along = engine::Dot(Vector3{velocity.x, 0.f, velocity.z}, forward);
        float x = std::clamp(angle / 30.f, -1.f, 1.f);
        const float y =
            std::abs(angle) > 60.f ? -1.f : std::clamp((wanted - along) / 2.f, -1.f, 1.f);
        if (distance < 2.f) x = 0.f;
        engine::Vector2 d{x, y};
        if (byKeys) {
            constexpr float kPush = 0.25f;
            holdArrow(arrows[0], x > kPush);
            holdArrow(arrows[1], x < -kPush);
            holdArrow(arrows[2], y > kPush);
            holdArrow(arrows[3], y < -kPush);
            continue;
        }
        const float len = std::min(engine::Distance(d, engine::Vector2{0.f}), 1.f);
        engine::Vector2 at = centre;
        if (len > 0.f)
            at += d / engine::Distance(d, engine::Vector2{0.f}) *
                  (stick->deadZone + 0.001f + (1.f - stick->deadZone) * len) * stick->movementRange;
        hands_.TouchMove(1, at);
    }
    if (byKeys)
        for (Arrow& a : arrows)
            holdArrow(a, false);
    else
        hands_.TouchEnd(1);
    const Vector3 down = diver->transform().position();
    hands_.Note("bot: touched down " + std::to_string(int(Flat(down, target))) +
                " m from the landing target");

    // The hand-over: the first-person player stands at the landing spot.
    const double handOver = Now() + 40.0;
    while (!engine::GameObject::FindWithTag("Player") && Now() < handOver)
        co_await NextFrame{};
    if (!engine::GameObject::FindWithTag("Player")) co_return "stopped: no hand-over to the player";
    hands_.Note("bot: on foot at the landing spot; rifle up, looking for enemies");
    hands_.Tap(KeyCode::Alpha2); // the second weapon slot: the assault rifle
    co_await Wait(0.5);
    const int fallen = co_await Fight(90.0, 150.f); // the guards stand far off the landing zone
    co_return "done: landed and " + std::to_string(fallen) + (fallen == 1 ? " enemy" : " enemies") +
        " down";
}

BotTask<std::string> Bot::PlayMission() {
    // The intro, then popups (the greeting first), checkpoint after checkpoint, to the results
    // page.
    const std::string stopped = co_await PassIntro();
    if (!stopped.empty()) co_return stopped;
    std::string outcome = co_await FollowCheckpoints();
    co_return outcome;
}

BotTask<std::string> Bot::PassIntro() {
    // The intro covers the screen until the gameplay, the player with it, wakes: the video
    // (skipped when the game offers it), the double-health offer (taken; declined when no
    // video plays), then the map.
    const double until = Now() + 60.0;
    while (!Eyes::HasPlayer()) {
        if (Eyes::FindButton("SKIP")) {
            hands_.Note("bot: skipping the intro video");
            co_await TapButton("SKIP");
        } else if (Eyes::FindButton("WATCH VIDEO")) {
            hands_.Note("bot: taking the double-health offer");
            co_await TapButton("WATCH VIDEO");
            // A rewarded video runs a few seconds; the map follows when it paid out.
            const double videoUntil = Now() + 8.0;
            while (!Eyes::FindButton("START MISSION") && Now() < videoUntil)
                co_await NextFrame{};
            if (!Eyes::FindButton("START MISSION")) {
                hands_.Note("bot: no video played, declining the offer");
                co_await TapButton("NO THANKS");
            }
        } else if (Eyes::FindButton("START MISSION")) {
            hands_.Note("bot: closing the map, the mission starts");
            co_await TapButton("START MISSION");
        } else if (Now() >= until) {
            co_return "stopped: the mission intro did not end within 60 s (buttons: " +
                Eyes::DescribeButtons() + ")";
        } else {
            co_await NextFrame{};
        }
    }
    co_return "";
}

BotTask<std::string> Bot::FollowCheckpoints() {
    const double loadedAt = Eyes::SceneLoadedAt();
    machinesSeen_.clear(); // the machines of this scene load
    machinesWorked_.clear();
    std::string lastTarget;
    std::vector<std::string> markersSeen, visited;
    double noMarkerSince = Now();
    for (;;) {
        if (Eyes::SceneLoadedAt() != loadedAt) co_return "next scene";
        if (auto page = Eyes::ResultsTitle()) co_return "results page: " + *page;

        // A popup on screen: read it, confirm it, and do what it asks.
        if (auto popup = Eyes::Popup()) {
            hands_.ReleaseAll();
            const std::string instruction = popup->instruction;
            hands_.Note("bot: read \"" + popup->heading + "\", tapping " + Trim(popup->positive));
            const std::vector<std::string> before = MarkerNames();
            const bool tapped = co_await TapButton(popup->positive);
            if (!tapped) co_return "stopped: cannot confirm a popup";
            co_await Wait(0.5);
            // Confirming may show the next checkpoint at once: its own popup tells what to do
            // there, so the orders of this one are not for here.
            bool movedOn = false;
            for (const std::string& m : MarkerNames())
                if (m.rfind("CheckPoint", 0) == 0 &&
                    std::find(before.begin(), before.end(), m) == before.end())
                    movedOn = true;
            if (movedOn) {
                hands_.Note("bot: the next checkpoint is up already");
            } else {
                co_await DoStage(instruction);
            }
            continue;
        }

        // Where to: the lit minimap marker the distance label measures (the shown checkpoint).
        const std::vector<Eyes::Marker> markers = Eyes::MinimapMarkers();
        const std::optional<int> distance = Eyes::CheckpointDistance();
        const Vector3 at = Eyes::PlayerPosition();
        // Markers visited for nothing are left alone until the minimap changes.
        std::vector<std::string> names;
        for (const Eyes::Marker& m : markers)
            names.push_back(m.name);
        if (names != markersSeen) {
            markersSeen = names;
            visited.clear();
        }
        const Eyes::Marker* target = nullptr;
        for (const Eyes::Marker& m : markers) {
            if (distance && std::abs(engine::Distance(m.position, at) - float(*distance)) > 1.5f)
                continue;
            if (std::find(visited.begin(), visited.end(), m.name) != visited.end()) continue;
            // Without the distance label, the checkpoint's own icon comes first.
            const bool isCheckpoint = m.name.rfind("CheckPoint", 0) == 0;
            const bool targetIsCheckpoint = target && target->name.rfind("CheckPoint", 0) == 0;
            if (!target || (isCheckpoint && !targetIsCheckpoint) ||
                (isCheckpoint == targetIsCheckpoint &&
                 engine::Distance(m.position, at) < engine::Distance(target->position, at)))
                target = &m;
        }
        if (!target) {
            if (Now() - noMarkerSince > 15.0)
                co_return visited.empty()
                    ? "stopped: no checkpoint marker on the minimap"
                    : "stopped: nothing happens at the marked places (" + visited.front() + ")";
            co_await NextFrame{};
            continue;
        }
        noMarkerSince = Now();
        // A security machine seen on the way is hacked before going on, once nobody is
        // shooting.
        std::erase_if(machinesSeen_, [](const engine::Ref<engine::GameObject>& m) {
            return !m || !m->activeInHierarchy();
        });
        if (!machinesSeen_.empty() && Eyes::EnemiesInView().empty()) {
            // The nearest first.
            auto nearest = std::min_element(machinesSeen_.begin(), machinesSeen_.end(),
                                            [&](const engine::Ref<engine::GameObject>& a,
                                                const engine::Ref<engine::GameObject>& b) {
                                                return Flat(a->transform().position(), at) <
                                                       Flat(b->transform().position(), at);
                                            });
            engine::Ref<engine::GameObject> machine = *nearest;
            machinesSeen_.erase(nearest);
            co_await HackMachine(machine);
            lastTarget.clear();
            continue;
        }
        if (target->name != lastTarget) {
            lastTarget = target->name;
            hands_.Note("bot: walking to " + target->name + " (" +
                        std::to_string(int(engine::Distance(target->position, at))) + " m)");
        }
        const bool moved = co_await WalkTo(target->position, 0.8f, 60.0);
        if (!moved && !Eyes::Popup()) co_return "stopped: cannot reach " + target->name;
        const std::string name = target->name;
        std::optional<SeenPopup> arrivedPopup = co_await WaitForPopup(3.0);
        if (!arrivedPopup && !Eyes::EnemiesInView().empty()) {
            // A checkpoint without a popup is left by beating whoever holds it.
            hands_.Note("bot: no orders at " + name + "; fighting");
            co_await Fight(60.0);
        } else if (!arrivedPopup) {
            visited.push_back(name);
        }
    }
}

} // namespace fieldops
