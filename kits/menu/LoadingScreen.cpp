/*
 * Runs the switch from one scene to the next in two steps. Start takes the scene name out of the
 * preference store and begins a held background load; the Load coroutine follows its progress,
 * plays the fade, restores the slot and only then releases the new scene. operation_ is shared by
 * both, so it must be set before the coroutine starts.
 */
#include "kits/menu/LoadingScreen.h"

#include <algorithm>
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/reflect/Visitor.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Slider.h"
#include "kits/shooter/SaveState.h"

namespace menukit {

using engine::PlayerPrefs;

namespace {
constexpr float kReady = 0.9f; // an asynchronous load's progress once it may activate
}

void LoadingScreen::Reflect(engine::Visitor& v) {
    v.Field("progressBar", progressBar);
    v.Field("activationDelay", activationDelay);
    v.Field("sceneName", sceneName);
}

void LoadingScreen::Start() {
    sceneName = PlayerPrefs::GetString("sceneToLoad");
    if (sceneName.empty()) sceneName = kMainMenu;
    PlayerPrefs::DeleteKey("sceneToLoad");
    operation_ = engine::SceneManager::LoadSceneAsync(sceneName);
    // An operation that is already done straight after the request is treated as a failed load.
    // The main menu is not tried again when it is itself the scene that failed.
    if (operation_->isDone()) {
        engine::Debug::LogError("LoadingScreen: scene '" + sceneName +
                                "' cannot be loaded: " + operation_->error());
        if (sceneName != kMainMenu) engine::SceneManager::LoadScene(kMainMenu);
        return;
    }
    // Activation is held back before the coroutine starts, so the scene cannot take over before
    // the fade and the slot load have run.
    operation_->allowSceneActivation = false;
    StartCoroutine(Load());
}

engine::Routine LoadingScreen::Load() {
    while (operation_->progress() < kReady && !operation_->isDone()) {
        // Progress is scaled by kReady so that the bar fills completely: 0.45 / 0.9 shows as 0.5,
        // and 0.9 as 1.
        if (engine::Slider* bar = progressBar.get())
            bar->SetValue(std::min(operation_->progress() / kReady, 1.f));
        co_await engine::NextFrame{};
    }
    if (engine::Slider* bar = progressBar.get()) bar->SetValue(1.f);
    if (engine::GameObject* fader = engine::GameObject::Find("Fader"))
        if (auto* animator = fader->GetComponent<engine::Animator>()) animator->Play("Fader In");
    co_await engine::WaitForSeconds{activationDelay};
    const int slot = PlayerPrefs::GetInt("slotLoaded_");
    // The slot is loaded before activation, so its state is already in the service when the new
    // scene's objects wake.
    if (sceneName != kMainMenu && slot != -1) shooter::SaveState::Instance().LoadSlot(slot);
    operation_->allowSceneActivation = true;
}

} // namespace menukit
