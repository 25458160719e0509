// The gun and skin panel of the main menu scene: the skins applied while it builds, skin taps,
// the steps left and right, the sliders' motion and the way on to the booster store.
#include "game/frontend/GunSelection.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>
#include "engine/anim/Animator.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PrefStore.h"
#include "engine/storage/PrefsService.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/frontend/LevelSelectManager.h"
#include "game/frontend/SkinItem.h"
#include "tests/game/frontend/MainMenuFixture.h"

using engine::PlayerPrefs;
using menutest::kMenu;

namespace {

const std::string kGuns = kMenu + "/GunSelection";
const char* const kAllGuns[] = {"m1911", "ak47", "m4", "mp5", "shotgun", "sniper"};

class GunPanel : public menutest::MainMenuScene {
protected:
    void SetUp() override {
        MainMenuScene::SetUp();
        PlayerPrefs::SetInt("rate", 1);
    }
    // Loads the menu and opens the gun panel the way the level select does.
    void Open() {
        ASSERT_NO_FATAL_FAILURE(LoadMenu());
        At<LevelSelectManager>(kMenu).GunSelectionOpen();
        engine.Step();
        ASSERT_NE(GunSelection::Instance.get(), nullptr);
    }
    GunSelection& Panel() { return *GunSelection::Instance; }
    static std::string Skin(const std::string& gun, int i) {
        return kGuns + "/Skins/Strip/" + gun + "/Skin" + std::to_string(i);
    }
    bool Marked(const std::string& gun, int i) {
        return At(Skin(gun, i) + "/Selected").activeSelf();
    }
    static engine::Texture* GunTexture(const std::string& gun) {
        return engine::Resources::Load<engine::Material>("materials/gun_" + gun)->mainTexture.get();
    }
    static engine::Texture2D* SkinTexture(const std::string& gun, int i) {
        return engine::Resources::Load<engine::Texture2D>("ui/menu/skin_" + gun + "_" +
                                                          std::to_string(i));
    }
    const std::string& Status() { return TextAt(kGuns + "/SkinStatus"); }
    const std::string& Amount() { return TextAt(kGuns + "/Amount"); }
};

TEST_F(GunPanel, FirstRunAppliesEveryGunsDefaultSkinWhileThePanelBuilds) {
    ASSERT_NO_FATAL_FAILURE(Open());
    for (const char* gun : kAllGuns) {
        SCOPED_TRACE(gun);
        EXPECT_EQ(PlayerPrefs::GetInt(std::string("cs_") + gun, -1), 0);
        EXPECT_EQ(PlayerPrefs::GetInt(std::string("csc_") + gun, -1), 0);
        EXPECT_TRUE(Marked(gun, 0));
        EXPECT_FALSE(Marked(gun, 1));
        EXPECT_FALSE(Marked(gun, 2));
        EXPECT_EQ(GunTexture(gun), SkinTexture(gun, 0));
    }
    EXPECT_EQ(Panel().lastItem.get(), &At<SkinItem>(Skin("sniper", 0)));
    EXPECT_EQ(Panel().Ak47.get(), &At<SkinItem>(Skin("ak47", 0)));
    engine.Step();
    EXPECT_EQ(TextAt(kGuns + "/GunName"), "m1911");
    ExpectNoErrors();
}

TEST_F(GunPanel, StoredSkinsAreReappliedAndATapAppliesAndRemembersASkin) {
    PlayerPrefs::SetInt("cs_ak47", 2);
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(GunTexture("ak47"), SkinTexture("ak47", 2));
    EXPECT_TRUE(Marked("ak47", 2));
    EXPECT_FALSE(Marked("ak47", 0));

    // A skin of the second gun: "Unlocked"; the texture and picture change, both keys agree,
    // the last applied one written just before the chosen one.
    std::vector<std::string> writes;
    engine.GetService<engine::PrefsService>().store().SetWriteObserver(
        [&writes](std::string_view key) { writes.emplace_back(key); });
    ASSERT_TRUE(Tap(Skin("ak47", 1)));
    engine.GetService<engine::PrefsService>().store().SetWriteObserver(nullptr);
    EXPECT_EQ(writes, (std::vector<std::string>{"csc_ak47", "cs_ak47"}));
    EXPECT_EQ(PlayerPrefs::GetInt("cs_ak47"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("csc_ak47"), 1);
    EXPECT_EQ(GunTexture("ak47"), SkinTexture("ak47", 1));
    EXPECT_EQ(At<engine::Image>(kGuns + "/Guns/Strip/ak47").sprite.get(),
              At<SkinItem>(Skin("ak47", 1)).image.get());
    EXPECT_TRUE(Marked("ak47", 1));
    EXPECT_FALSE(Marked("ak47", 2));
    EXPECT_TRUE(Marked("m4", 0)) << "other guns keep their marks";
    EXPECT_EQ(Status(), "Unlocked");
    EXPECT_EQ(Amount(), "Skin");
    EXPECT_EQ(TextAt(kGuns + "/NextButton/Label"), "Next");
    EXPECT_EQ(Panel().Ak47.get(), &At<SkinItem>(Skin("ak47", 1)));

    // A skin of the first gun reads "Free".
    ASSERT_TRUE(Tap(Skin("m1911", 2)));
    EXPECT_EQ(Status(), "Free");
    EXPECT_EQ(PlayerPrefs::GetInt("cs_m1911"), 2);

    // The mp5 applies like the others but has no per-gun record.
    SkinItem* m1911 = Panel().M1911.get();
    ASSERT_TRUE(Tap(Skin("mp5", 1)));
    EXPECT_EQ(PlayerPrefs::GetInt("cs_mp5"), 1);
    EXPECT_EQ(GunTexture("mp5"), SkinTexture("mp5", 1));
    EXPECT_EQ(Panel().lastItem.get(), &At<SkinItem>(Skin("mp5", 1)));
    EXPECT_EQ(Panel().M1911.get(), m1911);
    ExpectNoErrors();
}

TEST_F(GunPanel, ReplacingAGunsSkinMakesTheOldItemTappableAgain) {
    ASSERT_NO_FATAL_FAILURE(Open());
    auto& old = At<engine::Button>(Skin("shotgun", 0));
    old.interactable = false; // as a shop would mark the skin in use
    ASSERT_TRUE(Tap(Skin("shotgun", 2)));
    EXPECT_TRUE(old.interactable);
    EXPECT_EQ(Panel().SHOTGUN.get(), &At<SkinItem>(Skin("shotgun", 2)));
}

TEST_F(GunPanel, StepsReapplyTheLastSkinStopAtBothEndsAndRefillTheLabels) {
    ASSERT_NO_FATAL_FAILURE(Open());
    GunSelection& panel = Panel();
    ASSERT_TRUE(Tap(Skin("ak47", 1)));
    PlayerPrefs::SetInt("cs_ak47", 7); // overwritten again by the step's re-application

    int clicks = Clicks();
    panel.clickLeft();
    EXPECT_EQ(panel.currentGunNumber, 0) << "nothing before the first gun";
    EXPECT_EQ(Clicks(), clicks) << "and no sound";

    panel.clickRight();
    EXPECT_EQ(panel.currentGunNumber, 1);
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_EQ(PlayerPrefs::GetInt("cs_ak47"), 1);
    EXPECT_TRUE(Marked("ak47", 1));
    // Every item answered the step; the last one to subscribe (the sniper's "2") wrote last.
    EXPECT_EQ(Status(), "Unlocked");
    EXPECT_EQ(Amount(), "Skin");

    for (int i = 0; i < 10; ++i)
        panel.clickRight();
    EXPECT_EQ(panel.currentGunNumber, 5) << "stops at the last gun";
    clicks = Clicks();
    panel.clickRight();
    EXPECT_EQ(Clicks(), clicks);
    engine.Step();
    EXPECT_EQ(TextAt(kGuns + "/GunName"), "sniper");
    panel.clickLeft();
    EXPECT_EQ(panel.currentGunNumber, 4);
    ExpectNoErrors();
}

TEST_F(GunPanel, SlidersCoverTheirFractionOfTheWayEachFrameWithoutOvershooting) {
    engine.SetFrameTime(1.0 / 30.0);
    ASSERT_NO_FATAL_FAILURE(Open());
    GunSelection& panel = Panel();
    engine.RunFor(3.0); // settled on the first gun
    auto& strip = *panel.sliderRect;
    auto& sub = *panel.sliderSubRect;
    EXPECT_NEAR(strip.localPosition().x, 0.f, 1e-3f);
    EXPECT_NEAR(sub.localPosition().y, -40.f, 1e-5f);

    panel.clickRight(); // the ak47 stop: both strips to x = -400
    engine.Step();
    EXPECT_NEAR(strip.localPosition().x, -400.f / 15.f, 1e-2f);
    EXPECT_NEAR(sub.localPosition().x, -400.f / 15.f, 1e-2f);
    EXPECT_EQ(strip.localPosition().y, 0.f);
    EXPECT_EQ(sub.localPosition().y, -40.f);
    engine.Step();
    const float remaining = 400.f * (14.f / 15.f) * (14.f / 15.f);
    EXPECT_NEAR(strip.localPosition().x, -400.f + remaining, 1e-2f);
    float last = strip.localPosition().x;
    for (int i = 0; i < 120; ++i) {
        engine.Step();
        EXPECT_LE(strip.localPosition().x, last + 1e-4f);
        EXPECT_GE(strip.localPosition().x, -400.f - 1e-3f);
        last = strip.localPosition().x;
    }
    EXPECT_NEAR(last, -400.f, 0.2f) << "(14/15)^122 of the way is left";
}

TEST_F(GunPanel, NextOpensTheBoosterStoreAndDisabledItemsStopListening) {
    ASSERT_NO_FATAL_FAILURE(Open());
    const int clicks = Clicks();
    ASSERT_TRUE(Tap(kGuns + "/NextButton"));
    EXPECT_EQ(At<engine::Animator>(kMenu).GetCurrentAnimatorStateInfo(0).name, "StoreOpen");
    EXPECT_EQ(Clicks(), clicks + 2) << "the panel's click and the store's";

    // An item switched off misses later notifications, also when switched on again.
    At(Skin("m4", 0)).SetActive(false);
    At(Skin("m4", 0)).SetActive(true);
    PlayerPrefs::SetInt("cs_m4", 5);
    Panel().clickRight();
    EXPECT_TRUE(Marked("m4", 0)) << "still marked: it no longer listens";

    // A gun without a stop changes nothing.
    const std::string status = Status();
    Panel().SelectGun(GunName::none, nullptr, nullptr);
    EXPECT_EQ(Status(), status);
    ExpectNoErrors();
}

} // namespace
