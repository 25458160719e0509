/*
 * Hands the loading scene's name to a Fader when one is found and returns there, so the logged
 * direct load runs only without one.
 */
#include "game/frontend/FrontendScenes.h"

#include <string>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/hud/Fader.h"

namespace frontend {

void FadeIntoLoadingScreen() {
    if (Fader* fader = engine::FindObjectOfType<Fader>()) {
        fader->FadeIntoLevel(std::string(kLoadingScreen));
        return;
    }
    engine::Debug::Log("No fader in the scene: loading " + std::string(kLoadingScreen));
    engine::SceneManager::LoadScene(kLoadingScreen);
}

} // namespace frontend
