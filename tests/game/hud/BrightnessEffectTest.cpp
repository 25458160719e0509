/*
 * Checks the brightness and contrast effect from its arithmetic up to whole scenes. The pixel
 * formula is called directly as a static function and needs no engine. The other tests run an
 * engine and follow the two values from the component's fields to its material and to the blit
 * that the null render backend records. The last two cover where the fields come from: the stored
 * options are read when the camera wakes, so they must be in the store before that moment.
 */
#include "game/hud/BrightnessEffect.h"

#include <gtest/gtest.h>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderWorld.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/game/GameContent.h"

using namespace engine;

// Compared exactly, not nearly: taking 0.5 from a channel as small as 0.0001 and adding it back
// would already lose digits. The 2.5 channel shows that values above 1 are not clamped either.
TEST(BrightnessEffect, BothValuesOneLeaveEveryPixelExactlyAsItWas) {
    const Color pixels[] = {{0.f, 0.f, 0.f, 1.f},
                            {1.f, 1.f, 1.f, 1.f},
                            {0.1f, 0.2f, 0.3f, 0.4f},
                            {0.73f, 0.0001f, 0.999f, 0.f},
                            {2.5f, 0.5f, 0.33333334f, 1.f}};
    for (const Color& c : pixels)
        EXPECT_EQ(BrightnessEffect::ShadePixel(c, 1.f, 1.f), c);
}

TEST(BrightnessEffect, BrightnessScalesAndContrastStretchesAwayFromMidGrey) {
    struct Case {
        float value, brightness, contrast, expected;
    };
    // The expected values follow (value * brightness - 0.5) * contrast + 0.5. The last row fixes
    // the order: 0.6 * 0.5 = 0.3, then -0.2 * 2 + 0.5 = 0.1, while contrast first would give 0.7 *
    // 0.5 = 0.35.
    const Case cases[] = {
        {0.8f, 0.5f, 1.f, 0.4f}, {0.4f, 1.5f, 1.f, 0.6f}, {0.75f, 1.f, 2.f, 1.f},
        {0.25f, 1.f, 2.f, 0.f},  {0.5f, 1.f, 3.f, 0.5f},  {0.9f, 1.f, 0.f, 0.5f},
        {0.6f, 0.5f, 2.f, 0.1f},
    };
    for (const Case& c : cases) {
        const Color out = BrightnessEffect::ShadePixel({c.value, c.value, c.value, 0.3f},
                                                       c.brightness, c.contrast);
        EXPECT_NEAR(out.r, c.expected, 1e-6f)
            << c.value << " " << c.brightness << " " << c.contrast;
        EXPECT_EQ(out.g, out.r);
        EXPECT_EQ(out.a, 0.3f) << "alpha untouched";
    }
}

TEST(BrightnessEffect, EachFrameHandsTheValuesToItsShaderAndDrawsThroughIt) {
    Engine engine;
    auto* go = GameObject::Create("Main Camera");
    go->AddComponent<Camera>();
    auto* effect = go->AddComponent<BrightnessEffect>();
    effect->SetBrightness(1.3f);
    effect->SetContrast(0.8f);
    engine.Step();

    // The same material serves every frame of this test, so the pointer taken here is read again
    // after the second step.
    Material* m = effect->material();
    EXPECT_EQ(m->shader, "Hidden/BrightnessContrast");
    EXPECT_FLOAT_EQ(m->GetFloat("_Brightness"), 1.3f);
    EXPECT_FLOAT_EQ(m->GetFloat("_Contrast"), 0.8f);
    const auto& blits = RenderWorld::Current().nullBackend()->lastFrame().blits;
    // Searches all blits of the frame, as the effect's need not be the first or the only one.
    EXPECT_TRUE(
        std::any_of(blits.begin(), blits.end(),
                    [m](const NullRenderBackend::BlitRecord& b) { return b.material == m; }));

    // The options panel writes the fields directly; the next frame uses them.
    effect->_Brightness = 0.6f;
    engine.Step();
    EXPECT_FLOAT_EQ(m->GetFloat("_Brightness"), 0.6f);
    // Two steps have run, and each drew through the effect once.
    EXPECT_EQ(effect->renderedFrames(), 2);
}

// The gameplay scenes have no options panel: their cameras take what the player chose in the
// menu's options when they wake, and draw through it.
TEST(BrightnessEffect, GameplayCamerasShowTheBrightnessAndContrastChosenInTheOptions) {
    for (const char* scene : {"Mission", "SkyDive"}) {
        SCOPED_TRACE(scene);
        Engine engine;
        ASSERT_TRUE(gamecontent::UseGameContent());
        // Stored before the scene loads, since the cameras read the options on waking.
        PlayerPrefs::SetFloat("_BrightnessValue", 1.4f);
        PlayerPrefs::SetFloat("_ContrastValue", 0.7f);
        SceneManager::LoadScene(scene);
        engine.Step();
        gamecontent::PassMissionIntro(); // the mission's camera wakes with its gameplay
        engine.Step();
        engine.Step();
        // Looked up only after the intro has been passed, because the mission's camera is asleep
        // until then.
        Camera* camera = Camera::main();
        ASSERT_NE(camera, nullptr);
        auto* effect = camera->GetComponent<BrightnessEffect>();
        ASSERT_NE(effect, nullptr) << camera->gameObject().name;
        EXPECT_FLOAT_EQ(effect->_Brightness, 1.4f);
        EXPECT_FLOAT_EQ(effect->_Contrast, 0.7f);
        EXPECT_FLOAT_EQ(effect->material()->GetFloat("_Brightness"), 1.4f);
        EXPECT_FLOAT_EQ(effect->material()->GetFloat("_Contrast"), 0.7f);
        EXPECT_TRUE(engine.log().Errors().empty()) << gamecontent::Joined(engine.log().Errors());
    }
}

TEST(BrightnessEffect, WithNothingStoredTheCameraLeavesThePictureAsItIs) {
    Engine engine;
    // Created inactive, so that adding the components does not wake them. The flag and the 0.5 are
    // in place before SetActive wakes the effect, which then falls back to 1 for both values
    // instead of keeping the configured 0.5.
    auto* go = GameObject::Create("Main Camera", false);
    go->AddComponent<Camera>();
    auto* effect = go->AddComponent<BrightnessEffect>();
    effect->restoreStoredValues = true;
    effect->_Brightness = 0.5f; // what a scene may have configured
    go->SetActive(true);
    EXPECT_FLOAT_EQ(effect->_Brightness, 1.f);
    EXPECT_FLOAT_EQ(effect->_Contrast, 1.f);
}
