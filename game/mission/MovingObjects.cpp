/*
 * Passes a door leaf's references to a visitor, including the one its machine overwrites at
 * creation.
 */
#include "game/mission/MovingObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Visitor.h"

void MovingObjects::Reflect(engine::Visitor& v) {
    v.Field("movingObject", movingObject);
    v.Field("targetPosition", targetPosition);
    v.Field("initialPostion", initialPostion);
}
