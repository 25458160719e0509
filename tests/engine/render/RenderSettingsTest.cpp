/*
 * Sets quality, screen and fog values through static calls and reads them back, then does the same
 * reading under a second engine. The values live with the current Engine, so one must exist before
 * any of these calls, and they are gone once it is destroyed.
 */
#include <gtest/gtest.h>
#include "engine/core/Engine.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"

using namespace engine;

TEST(RenderSettings, QualityScreenAndFogBelongToTheEngine) {
    {
        // The inner scope destroys this engine before the next is built, so nothing set here may
        // show up later.
        Engine engine;
        QualitySettings::SetMasterTextureLimit(2);
        QualitySettings::SetAntiAliasing(8);
        QualitySettings::SetShadows(ShadowQuality::HardOnly);
        QualitySettings::SetVSyncCount(1);
        // Choosing a level after the single settings leaves them alone: the values read below are
        // still those set above.
        QualitySettings::SetQualityLevel(99);
        Screen::SetResolution(1920, 1080, true);
        RenderSettings::Get().fog = true;

        EXPECT_EQ(QualitySettings::masterTextureLimit(), 2);
        EXPECT_EQ(QualitySettings::antiAliasing(), 8);
        EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::HardOnly);
        EXPECT_EQ(QualitySettings::vSyncCount(), 1);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), 5); // clamped to the last level
        EXPECT_EQ(QualitySettings::names()[5], "Ultra");
        EXPECT_EQ(Screen::width(), 1920);
        EXPECT_EQ(Screen::currentResolution(), (Resolution{1920, 1080, 60}));
        EXPECT_TRUE(RenderSettings::fog());

        // Out-of-range values are brought to the nearest allowed one without an error: 7 becomes
        // 3, -1 becomes 0, and a width of 0 becomes 1.
        QualitySettings::SetMasterTextureLimit(7);
        QualitySettings::SetVSyncCount(-1);
        Screen::SetResolution(0, -5, false);
        EXPECT_EQ(QualitySettings::masterTextureLimit(), 3);
        EXPECT_EQ(QualitySettings::vSyncCount(), 0);
        EXPECT_EQ(Screen::width(), 1);
        EXPECT_FALSE(Screen::fullScreen());
    }
    Engine fresh;
    EXPECT_EQ(QualitySettings::masterTextureLimit(), 0);
    EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::All);
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    EXPECT_FALSE(RenderSettings::fog());
    EXPECT_FALSE(Screen::resolutions().empty());
}
