#pragma once
// Fader: switches scenes behind a fade. FadeIntoLevel starts loading the next scene in the
// background, plays the "Fader In" state of the animator on this object and switches to the
// scene one second later (scaled time).
//
//   fader->FadeIntoLevel("LoadingScreen");
//
// The fade object is named "Fader" (the in-game menus leave the canvas of that name shown while
// a panel is open, and the loading scene plays "Fader In" on it). BuildFader makes the standard
// one: a full-screen black image on its own top canvas whose "Fader In" state raises the alpha
// from 0 to 1 in one second of real time (so a fade also shows while the game is slowed), holds
// it for a second and clears it again in one more: the switch one second in happens on black,
// and a cut inside a scene does not leave the screen black.
//
// Sections: scene settings · switching scenes · building in code.
#include <memory>
#include <string>
#include <string_view>
#include "engine/core/Behaviour.h"
#include "kits/menu/SceneFader.h"

namespace engine {
class AnimatorController;
class AsyncOperation;
class Transform;
} // namespace engine

class Fader : public engine::Behaviour, public menukit::SceneFader {
public:
    static constexpr std::string_view kFadeInState = "Fader In";

    // ---- Scene settings ----
    std::string sceneToLoad; // the scene being switched to

    // ---- Switching scenes ----
    // Starts loading `sceneName` with activation held back, remembers it in `sceneToLoad`,
    // plays "Fader In" on this object's animator and schedules `load` one second later.
    void FadeIntoLevel(std::string sceneName) override;
    // Loads `sceneToLoad` by name, replacing the current scene.
    void load();

    void Reflect(engine::Visitor& v) override;

private:
    std::shared_ptr<engine::AsyncOperation> preload_; // the background load FadeIntoLevel began
};

// ---- Building in code ----
// The standard fade animation: states "Idle" (alpha 0, the default) and "Fader In" (the image's
// alpha from 0 to 1 over `seconds`, held as long, then back to 0 over `seconds`).
std::unique_ptr<engine::AnimatorController> MakeFaderAnimatorController(float seconds = 1.f);
// Creates the standard fade object under `parent` (or as a root):
//   Fader (Canvas, sortingOrder 1000; Image black, alpha 0, not hit by taps;
//          Animator on real time running MakeFaderAnimatorController(); Fader)
// The animator's controller is owned by the current engine's Resources ("anim/Fader").
Fader* BuildFader(engine::Transform* parent = nullptr);
