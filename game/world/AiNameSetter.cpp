/*
 * Schedules one delayed call on waking that switches off child 0, which must exist by then.
 */
#include "game/world/AiNameSetter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void AiNameSetter::Reflect(engine::Visitor&) {}

void AiNameSetter::Awake() {
    Invoke(&AiNameSetter::disAblec, 2.f);
}

void AiNameSetter::disAblec() {
    transform().GetChild(0).gameObject().SetActive(false);
}
