/*
 * Merges touch controls into the kit's input and then lets auto-shoot decide the trigger. Both
 * happen before the kit's own update, so it sees the final values. The player's options come from
 * the preference store.
 */
#include "game/kit/GamePlayer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/storage/PlayerPrefs.h"
#include "kits/shooter/PlayerCamera.h"
#include "kits/shooter/PlayerInput.h"
#include "kits/touch/VirtualInput.h"

using engine::PlayerPrefs;

void GamePlayer::Reflect(engine::Visitor& v) {
    shooter::Player::Reflect(v);
}

void GamePlayer::OnFirstActive() {
    if (PlayerPrefs::GetInt("doubleHealth", 0) != 1) return;
    // Clearing the flag makes the bonus count for one start only.
    PlayerPrefs::SetInt("doubleHealth", 0);
    hitPoints += kDoubleHealthBonus;
}

bool GamePlayer::autoShoot() {
    // The cached version starts at 0, which no store has, so the first call always reads the
    // setting.
    if (const std::uint64_t version = PlayerPrefs::version(); version != prefsVersion_) {
        autoShoot_ = PlayerPrefs::GetInt("isAutoShoot", 0) == 1;
        prefsVersion_ = version;
    }
    return autoShoot_;
}

namespace {
float Further(float a, float b) {
    // Compares size and keeps the sign: 0.4 and -0.9 give -0.9. On a tie the device value `a`
    // wins.
    return std::abs(b) > std::abs(a) ? b : a;
}
// Read every frame: looked up once.
const touchkit::TouchName kHorizontal{"Horizontal"}, kVertical{"Vertical"}, kFire{"Fire1"},
    kJump{"Jump"};
} // namespace

void GamePlayer::OnBeforeUpdate() {
    shooter::PlayerInput* in = input.get();
    if (!in) return;
    if (in->readDevice) {
        using touchkit::VirtualInput;
        in->move.x = Further(in->move.x, VirtualInput::GetTouchAxisRaw(kHorizontal));
        in->move.y = Further(in->move.y, VirtualInput::GetTouchAxisRaw(kVertical));
        in->look += VirtualInput::touchLook();
        in->fireHeld = in->fireHeld || VirtualInput::GetTouchButton(kFire);
        in->jumpPressed = in->jumpPressed || VirtualInput::GetTouchButtonDown(kJump);
    }
    // Auto-shoot comes after the merge because it overwrites `fireHeld`, manual fire included.
    if (!autoShoot()) return;
    if (const shooter::PlayerCamera* view = playerCamera.get(); view && view->isThirdPerson()) {
        in->fireHeld = false;
        return;
    }
    engine::RaycastHit hit;
    // Only the first object hit counts, so a wall in front of an enemy releases the trigger.
    in->fireHeld = RaycastAim(hit, kAutoShootRange) && hit.collider &&
                   hit.collider->gameObject().layer() == kEnemyLayer;
}
