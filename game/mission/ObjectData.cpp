/*
 * Passes an object's saved key, state flag and reference to a visitor.
 */
#include "game/mission/ObjectData.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Visitor.h"

void ObjectData::Reflect(engine::Visitor& v) {
    v.Field("key", key);
    v.Field("destroy", destroy);
    v.Field("obj", obj);
}
