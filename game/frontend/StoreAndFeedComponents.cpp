/*
 * Binds type and method names, given as text, to the C++ classes behind them. Method calls chain
 * onto the type just added, while BoosterGrant and DynamicMissionScreen are registered without
 * methods. Renaming a string breaks scene data that refers to it.
 */
#include "game/frontend/StoreAndFeedComponents.h"

#include "engine/reflect/Registry.h"
#include "game/frontend/BoosterElement.h"
#include "game/frontend/BoosterGrant.h"
#include "game/frontend/DynamicMissionScreen.h"
#include "game/frontend/GameBoosterInApp.h"
#include "game/frontend/MissionItem.h"

void RegisterStoreAndFeedComponents(engine::Registry& registry) {
    registry.Add<GameBoosterInApp>("GameBoosterInApp")
        .Method("StartStore", &GameBoosterInApp::StartStore);
    registry.Add<BoosterElement>("BoosterElement")
        .Method("WatchVideo", &BoosterElement::WatchVideo)
        .Method("VideoWatched", &BoosterElement::VideoWatched);
    registry.Add<BoosterGrant>("BoosterGrant");
    registry.Add<DynamicMissionScreen>("DynamicMissionScreen");
    registry.Add<MissionItem>("MissionItem").Method("OnMission", &MissionItem::OnMission);
}
