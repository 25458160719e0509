#include "kits/menu/SceneFade.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/reflect/Registry.h"

namespace menukit {

void FadeIntoScene(const std::string& sceneName) {
    if (engine::GameObject* fader = engine::GameObject::Find("Fader")) {
        for (const auto& component : fader->components()) {
            const engine::MethodEntry* fade =
                engine::Registry::Global().FindMethod(*component, "FadeIntoLevel");
            if (fade && fade->arg == engine::ArgKind::String) {
                fade->call(*component, engine::Argument{sceneName});
                return;
            }
        }
    }
    engine::Debug::Log("No fader in the scene: loading " + sceneName);
    engine::SceneManager::LoadScene(sceneName);
}

} // namespace menukit
