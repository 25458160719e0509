/*
 * Filters trigger contacts by the "Player" tag and forwards them to two events, which are
 * reflected as fields along with the component.
 */
#include "game/world/ZoneChanger.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/Visitor.h"

void ZoneChanger::Reflect(engine::Visitor& v) {
    v.Field("OnEnter", OnEnter);
    v.Field("OnExit", OnExit);
}

void ZoneChanger::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag("Player")) OnEnter.Invoke();
}

void ZoneChanger::OnTriggerExit(engine::Collider& other) {
    if (other.CompareTag("Player")) OnExit.Invoke();
}
