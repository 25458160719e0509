/*
 * Changes scene in one of two ways: a SceneFader that is found takes over completely, and the
 * early return keeps the direct load from running too.
 */
#include "kits/menu/SceneFade.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "kits/menu/SceneFader.h"

namespace menukit {

void FadeIntoScene(const std::string& sceneName) {
    if (SceneFader* fader = SceneFader::Find()) {
        fader->FadeIntoLevel(sceneName);
        return;
    }
    engine::Debug::Log("No fader in the scene: loading " + sceneName);
    engine::SceneManager::LoadScene(sceneName);
}

} // namespace menukit
