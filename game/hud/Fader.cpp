/*
 * Covers a scene switch with a black image and builds the object that does so. FadeIntoLevel
 * begins a background load, starts the animation and schedules load, which switches scenes by the
 * name kept in sceneToLoad. BuildFader assembles the image, animator and Fader on one object,
 * because FadeIntoLevel looks for the animator beside itself.
 */
#include "game/hud/Fader.h"

#include <utility>
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/reflect/Visitor.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

void Fader::FadeIntoLevel(std::string sceneName) {
    // The name is used here before it is moved into sceneToLoad below; swapping the two would load
    // an empty name.
    preload_ = engine::SceneManager::LoadSceneAsync(sceneName);
    preload_->allowSceneActivation = false;
    sceneToLoad = std::move(sceneName);
    engine::Ref<engine::Animator>(GetComponent<engine::Animator>())->Play(kFadeInState);
    // This second runs on scaled time while the standard animation runs on real time. At time
    // scale 0.5 the switch comes two real seconds in, just as the black starts to clear.
    Invoke(&Fader::load, 1.f);
}

void Fader::load() {
    engine::SceneManager::LoadScene(sceneToLoad);
}

void Fader::Reflect(engine::Visitor& v) {
    v.Field("sceneToLoad", sceneToLoad);
}

// With `seconds` at 1 the alpha rises from 0 to 1 during the first second, holds during the next
// and falls during the third, which is why the state lasts three times `seconds`.
std::unique_ptr<engine::AnimatorController> MakeFaderAnimatorController(float seconds) {
    auto controller = std::make_unique<engine::AnimatorController>();
    controller->name = "Fader";
    controller->AddState("Idle", 1.f).TweenGraphicAlpha(0.f, "", 0.f, 0.f, 0.f);
    // Black from `seconds` to twice that: a scene switch (one second in) happens behind it, and a
    // cut inside a scene (a rescue, the escape) shows the scene again afterwards.
    controller->AddState(std::string(Fader::kFadeInState), 3.f * seconds)
        .TweenGraphicAlpha(0.f, "", 0.f, 1.f, seconds)
        .TweenGraphicAlpha(2.f * seconds, "", 1.f, 0.f, seconds);
    controller->defaultState = "Idle";
    return controller;
}

Fader* BuildFader(engine::Transform* parent) {
    engine::RectTransform* rect = engine::RectTransform::CreateObject("Fader", parent, false);
    engine::GameObject& go = rect->gameObject();
    // Without a canvas above it the fader brings its own; under an existing one it stretches to
    // fill its parent and draws in that canvas's order.
    if (!parent || !parent->gameObject().GetComponentInParent<engine::Canvas>()) {
        auto* canvas = go.AddComponent<engine::Canvas>();
        canvas->sortingOrder = 1000; // over every other screen
        canvas->FitToScreen();
    } else {
        rect->SetAnchors({0.f, 0.f}, {1.f, 1.f});
        rect->sizeDelta = {0.f, 0.f};
        rect->SetAnchoredPosition({0.f, 0.f});
    }
    auto* image = go.AddComponent<engine::Image>();
    image->color = engine::Color{0.f, 0.f, 0.f, 0.f};
    image->raycastTarget = false; // the clear fade never swallows taps

    // The controller is shared under this name: the first build registers it and later builds
    // reuse it, as they would a controller already stored there.
    auto* controller = engine::Resources::Load<engine::AnimatorController>("anim/Fader");
    if (!controller)
        controller = engine::Resources::Add("anim/Fader", MakeFaderAnimatorController());
    auto* animator = go.AddComponent<engine::Animator>();
    animator->runtimeAnimatorController = controller;
    animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;

    auto* fader = go.AddComponent<Fader>();
    // Activation comes last, once the animator has its controller and time mode.
    go.SetActive(true);
    return fader;
}
