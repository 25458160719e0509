// The menu kit's panels as the main menu scene has them: the option panels acting on the camera
// effect, the quality settings and the screen; the campaign and soldier panels of the navigator.
#include <gtest/gtest.h>

#include <string>
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Slider.h"
#include "kits/menu/CharacterSelectMenuController.h"
#include "kits/menu/LoadSlotButton.h"
#include "kits/menu/SoundPlayer.h"
#include "game/hud/BrightnessEffect.h"
#include "tests/game/frontend/MainMenuFixture.h"

using engine::PlayerPrefs;
using menutest::kMainPanel;
using menutest::kMenu;

namespace {

// Each test loads the menu itself, so stored options can be put in place before the scene wakes.
class MainMenuKitPanels : public menutest::MainMenuScene {
protected:
    void SetUp() override {
        MainMenuScene::SetUp();
        // Set before any test loads the menu, so that no rating popup lies over the buttons the
        // tests tap.
        PlayerPrefs::SetInt("rate", 1);
    }
    // Starts from the main panel, which must be showing: a tap on an inactive button returns false
    // and fails the assertion. The 0.3 s after each tap gives the panels time to change before the
    // next button is pressed. A failed ASSERT leaves only this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void OpenOptionPanel(const char* button) {
        ASSERT_TRUE(Tap(kMainPanel + "/OptionsButton"));
        engine.RunFor(0.3);
        ASSERT_TRUE(Tap(kMenu + "/OptionsMenu/MainOptionsPanel/" + button));
        engine.RunFor(0.3);
    }
};

TEST_F(MainMenuKitPanels, GameplayOptionsDriveTheCameraEffectFromTheStore) {
    // Stored before LoadMenu, because the test is about values found at the start; writing them
    // later would not show that they are restored.
    PlayerPrefs::SetFloat("_BrightnessValue", 1.5f);
    PlayerPrefs::SetFloat("_ContrastValue", 0.8f);
    PlayerPrefs::SetFloat("_SoundsValue", 0.3f);
    ASSERT_NO_FATAL_FAILURE(LoadMenu());
    engine.RunFor(0.3); // the menu shows and its music starts

    // What an earlier run chose holds from the start, before the options are ever opened:
    // the picture, the music and the clicks.
    auto& effect = At<BrightnessEffect>("Main Camera");
    EXPECT_FLOAT_EQ(effect._Brightness, 1.5f);
    EXPECT_FLOAT_EQ(effect._Contrast, 0.8f);
    menukit::SoundPlayer& sounds = *menukit::SoundPlayer::Instance;
    ASSERT_TRUE(sounds.IsPlaying("BG"));
    ASSERT_NO_FATAL_FAILURE(OpenOptionPanel("GameButton"));
    // The one stored sound value, 0.3, must reach both the music and the click, each through its
    // own audio source.
    for (const char* name : {"BG", "Click"}) {
        SCOPED_TRACE(name);
        const menukit::Sound* sound = sounds.Find(name);
        ASSERT_NE(sound, nullptr);
        EXPECT_FLOAT_EQ(sound->source->volume, 0.3f);
    }
    EXPECT_FLOAT_EQ(At<engine::Slider>(kMenu + "/OptionPanels/GamePanel/Sound").value(), 0.3f);
    // The slider's own change event reaches the panel.
    At<engine::Slider>(kMenu + "/OptionPanels/GamePanel/Brightness").SetValue(0.6f);
    // The field and the store change within the slider's event, before another frame has run.
    EXPECT_FLOAT_EQ(effect._Brightness, 0.6f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("_BrightnessValue"), 0.6f);
    // The material gets the new value only when a frame is drawn, so its check needs this step.
    engine.Step();
    EXPECT_EQ(effect.material()->GetFloat("_Brightness"), 0.6f) << "on the effect's material";
    ExpectNoErrors();
}

TEST_F(MainMenuKitPanels, GraphicsOptionsShowAndApplyTheirChoices) {
    ASSERT_NO_FATAL_FAILURE(LoadMenu());
    ASSERT_NO_FATAL_FAILURE(OpenOptionPanel("GraphicsButton"));
    const std::string gfx = kMenu + "/OptionPanels/GfxPanel";
    EXPECT_EQ(TextAt(gfx + "/Texture/Value"), "ULTRA");
    EXPECT_EQ(TextAt(gfx + "/Shadows/Value"), "Hard & Soft");
    EXPECT_EQ(TextAt(gfx + "/Resolution/Value"), std::to_string(engine::Screen::width()) + " X " +
                                                     std::to_string(engine::Screen::height()));
    // The count runs on from the start of the run and may already hold the taps that opened the
    // panel, so only the difference from here is compared.
    const int clicks = Clicks();
    ASSERT_TRUE(Tap(gfx + "/Texture/ChangeButton"));
    EXPECT_EQ(TextAt(gfx + "/Texture/Value"), "High");
    // One press moves one step: the label goes from ULTRA to High, the texture limit becomes 1,
    // and the same 1 is stored under the option's key.
    EXPECT_EQ(engine::QualitySettings::masterTextureLimit(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("OPTN_masterTextureLimit"), 1);
    EXPECT_EQ(Clicks(), clicks + 1) << "the navigator's click sound";
    ExpectNoErrors();
}

TEST_F(MainMenuKitPanels, CampaignAndSoldierPanelsOfTheNavigator) {
    ASSERT_NO_FATAL_FAILURE(LoadMenu());
    ASSERT_TRUE(Tap(kMainPanel + "/SoldierButton"));
    engine.RunFor(0.3);
    ASSERT_TRUE(Shown(kMenu + "/CharacterBrowser"));
    const std::string chars = kMenu + "/CharacterBrowser";
    EXPECT_EQ(TextAt(chars + "/Name"), "Ranger");
    EXPECT_EQ(TextAt(chars + "/SelectButton/Label"), "Selected");
    // Next changes the name and shows the other character at once; the choice is looked for in the
    // store only after Select has been tapped.
    ASSERT_TRUE(Tap(chars + "/NextButton"));
    EXPECT_EQ(TextAt(chars + "/Name"), "Commando");
    EXPECT_TRUE(At(chars + "/Characters/Commando").activeSelf());
    ASSERT_TRUE(Tap(chars + "/SelectButton"));
    EXPECT_EQ(PlayerPrefs::GetString("CurrentSelectedCharacter"), "Commando");
    // Going back is needed for the second half: the campaign button can be tapped only while the
    // main panel shows.
    ASSERT_TRUE(Tap(chars + "/BackButton"));
    engine.RunFor(0.3);
    EXPECT_TRUE(Shown(kMainPanel));

    // Campaign > New game leads to the kit's level browser.
    ASSERT_TRUE(Tap(kMainPanel + "/CampaignButton"));
    engine.RunFor(0.3);
    ASSERT_TRUE(Tap(kMenu + "/StartMenu/NewGameButton"));
    engine.RunFor(0.3);
    ASSERT_TRUE(Shown(kMenu + "/LevelBrowser"));
    EXPECT_EQ(TextAt(kMenu + "/LevelBrowser/Title"), "Base Assault");
    ASSERT_TRUE(Tap(kMenu + "/LevelBrowser/NextButton"));
    EXPECT_EQ(TextAt(kMenu + "/LevelBrowser/Title"), "Sky Dive");
    ExpectNoErrors();
}

TEST_F(MainMenuKitPanels, TheLoadPanelsListTheFourSaveSlots) {
    ASSERT_NO_FATAL_FAILURE(LoadMenu());
    // Neither panel is opened here: At finds objects whether active or not, so the slots can be
    // read straight from the loaded scene.
    for (const std::string& panel : {kMenu + "/OptionPanels/LoadGamePanel", kMenu + "/LoadSlots"}) {
        SCOPED_TRACE(panel);
        engine::Transform& slots = At(panel + "/Slots").transform();
        // Stops the test on a wrong count, so that the loop below never asks for a child that is
        // not there.
        ASSERT_EQ(slots.childCount(), 4);
        // Slot numbers count from 1 and follow the order of the children: child 0 holds slot 1,
        // child 3 holds slot 4.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(
                slots.GetChild(i).gameObject().GetComponent<menukit::LoadSlotButton>()->slotNumber,
                i + 1);
    }
    ExpectNoErrors();
}

} // namespace
