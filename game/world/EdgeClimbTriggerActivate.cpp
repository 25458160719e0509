/*
 * Switches one box collider on when any collider enters; later entries just repeat the same
 * assignment.
 */
#include "game/world/EdgeClimbTriggerActivate.h"

#include "engine/physics/BoxCollider.h"
#include "engine/reflect/Visitor.h"

void EdgeClimbTriggerActivate::Reflect(engine::Visitor& v) {
    v.Field("triggerToActivate", triggerToActivate);
}

void EdgeClimbTriggerActivate::OnTriggerEnter(engine::Collider&) {
    triggerToActivate->enabled = true;
}
