/*
 * Checks the black fade that covers a change of scene or a cut within one. FadeIntoLevel remembers
 * the target scene, starts the animation and switches a second later, while load switches to the
 * remembered scene directly. The tests step a headless engine to chosen moments and read the
 * image's alpha and the active scene. The fade runs on real time and the switch on game time,
 * which the second test separates by slowing the clock.
 */
#include "game/hud/Fader.h"

#include <gtest/gtest.h>
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/game/GameContent.h"

using namespace engine;

TEST(Fader, FadeIntoLevelPlaysTheFadeAndSwitchesOneSecondLater) {
    Engine engine;
    SceneManager::SetBuildList({"Boot", "MainMenu", "LoadingScreen"});
    // A Ref reads as null once its object is destroyed, which is how the end of the test sees that
    // the fader went with its scene.
    Ref<Fader> fader;
    SceneManager::RegisterBuilder("MainMenu", [&] { fader = BuildFader(); });
    SceneManager::RegisterBuilder("LoadingScreen", [] { GameObject::Create("Loader"); });
    SceneManager::LoadScene("MainMenu");
    engine.Step();
    ASSERT_NE(fader, nullptr);
    EXPECT_EQ(fader->gameObject().name, "Fader");
    Image* image = fader->GetComponent<Image>();
    EXPECT_EQ(image->color.a, 0.f) << "clear until asked";
    EXPECT_FALSE(image->raycastTarget);

    fader->FadeIntoLevel("LoadingScreen");
    EXPECT_EQ(fader->sceneToLoad, "LoadingScreen");
    EXPECT_TRUE(fader->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Fader In"));
    engine.RunFor(0.5);
    EXPECT_NEAR(image->color.a, 0.5f, 0.05f) << "the screen darkens";
    // 0.95 s after the request, just short of the one-second switch; the next 0.1 s takes it to
    // 1.05 s, just past it.
    engine.RunFor(0.45);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "MainMenu") << "held back by the preload";
    engine.RunFor(0.1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "LoadingScreen");
    EXPECT_NE(GameObject::Find("Loader"), nullptr);
    EXPECT_EQ(fader, nullptr);
    EXPECT_TRUE(engine.log().Errors().empty());
}

TEST(Fader, LoadSwitchesToTheRememberedSceneAndTheFadeShowsWhileTimeIsSlowed) {
    Engine engine;
    SceneManager::SetBuildList({"Boot", "MainMenu", "LoadingScreen"});
    SceneManager::RegisterBuilder("LoadingScreen", [] {});
    Fader* fader = BuildFader();
    // At this scale the 1.1 s run below is only 0.00011 s of game time, so the fade completes
    // while the delayed switch is still far off.
    Time::SetTimeScale(0.0001f);
    fader->FadeIntoLevel("LoadingScreen");
    engine.RunFor(1.1);
    EXPECT_GE(fader->GetComponent<Image>()->color.a, 0.99f) << "animated on real time";
    EXPECT_NE(SceneManager::GetActiveScene().name, "LoadingScreen") << "the switch is game time";

    fader->sceneToLoad = "MainMenu";
    SceneManager::RegisterBuilder("MainMenu", [] {});
    fader->load();
    // The scene change asked for by load is checked after a frame has run.
    engine.Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "MainMenu");
}

TEST(Fader, AFadeInsideASceneGoesBlackThenClearsAgain) {
    // The built-in fade and the game's own asset (content/anim/Fader.json) alike: a cut inside a
    // scene (a rescue, the escape) hides the change and then shows the scene again.
    for (const bool gameAsset : {false, true}) {
        SCOPED_TRACE(gameAsset ? "content/anim/Fader.json" : "built in");
        Engine engine;
        if (gameAsset) {
            ASSERT_TRUE(gamecontent::UseContentFolder());
        }
        Fader* fader = BuildFader();
        Image* image = fader->GetComponent<Image>();
        // Plays the state directly instead of calling FadeIntoLevel, so no scene switch is
        // scheduled and the animation can run to its end.
        fader->GetComponent<Animator>()->Play("Fader In");
        engine.RunFor(1.05);
        EXPECT_GE(image->color.a, 0.99f) << "black after a second";
        // The runs add up: black at 1.05 s, still black at 1.95 s, partly clear at 2.45 s and
        // clear at 3.1 s.
        engine.RunFor(0.9);
        EXPECT_GE(image->color.a, 0.99f) << "held";
        engine.RunFor(0.5);
        EXPECT_GT(image->color.a, 0.2f);
        EXPECT_LT(image->color.a, 0.8f) << "clearing";
        engine.RunFor(0.65);
        EXPECT_LE(image->color.a, 0.01f) << "the scene shows again";
        EXPECT_TRUE(engine.log().Errors().empty());
    }
}
