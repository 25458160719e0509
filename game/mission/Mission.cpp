/*
 * Passes a mission's start point and asset root to a visitor.
 */
#include "game/mission/Mission.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Visitor.h"

void Mission::Reflect(engine::Visitor& v) {
    v.Field("startPt", startPt);
    v.Field("assets", assets);
}
