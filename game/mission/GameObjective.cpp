/*
 * Passes the fields of an objective entry to a visitor by name, run-time completion status
 * included alongside the scene data.
 */
#include "game/mission/GameObjective.h"
#include "engine/audio/AudioClip.h"
#include "engine/reflect/Visitor.h"

void GameObjective::Reflect(engine::Visitor& v) {
    v.Field("description", description);
    v.Field("des_Completed", des_Completed);
    v.Field("audio", audio);
    v.Field("index", index);
    v.Field("status", status);
    v.Field("spawnEnemy", spawnEnemy);
    v.Field("isShowAD", isShowAD);
}
