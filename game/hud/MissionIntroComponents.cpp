/*
 * Makes the intro and the gameplay switch known by name; the end-of-clip handler is attached in
 * code by GameStartScene::Awake, so it is not listed.
 */
#include "game/hud/MissionIntroComponents.h"

#include "engine/reflect/Registry.h"
#include "game/hud/GamePlayObjects.h"
#include "game/hud/GameStartScene.h"

void RegisterMissionIntroComponents(engine::Registry& registry) {
    registry.Add<GameStartScene>("GameStartScene")
        .Method("SkipVideo", &GameStartScene::SkipVideo)
        .Method("DoubleHealth", &GameStartScene::DoubleHealth)
        .Method("close2x", &GameStartScene::close2x)
        .Method("showMap", &GameStartScene::showMap)
        .Method("closeMap", &GameStartScene::closeMap);
    // Needs no methods, since it acts on being enabled and disabled.
    registry.Add<GamePlayObjects>("GamePlayObjects");
}
