// The gameplay and graphics option panels of the menu kit, on widgets built in code.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/reflect/Prefab.h"
#include "engine/reflect/Registry.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "kits/menu/BrightnessContrastControl.h"
#include "kits/menu/GameplayMenuController.h"
#include "kits/menu/GraphicsMenuController.h"
#include "kits/menu/MenuComponents.h"
#include "kits/menu/SoundPlayer.h"

using namespace engine;
using menukit::GameplayMenuController;
using menukit::GraphicsMenuController;
using menukit::ScreenSize;

namespace {

// A camera effect taking brightness and contrast, as the game's is.
class TestBrightness : public ImageEffect, public menukit::BrightnessContrastControl {
public:
    // -1 lies outside the sliders' range of 0 to 2, so it shows that no value has been applied
    // yet.
    float brightness = -1.f, contrast = -1.f;
    void SetBrightness(float value) override { brightness = value; }
    void SetContrast(float value) override { contrast = value; }
};

// Setup for the gameplay panel. Preferences and the sound player have to exist before Build(),
// because the panel reads them when it starts.
struct Gameplay {
    Engine engine;
    TestBrightness* effect = nullptr;
    Slider *brightness = nullptr, *contrast = nullptr, *sound = nullptr;
    GameplayMenuController* panel = nullptr;

    GameplayMenuController* Build() {
        effect = GameObject::Create("Camera")->AddComponent<TestBrightness>();
        // All three sliders share the range 0 to 2, wide enough for the stored 1.4 to be restored
        // without being cut to the maximum.
        auto slider = [](const char* name) {
            Slider* s = GameObject::Create(name)->AddComponent<Slider>();
            s->minValue = 0.f;
            s->maxValue = 2.f;
            return s;
        };
        brightness = slider("Brightness");
        contrast = slider("Contrast");
        sound = slider("Sound");
        // Kept inactive until the effect and the sliders are assigned, since Start works on them.
        GameObject* go = GameObject::Create("Gameplay", false);
        panel = go->AddComponent<GameplayMenuController>();
        panel->_BrightnessEffect = effect;
        panel->BrightnessSlider = brightness;
        panel->ContrastSlider = contrast;
        panel->SoundSlider = sound;
        go->SetActive(true);
        // Runs the panel's Start, which restores the sliders and applies their values.
        engine.Step();
        return panel;
    }
    // Kept out of Build() so that a test can leave the player out. Playing the two sounds gives
    // the player an entry for each, so there is something for the volume to act on.
    static menukit::SoundPlayer* MakeSoundPlayer() {
        Resources::Add("sounds/Click", AudioClip::Create("Click", 0.1f));
        Resources::Add("sounds/BG", AudioClip::Create("BG", 30.f));
        auto* player = GameObject::Create("SoundPlayer")->AddComponent<menukit::SoundPlayer>();
        player->Play("Click");
        player->Play("BG");
        return player;
    }
};

TEST(GameplayMenuController, StartRestoresEachSliderAndAppliesItOnce) {
    Gameplay g;
    menukit::SoundPlayer* sounds = Gameplay::MakeSoundPlayer();
    // Brightness and sound are stored and contrast is deliberately not, so one start covers both a
    // restored value and a default.
    PlayerPrefs::SetFloat("_BrightnessValue", 1.4f);
    PlayerPrefs::SetFloat("_SoundsValue", 0.25f);
    g.Build();
    EXPECT_FLOAT_EQ(g.brightness->value(), 1.4f);
    EXPECT_FLOAT_EQ(g.effect->brightness, 1.4f);
    EXPECT_FLOAT_EQ(g.contrast->value(), 1.f) << "the default";
    EXPECT_FLOAT_EQ(g.effect->contrast, 1.f);
    // The default reaches the store too, although no such key was set.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("_ContrastValue"), 1.f) << "written back";
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("_BrightnessValue"), 1.4f);
    // A sound first played after the slider was applied plays at the same level.
    Resources::Add("sounds/Reload", AudioClip::Create("Reload", 0.5f));
    sounds->Play("Reload");
    // Click and BG from the setup plus Reload, which got its entry only after the volume had been
    // applied.
    ASSERT_EQ(sounds->sounds.size(), 3u);
    for (const menukit::Sound& s : sounds->sounds) {
        SCOPED_TRACE(s.name);
        // Both the entry's own volume and that of its audio source must follow the slider.
        EXPECT_FLOAT_EQ(s.volume, 0.25f);
        EXPECT_FLOAT_EQ(s.source->volume, 0.25f);
    }

    // Slider changes go to the effect and the store.
    g.contrast->SetValue(0.5f);
    // Called by hand after the slider is moved: the method takes no argument and reads the value
    // from the slider.
    g.panel->SetContrast();
    EXPECT_FLOAT_EQ(g.effect->contrast, 0.5f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("_ContrastValue"), 0.5f);
}

TEST(GameplayMenuController, WithoutASoundPlayerTheVolumeIsNeitherAppliedNorStored) {
    Gameplay g;
    PlayerPrefs::SetFloat("_SoundsValue", 0.3f);
    GameplayMenuController* panel = g.Build();
    g.sound->SetValue(0.8f);
    // There is neither a player nor a template for one here, so the 0.8 on the slider must not
    // replace the stored 0.3.
    panel->SetSounds();
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("_SoundsValue"), 0.3f);
}

// ---- The graphics panel ----

struct Graphics {
    // Members are constructed before this body runs, so the engine exists by then even though it
    // is declared below.
    Graphics() { menukit::RegisterMenuComponents(Registry::Global()); }
    Engine engine;
    Text *texture = nullptr, *aa = nullptr, *shadows = nullptr, *vsync = nullptr,
         *resolution = nullptr;
    GraphicsMenuController* panel = nullptr;

    // The sound player's template, as the application resources hold it.
    static void AddSoundPlayerTemplate() {
        GameObject* original = GameObject::Create("SoundPlayer", false);
        original->AddComponent<menukit::SoundPlayer>();
        Resources::Add(std::string(menukit::SoundPlayer::kTemplatePath),
                       Prefab::FromObject(*original))
            ->root()
            .SetActive(true);
        Destroy(original);
    }

    // Stored values and supported resolutions must be set before this call, as the panel reads
    // both during its start.
    GraphicsMenuController* Build() {
        auto label = [](const char* name) {
            return GameObject::Create(name)->AddComponent<Text>();
        };
        texture = label("Texture");
        aa = label("AntiAliasing");
        shadows = label("Shadows");
        vsync = label("VSync");
        resolution = label("Resolution");
        GameObject* go = GameObject::Create("Graphics", false);
        panel = go->AddComponent<GraphicsMenuController>();
        panel->TextureQualityValue = texture;
        panel->AntiAliasingValue = aa;
        panel->ShadowsValue = shadows;
        panel->VSyncValue = vsync;
        panel->ResolutionValue = resolution;
        // Activated only when all five labels are assigned, because the start writes into them.
        go->SetActive(true);
        engine.Step();
        return panel;
    }
};

TEST(GraphicsMenuController, FirstStartShowsAndAppliesTheDefaultsAndTheCurrentScreen) {
    Graphics g;
    // Two entries differ only in refresh rate, so the panel's list must shrink from three modes to
    // two sizes.
    Screen::SetSupportedResolutions({{1280, 720, 60}, {1280, 720, 30}, {1920, 1080, 60}});
    // Moved away from the defaults on purpose: the 0 and All checked below then prove that the
    // panel applied its defaults.
    QualitySettings::SetMasterTextureLimit(2);
    QualitySettings::SetShadows(ShadowQuality::Disable);
    Graphics::AddSoundPlayerTemplate();
    g.Build();
    // The start writes this label in capitals, while ChangeTextureQuality writes "Ultra"; the next
    // test relies on the same difference.
    EXPECT_EQ(g.texture->text, "ULTRA");
    EXPECT_EQ(QualitySettings::masterTextureLimit(), 0);
    EXPECT_EQ(g.aa->text, "Disabled");
    EXPECT_EQ(QualitySettings::antiAliasing(), 0);
    EXPECT_EQ(g.shadows->text, "Hard & Soft");
    EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::All);
    EXPECT_EQ(g.vsync->text, "Disabled");
    EXPECT_EQ(QualitySettings::vSyncCount(), 0);
    // Nothing is stored, so the label shows the size the screen already has.
    EXPECT_EQ(g.resolution->text, "1280 X 720");
    EXPECT_EQ(g.panel->AllResolutions, (std::vector<ScreenSize>{{1280, 720}, {1920, 1080}}))
        << "each size once";
    EXPECT_NE(menukit::SoundPlayer::Instance.get(), nullptr) << "created from its template";
}

TEST(GraphicsMenuController, StoredValuesAreRestoredAndTheControlsCycleThroughTheirChoices) {
    Graphics g;
    Screen::SetSupportedResolutions({{800, 600, 60}, {1280, 720, 60}, {1920, 1080, 60}});
    // These values differ from the defaults seen in the test above, so each label and setting must
    // come from the store.
    PlayerPrefs::SetInt("OPTN_masterTextureLimit", 2);
    PlayerPrefs::SetInt("OPTN_antiAliasing", 4);
    PlayerPrefs::SetString("OPTN_Shadows", "HardOnly");
    PlayerPrefs::SetInt("OPTN_VSync", 1);
    PlayerPrefs::SetInt("OPTN_Width", 1920);
    PlayerPrefs::SetInt("OPTN_Height", 1080);
    GraphicsMenuController* panel = g.Build();
    EXPECT_EQ(g.texture->text, "MEDIUM");
    EXPECT_EQ(g.aa->text, "4X");
    EXPECT_EQ(g.shadows->text, "Hard");
    EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::HardOnly);
    EXPECT_EQ(g.vsync->text, "Enabled");
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(g.resolution->text, "1920 X 1080");

    // Each control: the labels it steps through and what it leaves applied and stored.
    std::vector<std::string> labels;
    // Four presses make a full round from limit 2 back to 2, so the applied and stored values can
    // be checked against the starting one.
    for (int i = 0; i < 4; ++i) {
        panel->ChangeTextureQuality();
        labels.push_back(g.texture->text);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Low", "Ultra", "High", "Medium"}));
    EXPECT_EQ(QualitySettings::masterTextureLimit(), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("OPTN_masterTextureLimit"), 2);

    labels.clear();
    // Also a full round: from 4 to 8, off, 2 and back to 4.
    for (int i = 0; i < 4; ++i) {
        panel->ChangeAntiAliasing();
        labels.push_back(g.aa->text);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"8X", "Disabled", "2X", "4X"}));
    EXPECT_EQ(QualitySettings::antiAliasing(), 4);

    labels.clear();
    for (int i = 0; i < 3; ++i) {
        panel->ChangeShadows();
        // Pairs each label with the stored word, as the two differ: "Hard & Soft" is stored as
        // "All".
        labels.push_back(g.shadows->text + "=" + PlayerPrefs::GetString("OPTN_Shadows"));
    }
    EXPECT_EQ(labels,
              (std::vector<std::string>{"Hard & Soft=All", "Disabled=Disable", "Hard=HardOnly"}));

    panel->ChangeVSync();
    EXPECT_EQ(g.vsync->text, "Disabled");
    EXPECT_EQ(QualitySettings::vSyncCount(), 0);
    // A default of -1 separates a stored 0 from a missing key.
    EXPECT_EQ(PlayerPrefs::GetInt("OPTN_VSync", -1), 0);

    // The last size wraps to the first; nothing is applied before SetResolution.
    panel->ChangeResolution();
    EXPECT_EQ(g.resolution->text, "800 X 600");
    // The label has moved to 800 X 600 while the screen keeps the restored 1920.
    EXPECT_EQ(Screen::width(), 1920);
    panel->ChangeResolution();
    EXPECT_EQ(g.resolution->text, "1280 X 720");
    // Applies and stores the size last shown, after two steps from 1920 X 1080 through 800 X 600
    // to 1280 X 720.
    panel->SetResolution();
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    EXPECT_EQ(PlayerPrefs::GetInt("OPTN_Width"), 1280);
    EXPECT_EQ(PlayerPrefs::GetInt("OPTN_Height"), 720);
}

TEST(GraphicsMenuController, ValuesOutsideTheChoicesAreAppliedAsTheEngineTakesThemAndStay) {
    Graphics g;
    Screen::SetSupportedResolutions({{1280, 720, 60}});
    // 3 is not among the steps off, 2, 4 and 8, so there is neither a label for it nor a next step
    // from it.
    PlayerPrefs::SetInt("OPTN_antiAliasing", 3);
    PlayerPrefs::SetInt("OPTN_VSync", 2);
    PlayerPrefs::SetString("OPTN_Shadows", "Soft");
    PlayerPrefs::SetInt("OPTN_Width", 1000); // a size this screen does not list
    PlayerPrefs::SetInt("OPTN_Height", 700);
    GraphicsMenuController* panel = g.Build();
    // Overwritten after the first start, so the second initialization below shows whether it
    // touches these labels.
    g.aa->text = g.vsync->text = g.shadows->text = "unchanged";
    // Runs the initialization again on the same stored values; they are applied once more, but the
    // three labels are left alone.
    panel->InitializeOptionsMenu();
    EXPECT_EQ(g.aa->text, "unchanged");
    EXPECT_EQ(QualitySettings::antiAliasing(), 3);
    EXPECT_EQ(g.vsync->text, "unchanged");
    EXPECT_EQ(QualitySettings::vSyncCount(), 2);
    EXPECT_EQ(g.shadows->text, "unchanged");
    EXPECT_EQ(g.resolution->text, "1000 X 700");
    EXPECT_EQ(Screen::width(), 1000) << "shown and applied as stored";

    // With no matching current choice, the controls must keep the stored value and not jump to the
    // first one.
    panel->ChangeAntiAliasing();
    panel->ChangeVSync();
    panel->ChangeShadows();
    panel->ChangeResolution();
    EXPECT_EQ(PlayerPrefs::GetInt("OPTN_antiAliasing"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("OPTN_VSync"), 2);
    EXPECT_EQ(PlayerPrefs::GetString("OPTN_Shadows"), "Soft");
    EXPECT_EQ(g.resolution->text, "1000 X 700") << "not in the list: stays";

    // No sizes at all: stepping has nothing to step through.
    panel->AllResolutions.clear();
    panel->ChangeResolution();
    EXPECT_EQ(g.resolution->text, "1000 X 700");
    EXPECT_TRUE(g.engine.log().Errors().empty());
}

} // namespace
