/*
 * Reads the checkpoint anew each frame, so instance and currCheckpoint must both be set.
 */
#include "game/world/ArrowDirection.h"

#include "engine/core/Transform.h"
#include "game/mission/CheckPointController.h"

void ArrowDirection::Reflect(engine::Visitor&) {}

void ArrowDirection::Update() {
    transform().LookAt(CheckPointController::instance->currCheckpoint->position());
}
