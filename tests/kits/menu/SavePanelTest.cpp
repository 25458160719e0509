/*
 * Counts plays on the null audio backend to check that a save panel's click goes through the
 * scene's sound player and is skipped without an error when there is none.
 */
#include "kits/menu/SavePanel.h"

#include <gtest/gtest.h>
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioWorld.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "kits/menu/SoundPlayer.h"

using namespace engine;

TEST(SavePanel, TheClickSoundPlaysThroughTheSoundPlayerWhenThereIsOne) {
    Engine engine;
    Resources::Add("sounds/Click", AudioClip::Create("Click", 0.1f));
    Resources::Add("sounds/Beep", AudioClip::Create("Beep", 0.1f));
    auto* panel = GameObject::Create("InGameMenus")->AddComponent<menukit::SavePanel>();
    NullAudioBackend& audio = *AudioWorld::Current().nullBackend();

    panel->PlayClickSound(); // no sound player in the scene: skipped
    EXPECT_EQ(audio.PlayCount("Click"), 0);
    EXPECT_TRUE(engine.log().Errors().empty());

    // The player appears after the panel exists and has already skipped a click, so the panel has
    // to look for it at click time and must not remember the earlier miss.
    GameObject::Create("SoundPlayer")->AddComponent<menukit::SoundPlayer>();
    panel->PlayClickSound();
    panel->PlayClickSound();
    EXPECT_EQ(audio.PlayCount("Click"), 2);

    panel->clickSound = "Beep";
    panel->PlayClickSound();
    EXPECT_EQ(audio.PlayCount("Beep"), 1);
    EXPECT_EQ(audio.PlayCount("Click"), 2);
}
