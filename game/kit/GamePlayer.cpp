#include "game/kit/GamePlayer.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/storage/PlayerPrefs.h"
#include "kits/shooter/PlayerCamera.h"
#include "kits/shooter/PlayerInput.h"

using engine::PlayerPrefs;

void GamePlayer::Reflect(engine::Visitor& v) {
    shooter::Player::Reflect(v);
}

void GamePlayer::OnFirstActive() {
    if (PlayerPrefs::GetInt("doubleHealth", 0) != 1) return;
    PlayerPrefs::SetInt("doubleHealth", 0);
    hitPoints += kDoubleHealthBonus;
}

void GamePlayer::OnBeforeUpdate() {
    if (PlayerPrefs::GetInt("isAutoShoot", 0) != 1) return;
    shooter::PlayerInput* in = input.get();
    if (!in) return;
    if (const shooter::PlayerCamera* view = playerCamera.get(); view && view->isThirdPerson()) {
        in->fireHeld = false;
        return;
    }
    engine::RaycastHit hit;
    in->fireHeld = RaycastAim(hit, kAutoShootRange) && hit.collider &&
                   hit.collider->gameObject().layer() == kEnemyLayer;
}
