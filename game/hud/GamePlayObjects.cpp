/*
 * Copies this component's own enabled or disabled state onto the listed objects, front to back in
 * both directions, passing over empty entries.
 */
#include "game/hud/GamePlayObjects.h"

#include "engine/reflect/Visitor.h"

void GamePlayObjects::Reflect(engine::Visitor& v) {
    v.Field("objects", objects);
}

void GamePlayObjects::OnEnable() {
    for (const engine::Ref<engine::GameObject>& object : objects)
        if (object) object->SetActive(true);
}

void GamePlayObjects::OnDisable() {
    for (const engine::Ref<engine::GameObject>& object : objects)
        if (object) object->SetActive(false);
}
