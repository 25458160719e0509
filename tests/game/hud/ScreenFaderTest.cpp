/*
 * Runs a screen fade frame by frame and compares the alpha of its image with the game clock: one
 * second up, a hold of half a second and one second down with the settings used here. Make builds
 * the fader, Fade() starts it and the engine has to be stepped for the alpha to move. Other cases
 * restart a running fade, start a hidden fader under slowed time, and look up the shared instance,
 * which is static and can outlive a single test.
 */
#include "game/hud/ScreenFader.h"

#include <gtest/gtest.h>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

using namespace engine;
using Generic::ScreenFader;

namespace {
// The order of the members matters, as they are initialised from top to bottom: the engine must
// exist before Make creates objects in it, and the image is read from the finished fader.
struct FaderScreen {
    Engine engine;
    ScreenFader* fader = Make();
    Image* image = fader->fadeImage.get();

    // Built switched off so that the image and the settings are in place when the fader wakes.
    // fadeImage is not assigned here; the fader picks up the Image on its own object.
    static ScreenFader* Make(float speed = 1.f, float delay = 0.5f) {
        auto* go = GameObject::Create("ScreenFader", false);
        go->AddComponent<Canvas>();
        go->AddComponent<Image>()->color = Color::clear();
        auto* fader = go->AddComponent<ScreenFader>();
        fader->fadeSpeed = speed;
        fader->fadeDelay = delay;
        fader->fadeColor = Color{0.2f, 0.4f, 0.6f, 0.f}; // its alpha is not used
        go->SetActive(true);
        return fader;
    }
    float alpha() const { return image->color.a; }
};
} // namespace

TEST(ScreenFader, FadesInHoldsAndFadesOutInAboutTwiceTheSpeedPlusTheDelay) {
    FaderScreen f;
    ASSERT_NE(f.image, nullptr) << "the image of its own object";
    f.fader->Fade();
    EXPECT_EQ(f.alpha(), 0.f);

    // First times the alpha reaches full colour, leaves it, and is clear again.
    float full = -1, leaves = -1, clear = -1, peak = 0;
    const float start = Time::time();
    // The whole fade takes 2.5 seconds, so one second is left to see that the image stays clear.
    while (Time::time() - start < 3.5f) {
        f.engine.Step();
        const float t = Time::time() - start, a = f.alpha();
        peak = std::max(peak, a);
        // A value of -1 means not seen yet, so each time is stored once and only after the one
        // before it. The limits 0.98 and 0.02 shift the times by about 0.02 seconds, for example
        // 0.98 instead of 1, which the tolerances below allow for.
        if (full < 0 && a >= 0.98f) full = t;
        if (full >= 0 && leaves < 0 && a < 0.98f) leaves = t;
        if (leaves >= 0 && clear < 0 && a <= 0.02f) clear = t;
    }
    EXPECT_NEAR(full, 1.f, 0.05f);
    EXPECT_NEAR(leaves, 1.5f, 0.06f) << "held about fadeDelay";
    EXPECT_NEAR(clear, 2.5f, 0.06f);
    EXPECT_LE(peak, 1.f);
    EXPECT_GE(f.alpha(), 0.f);
    EXPECT_LE(f.alpha(), 0.02f) << "ends on the last alpha given, 0 or just above";
    EXPECT_TRUE(f.image->gameObject().activeSelf());
    EXPECT_EQ(f.image->color.r, 0.2f);
    EXPECT_EQ(f.image->color.g, 0.4f);
    EXPECT_EQ(f.image->color.b, 0.6f);
}

TEST(ScreenFader, ASecondFadeRestartsFromClearAndOnlyOneFadeDrivesTheImage) {
    FaderScreen f;
    f.fader->Fade();
    f.engine.RunFor(0.6);
    EXPECT_NEAR(f.alpha(), 0.6f, 0.05f);

    f.fader->Fade();
    EXPECT_EQ(f.alpha(), 0.f);
    f.engine.RunFor(0.5);
    EXPECT_NEAR(f.alpha(), 0.5f, 0.05f);
    // At 1.2 s into the second fade it holds full colour; the first would be fading out by now.
    f.engine.RunFor(0.7);
    EXPECT_GE(f.alpha(), 0.98f);
    // This brings the second fade to 2.7 seconds, past its end at 2.5.
    f.engine.RunFor(1.5);
    EXPECT_LE(f.alpha(), 0.02f);
}

TEST(ScreenFader, FadeShowsAHiddenFaderAndRunsOnScaledTime) {
    FaderScreen f;
    f.fader->gameObject().SetActive(false);
    Time::SetTimeScale(0.5f);
    f.fader->Fade();
    EXPECT_TRUE(f.fader->gameObject().activeSelf());
    // One second of running is half a second of scaled time, hence an alpha of 0.5 instead of 1.
    f.engine.RunFor(1.0);
    EXPECT_NEAR(f.alpha(), 0.5f, 0.05f) << "half speed at time scale 0.5";
}

TEST(ScreenFader, TheInstanceIsFoundCachedAndFoundAgainOnceDestroyed) {
    Engine engine;
    // Drops whatever an earlier test left in the static reference, so that the lookup starts from
    // nothing.
    ScreenFader::_instance.Reset();
    EXPECT_EQ(ScreenFader::Instance(), nullptr);
    ScreenFader* first = FaderScreen::Make();
    EXPECT_EQ(ScreenFader::Instance(), first);
    ScreenFader* second = FaderScreen::Make();
    EXPECT_EQ(ScreenFader::Instance(), first) << "cached";
    Destroy(&first->gameObject());
    // The destruction takes effect during this step. After it the cached reference reads as null
    // and the next lookup searches again.
    engine.Step();
    EXPECT_EQ(ScreenFader::Instance(), second);
    EXPECT_EQ(ScreenFader::_instance, second);
}
