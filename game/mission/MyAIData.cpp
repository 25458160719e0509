/*
 * Passes an NPC's saved key, death flag and placement to a visitor.
 */
#include "game/mission/MyAIData.h"
#include "engine/reflect/Visitor.h"

void MyAIData::Reflect(engine::Visitor& v) {
    v.Field("key", key);
    v.Field("dead", dead);
    v.Field("position", position);
    v.Field("rotation", rotation);
}
