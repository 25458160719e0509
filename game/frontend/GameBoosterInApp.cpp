/*
 * Builds the store's entries after a delay, refreshing each pack's video count from the
 * preferences just before its new entry receives it.
 */
#include "game/frontend/GameBoosterInApp.h"

#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Visitor.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "game/frontend/BoosterElement.h"

void GameBoosterInApp::Reflect(engine::Visitor& v) {
    v.Field("boosterElementTemplate", boosterElementTemplate);
    v.Field("viewPanel", viewPanel);
    v.Field("boosters", boosters);
}

void GameBoosterInApp::Awake() {
    Invoke(&GameBoosterInApp::StartStore, 2.0f);
}

void GameBoosterInApp::StartStore() {
    for (size_t i = 0; i < boosters.size(); ++i) {
        BoosterElement* entry =
            engine::Instantiate(boosterElementTemplate.get(), &viewPanel->transform(), false);
        // A reference, so the stored count lands in the list's own pack and not in a copy.
        Booster& pack = boosters[i];
        pack.videoWatched = engine::PlayerPrefs::GetInt(BoosterElement::CounterKey(pack.sku), 0);
        entry->setInformation(i + 1 == boosters.size(), pack);
    }
}
