/*
 * Answers a collision with an object tagged Player by a warning popup and ignores other objects.
 */
#include "game/world/BlockWall.h"

#include <string>
#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "kits/menu/PopupDialog.h"

void BlockWall::Reflect(engine::Visitor&) {}

void BlockWall::OnCollisionEnter(engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject.get();
    if (!other || !other->CompareTag("Player")) return;
    engine::Ref<menukit::PopupDialog>(menukit::PopupDialog::Instance)
        ->Show("sn", "Warning", "Confirm", "", std::string(kWarning), [] {
            // Looks the popup up again at the click, so one that is gone by then is skipped.
            if (auto* popup = menukit::PopupDialog::Instance.get()) popup->Hide();
        });
}
