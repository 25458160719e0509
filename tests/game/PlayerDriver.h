#pragma once
// Drives a first-person player the way a person does: turning the view, pulling the trigger,
// holding the movement input and pressing the weapon keys, one frame at a time through the
// engine. Shared by the hand-built mission fixtures and the tests that load the scene files.
#include <cmath>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "kits/shooter/Inventory.h"
#include "kits/shooter/Player.h"
#include "kits/shooter/PlayerCamera.h"
#include "kits/shooter/PlayerInput.h"

namespace gametest {

struct PlayerDriver {
    static constexpr float kDegrees = 57.2957795f;

    engine::Engine* engine = nullptr;
    shooter::Player* player = nullptr; // its input must not read the device

    shooter::PlayerInput& input() const { return *player->input; }
    shooter::Inventory& inventory() const { return *player->inventory; }
    shooter::PlayerCamera& camera() const { return *player->playerCamera; }
    engine::Vector3 position() const { return player->transform().position(); }

    // Faces `point` (body yaw and camera pitch), as the look input would.
    void AimAt(const engine::Vector3& point) const {
        const engine::Vector3 d = point - camera().transform().position();
        const float yaw = std::atan2(d.x, d.z) * kDegrees;
        const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * kDegrees;
        camera().SetLookAngles(pitch, yaw);
    }
    // Aims at `point` and holds the trigger until one shot goes off (after a reload or the
    // weapon's recovery), then lets go and waits a moment. Returns whether it fired.
    bool ShootAt(const engine::Vector3& point) const {
        if (!engine->RunUntil([&] { return !player->isReloading(); }, 5.0)) return false;
        AimAt(point);
        const int before = player->shotsFired();
        input().fireHeld = true;
        const bool fired = engine->RunUntil([&] { return player->shotsFired() > before; }, 2.0);
        input().fireHeld = false;
        engine->RunFor(0.2);
        return fired && player->shotsFired() == before + 1;
    }
    bool ShootAt(const engine::GameObject& target) const {
        return ShootAt(target.transform().position());
    }
    // Walks (movement input forward, facing the point) until within `reach` of `point` on the
    // ground plane; false when not there after `seconds`.
    bool WalkTo(const engine::Vector3& point, float reach = 0.5f, double seconds = 60.0) const {
        const bool arrived = engine->RunUntil(
            [&] {
                const engine::Vector3 d = point - position();
                if (std::sqrt(d.x * d.x + d.z * d.z) < reach) return true;
                camera().SetLookAngles(0.f, std::atan2(d.x, d.z) * kDegrees);
                input().move = {0.f, 1.f};
                return false;
            },
            seconds);
        input().move = {0.f, 0.f};
        engine->Step();
        return arrived;
    }
    // Draws the weapon in `slot` (once any switch under way is done) and waits until it is ready.
    bool Draw(int slot) const {
        if (!engine->RunUntil([&] { return inventory().isReady(); }, 3.0)) return false;
        if (inventory().currentSlot == slot) return true;
        input().slotPressed = slot;
        engine->Step();
        return engine->RunUntil(
            [&] { return inventory().isReady() && inventory().currentSlot == slot; }, 3.0);
    }
};

} // namespace gametest
