// The booster store of the main menu scene file: the pack entries built two seconds after the
// menu starts, unlocked by rewarded videos through the ads facade and the menu's popup.
#include "game/frontend/GameBoosterInApp.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "kits/menu/ConfigStore.h"
#include "sdks/ads/AdNetwork.h"
#include "game/frontend/BoosterElement.h"
#include "game/frontend/LevelSelectManager.h"
#include "game/services/AdsManager.h"
#include "tests/game/frontend/MainMenuFixture.h"

using engine::PlayerPrefs;
using menutest::kMenu;
using menutest::kPopup;

namespace {

const std::string kPacks = kMenu + "/BoosterStore/Packs";

// Runs the store in the real menu scene. A test calls Open, may change settings or stored counters
// around it, then calls Build to get the three entries on screen, and WatchFor to take one entry
// through click, confirmation and video.
class BoosterStore : public menutest::MainMenuScene {
protected:
    // The menu as the boot scene leaves it: the facade started and kept, no rate-us prompt.
    void Open(bool withFacade = true) {
        PlayerPrefs::SetInt("rate", 1);
        if (withFacade) {
            // Created before the menu loads, so that the menu finds a facade. Without one, ads
            // stays as it was.
            ads = engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
            ads->CancelInvoke(); // the test loads the menu itself
        }
        ASSERT_NO_FATAL_FAILURE(LoadMenu());
    }
    // The store panel opened (as the gun selection's Next does) once its entries are built.
    void Build() {
        // Just past the two seconds after which the entries are built. The count is checked before
        // the panel is opened, so the entries do not depend on the panel being shown.
        engine.RunFor(2.1);
        ASSERT_EQ(At(kPacks).transform().childCount(), 3);
        At<LevelSelectManager>(kMenu).StoreOpen();
        engine.RunFor(0.3);
        ASSERT_TRUE(Shown(kPacks));
    }
    BoosterElement& ElementAt(int i) {
        // The index must be below the number of entries, so this is for use after Build, which has
        // made sure there are three.
        return *At(kPacks).transform().GetChild(i).gameObject().GetComponent<BoosterElement>();
    }
    std::string Label(int i) { return ElementAt(i).videoText->text; }
    bool Watchable(int i) { return ElementAt(i).watchad_btn->interactable; }
    void WatchAd() {
        auto& net = adnet::AdNetwork::Instance();
        // Waits for the video to come up before waiting for it to end; otherwise the second wait
        // would be over at once, before the video had started. Neither result is checked, so a
        // timeout shows up only in the labels and counters tested afterwards.
        engine.RunUntil([&net] { return net.isRewardedVideoShowing(); }, 1.0);
        engine.RunUntil([&net] { return !net.isRewardedVideoShowing(); }, 10.0);
        engine.Step();
    }
    // Taps an entry's watch button and accepts the confirmation.
    void WatchFor(int i) {
        ASSERT_TRUE(ElementAt(i).watchad_btn->Click());
        ASSERT_EQ(TextAt(kPopup + "/Title"), "Confirmation");
        EXPECT_EQ(TextAt(kPopup + "/Details"), "Do you want to watch Ad to unlock this pack?");
        ASSERT_TRUE(Tap(kPopup + "/AcceptButton"));
        WatchAd();
    }
    // Null unless a store exists, its flag is set and it holds a pack. The pointer leads into the
    // store itself, so it should be fetched anew after each change of the active pack.
    const menukit::BoosterPack* Active() {
        menukit::ConfigStore* store = menukit::ConfigStore::Instance.get();
        if (!store || !store->isBoosterActive || !store->activeBooster) return nullptr;
        return &*store->activeBooster;
    }

    engine::Ref<AdsManager> ads;
};

} // namespace

TEST_F(BoosterStore, EntriesAreBuiltTwoSecondsAfterTheMenuStartsWithTheirPromises) {
    ASSERT_NO_FATAL_FAILURE(Open());
    // 1.8 seconds is still short of the delay. Build then runs another 2.1, which takes the menu
    // well past it.
    engine.RunFor(1.8);
    EXPECT_EQ(At(kPacks).transform().childCount(), 0);
    ASSERT_NO_FATAL_FAILURE(Build());

    struct Expected {
        const char *health, *rifle, *pistol, *videos;
    };
    // A pack without rifle ammunition still shows "+0" instead of an empty label.
    const Expected expected[] = {{"+25", "+0", "+48", "Watch Ad :1"},
                                 {"+50", "+90", "+24", "Watch Ad :3"},
                                 {"+100", "+180", "+48", "Watch Ad :5"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        BoosterElement& e = ElementAt(i);
        EXPECT_EQ(e.healthAmount->text, expected[i].health);
        EXPECT_EQ(e.riffleAmmo->text, expected[i].rifle);
        EXPECT_EQ(e.pistolAmmo->text, expected[i].pistol);
        EXPECT_EQ(e.videoText->text, expected[i].videos);
        EXPECT_TRUE(Watchable(i));
        EXPECT_NE(e.gunImage->sprite, nullptr);
        EXPECT_EQ(e.endingLine->gameObject().activeSelf(), i != 2) << "only the last has no line";
    }
    EXPECT_EQ(ElementAt(1).sku, "assault_pack");
    EXPECT_EQ(ElementAt(1).totalVideo, 3);
    EXPECT_EQ(Active(), nullptr);
    ExpectNoErrors();
}

TEST_F(BoosterStore, ThreeWatchedVideosUnlockThePackAndMakeItTheActiveBooster) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(Build());
    const int clicksBefore = Clicks();
    // Pack 1 asks for three videos, so the first two leave 2 and 1, and it must not become active
    // yet.
    for (const char* left : {"Watch Ad :2", "Watch Ad :1"}) {
        ASSERT_NO_FATAL_FAILURE(WatchFor(1));
        EXPECT_EQ(Label(1), left);
        EXPECT_TRUE(Watchable(1));
        EXPECT_EQ(Active(), nullptr);
    }
    // Only a lower bound: the two watch buttons account for two clicks, and the popup's buttons
    // may add their own.
    EXPECT_GE(Clicks(), clicksBefore + 2);

    // A video closed early counts nothing.
    adnet::AdNetwork::Instance().config().nextVideoOutcome = adnet::VideoOutcome::Abandon;
    ASSERT_NO_FATAL_FAILURE(WatchFor(1));
    EXPECT_EQ(Label(1), "Watch Ad :1");
    // Set back so that the next video counts again.
    adnet::AdNetwork::Instance().config().nextVideoOutcome = adnet::VideoOutcome::Complete;

    ASSERT_NO_FATAL_FAILURE(WatchFor(1));
    EXPECT_EQ(Label(1), "Watch Ad :0");
    EXPECT_FALSE(Watchable(1));
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->sku, "assault_pack");
    EXPECT_EQ(Active()->HealthAmount, 50);
    // Four videos were shown but three are stored, as the abandoned one is left out. The key is
    // "BV" followed by the pack's sku.
    EXPECT_EQ(PlayerPrefs::GetInt("BVassault_pack", 0), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("BVsidearm_pack", 0), 0) << "each pack counts its own";
    EXPECT_TRUE(Watchable(0));
    EXPECT_FALSE(engine.log().Contains("Reward not given"));
    ExpectNoErrors();
}

TEST_F(BoosterStore, StoredCountersReactivateUnlockedPacksTheLastCompleteOneWinning) {
    // From an earlier run: the first pack unlocked, the second watched beyond what it now
    // asks for, the third half way.
    PlayerPrefs::SetInt("BVsidearm_pack", 1);
    // Seven watched against three asked for would give -4 without a lower limit.
    PlayerPrefs::SetInt("BVassault_pack", 7);
    PlayerPrefs::SetInt("BVcommando_pack", 2);
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(Build());
    EXPECT_EQ(Label(0), "Watch Ad :0");
    EXPECT_EQ(Label(1), "Watch Ad :0") << "never a negative count";
    // Five asked for less two watched leaves three.
    EXPECT_EQ(Label(2), "Watch Ad :3");
    EXPECT_FALSE(Watchable(0));
    EXPECT_FALSE(Watchable(1));
    EXPECT_TRUE(Watchable(2)) << "the entry template's button stays usable";
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->sku, "assault_pack");
    // The stored count is passed on as it is, not cut down to the three videos the pack asks for.
    EXPECT_EQ(Active()->videoWatched, 7);

    // A later pack unlocked in this run replaces it.
    ASSERT_NO_FATAL_FAILURE(WatchFor(2));
    // The fourth video of five leaves one to go, so the active pack changes only with the next
    // one.
    ASSERT_NO_FATAL_FAILURE(WatchFor(2));
    EXPECT_EQ(Label(2), "Watch Ad :1");
    ASSERT_NO_FATAL_FAILURE(WatchFor(2));
    EXPECT_EQ(Active()->sku, "commando_pack");
    ExpectNoErrors();
}

TEST_F(BoosterStore, APackAskingForNoVideoIsActiveAsSoonAsTheStoreIsBuilt) {
    ASSERT_NO_FATAL_FAILURE(Open());
    // Must come after the scene is loaded, which creates the list, and before Build, during which
    // the entries are made from it.
    At<GameBoosterInApp>("BoosterStoreList").boosters[0].videoToWatch = 0;
    ASSERT_NO_FATAL_FAILURE(Build());
    EXPECT_EQ(Label(0), "Watch Ad :0");
    EXPECT_FALSE(Watchable(0));
    // No button was clicked and no video shown, so building the entries is enough to activate the
    // pack.
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->sku, "sidearm_pack");
}

TEST_F(BoosterStore, WithoutAFacadeOrAReadyVideoTheMenuSaysSoAndNothingIsCounted) {
    // Both rounds must end in the same popup: first with no facade at all, then with a facade
    // whose network has no rewarded video.
    for (bool withFacade : {false, true}) {
        SCOPED_TRACE(withFacade ? "no video in stock" : "no ads facade");
        ASSERT_NO_FATAL_FAILURE(Open(withFacade));
        if (withFacade) adnet::AdNetwork::Instance().config().rewardedAvailable = false;
        ASSERT_NO_FATAL_FAILURE(Build());
        const int clicks = Clicks();
        ASSERT_TRUE(ElementAt(0).watchad_btn->Click());
        EXPECT_TRUE(Shown(kPopup));
        EXPECT_EQ(TextAt(kPopup + "/Title"), "Sorry");
        EXPECT_EQ(TextAt(kPopup + "/Details"), "AD not available right now.");
        EXPECT_EQ(TextAt(kPopup + "/DenyButton/Label"), "Ok");
        EXPECT_FALSE(Shown(kPopup + "/AcceptButton"));
        EXPECT_EQ(Clicks(), clicks + 1);
        // Leaves time for a late reward to turn up before the counter and the label are checked.
        engine.RunFor(5.0);
        EXPECT_EQ(PlayerPrefs::GetInt("BVsidearm_pack", 0), 0);
        EXPECT_EQ(Label(0), "Watch Ad :1");
        EXPECT_EQ(adnet::AdNetwork::Instance().CallCount("ShowRewardedVideo"), 0u);
        ExpectNoErrors();
        ASSERT_TRUE(Tap(kPopup + "/DenyButton"));
        // The next round starts from a fresh menu.
        for (auto* facade : engine::FindObjectsOfType<AdsManager>(true))
            engine::Destroy(&facade->gameObject());
        // One frame for the destruction to take effect. The facade outlives a menu load, so it has
        // to be removed by hand before another round.
        engine.Step();
    }
}

TEST_F(BoosterStore, AFacadeGoneBeforeTheConfirmationIsAcceptedCostsNothing) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(Build());
    ASSERT_TRUE(ElementAt(1).watchad_btn->Click());
    ASSERT_EQ(TextAt(kPopup + "/Title"), "Confirmation");
    // The facade was there when the watch button was clicked, so the confirmation is already open.
    // Accepting it has to cope with a facade that has gone in the meantime.
    engine::Destroy(&ads->gameObject());
    engine.Step();
    ASSERT_TRUE(Tap(kPopup + "/AcceptButton"));
    engine.RunFor(5.0);
    // This time the refusal is looked for in the log, exactly once, and the pack still asks for
    // all three videos.
    EXPECT_EQ(engine.log().Count("Booster pack: AD not available right now."), 1u);
    EXPECT_EQ(PlayerPrefs::GetInt("BVassault_pack", 0), 0);
    EXPECT_EQ(Label(1), "Watch Ad :3");
    EXPECT_EQ(adnet::AdNetwork::Instance().CallCount("ShowRewardedVideo"), 0u);
    ExpectNoErrors();
}
