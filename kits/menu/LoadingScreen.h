#pragma once
// LoadingScreen: the loading scene's component. At its start it reads "sceneToLoad" (empty
// means "MainMenu"), deletes that key and loads the scene in the background without letting it
// activate; `progressBar` follows the load (full when the load is ready). When the load is ready
// it plays "Fader In" on the scene object named "Fader" and, one second later, asks the
// save-state service to load slot "slotLoaded_" (unless the scene is "MainMenu" or the slot is
// -1, a fresh level start), then lets the new scene activate.
//
// A scene that cannot be loaded is logged and the main menu is loaded instead.
//
// Sections: scene settings · run-time state.
#include <memory>
#include <string>
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class AsyncOperation;
class Slider;
} // namespace engine

namespace menukit {

class LoadingScreen : public engine::Behaviour {
public:
    static constexpr const char* kMainMenu = "MainMenu";

    // ---- Scene settings ----
    engine::Ref<engine::Slider> progressBar; // 0..1 while the scene loads
    float activationDelay = 1.f;             // seconds between "Fader In" and the switch

    // ---- Run-time state ----
    std::string sceneName; // the scene being loaded

    void Reflect(engine::Visitor& v) override;

protected:
    void Start() override;

private:
    engine::Routine Load();
    std::shared_ptr<engine::AsyncOperation> operation_;
};

} // namespace menukit
