/*
 * Plays the mission's intro from its video to the moment the gameplay wakes. The path is fixed:
 * the video ends or is skipped, the double health offer appears, accepting it with a completed ad
 * or declining it leads to the map, and closing the map activates the gameplay root and removes
 * the intro a second later. The stored "ww" decides whether skipping is offered, and
 * "doubleHealth" records the grant. The tests press the prefab's own buttons and steer a simulated
 * ad network through its config.
 */
#include "game/hud/GameStartScene.h"

#include <gtest/gtest.h>
#include <string>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Cursor.h"
#include "engine/sceneio/SceneFiles.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/video/VideoPlayer.h"
#include "sdks/ads/AdNetwork.h"
#include "game/services/AdsManager.h"
#include "tests/game/GameContent.h"

using namespace engine;

namespace {
// The intro prefab as the mission places it, in front of an asleep gameplay root.
constexpr const char* kScene = R"({"name": "Mission", "objects": [
  {"name": "GamePlay", "active": false, "children": [{"name": "Soldier"}]},
  {"prefab": "prefabs/MissionIntro",
   "overrides": {".": {"components": [
     {"type": "GameStartScene", "fields": {"GamePlay": "GamePlay"}}]}}}]})";

// A plain struct rather than a test fixture, so the parameterized test, the plain ones and a loop
// can each build a new one. The engine is declared first and so is destroyed last, after the
// references to its objects.
struct IntroFixture {
    Engine engine;
    Ref<AdsManager> ads;
    Ref<GameStartScene> intro;

    // Loads the mission with "ww" as given (negative: missing) and, when asked, a facade.
    void Load(int ww, bool withFacade = true) {
        EXPECT_TRUE(gamecontent::UseGameContent());
        // A negative number writes nothing, which keeps a missing key apart from a stored 0.
        if (ww >= 0) PlayerPrefs::SetInt("ww", ww);
        // Locked beforehand, so that the release of the pointer by the intro can be seen.
        Cursor::lockState = CursorLockMode::Locked;
        SceneManager::RegisterBuilder("Mission", [withFacade] {
            if (withFacade) GameObject::Create("AdsManager")->AddComponent<AdsManager>();
            SceneFiles::BuildInto(kScene);
        });
        SceneManager::LoadScene("Mission");
        engine.Step();
        engine.Step();
        // Null when the scene was built without the facade, hence the check before use.
        ads = AdsManager::Instance;
        if (ads) ads->CancelInvoke(); // stay in the mission
        intro = FindObjectOfType<GameStartScene>();
        // Ends only Load, so callers wrap it in ASSERT_NO_FATAL_FAILURE; the helpers below
        // dereference the intro.
        ASSERT_NE(intro, nullptr);
    }
    // Paths are relative to the intro, so this works only while the intro exists. A wrong path
    // throws with its name instead of leading to a null dereference.
    GameObject& At(const std::string& path) {
        Transform* t = intro->transform().Find(path);
        if (!t) throw std::runtime_error("no " + path);
        return t->gameObject();
    }
    bool Shown(const std::string& path) { return At(path).activeInHierarchy(); }
    bool Click(const std::string& path) { return At(path).GetComponent<Button>()->Click(); }
    VideoPlayer& video() { return *intro->GetComponent<VideoPlayer>(); }
    // Waits first for the video to show and then for it to end. The second wait alone would finish
    // at once, as nothing is showing yet. The results of the waits are ignored, so callers check
    // what the video led to.
    void WatchAd() {
        auto& net = adnet::AdNetwork::Instance();
        engine.RunUntil([&net] { return net.isRewardedVideoShowing(); }, 1.0);
        engine.RunUntil([&net] { return !net.isRewardedVideoShowing(); }, 10.0);
        engine.Step();
    }
};

struct ViewingCase {
    const char* name;
    int storedWatched;  // "ww" before the mission, -1 missing
    bool skipShown;     // the skip button is offered
    bool watchToTheEnd; // else skipped
    int watchedAfter;   // "ww" after the video
};

class IntroViewing : public ::testing::TestWithParam<ViewingCase> {};

// GoogleTest finds this by its parameter's namespace and prints the case's name in failure
// messages instead of its raw bytes.
void PrintTo(const ViewingCase& c, std::ostream* os) {
    *os << c.name;
}

} // namespace

TEST_P(IntroViewing, SkipIsOfferedOnlyAfterOneFullViewingAndTheOfferFollowsTheVideo) {
    const ViewingCase& c = GetParam();
    IntroFixture f;
    ASSERT_NO_FATAL_FAILURE(f.Load(c.storedWatched));
    EXPECT_EQ(Cursor::lockState, CursorLockMode::None) << "the pointer is released";
    EXPECT_TRUE(f.video().enabled);
    EXPECT_TRUE(f.video().isPlaying());
    EXPECT_EQ(f.Shown("Skip"), c.skipShown);
    EXPECT_FALSE(f.Shown("DoublePower"));
    // Find passes over inactive objects: Soldier is in the scene from the start, but under the
    // sleeping GamePlay root.
    EXPECT_FALSE(GameObject::Find("Soldier")) << "the gameplay sleeps through the intro";

    if (c.watchToTheEnd) {
        // 7.9 s is just short of the 8 s clip; the 0.2 s that follows takes it past the end.
        f.engine.RunFor(7.9);
        EXPECT_FALSE(f.Shown("DoublePower")) << "the 8 s clip is still on";
        f.engine.RunFor(0.2);
    } else {
        f.engine.RunFor(2.0);
        if (c.skipShown) {
            EXPECT_TRUE(f.Click("Skip"));
        } else {
            EXPECT_FALSE(f.Click("Skip")) << "a hidden button cannot be pressed";
            f.intro->SkipVideo(); // skipping as such never marks the video watched
        }
    }
    EXPECT_TRUE(f.Shown("DoublePower"));
    EXPECT_FALSE(f.Shown("Skip"));
    EXPECT_FALSE(f.video().enabled);
    EXPECT_FALSE(f.video().isPlaying());
    EXPECT_FALSE(f.Shown("Map")) << "the map comes only after the offer";
    // The default of -1 would show a key that was never written, which a default of 0 would hide.
    EXPECT_EQ(PlayerPrefs::GetInt("ww", -1), c.watchedAfter);
    EXPECT_TRUE(f.engine.log().Errors().empty());
}

// In NeverSeenSkipped the stored 0 hides the skip button, so the test calls SkipVideo itself and
// "ww" must stay 0. FirstRunWatched starts without the key and ends with 1. The names become part
// of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(GameStartScene, IntroViewing,
                         ::testing::Values(ViewingCase{"FirstRunWatched", -1, false, true, 1},
                                           ViewingCase{"SeenBeforeWatchedAgain", 1, true, true, 1},
                                           ViewingCase{"SeenBeforeSkipped", 1, true, false, 1},
                                           ViewingCase{"NeverSeenSkipped", 0, false, false, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(GameStartScene, TakingTheOfferStoresDoubleHealthOnlyWhenTheVideoPaysOut) {
    IntroFixture f;
    // With "ww" at 1 the skip button is offered, which brings up the offer without playing the
    // whole clip.
    ASSERT_NO_FATAL_FAILURE(f.Load(1));
    ASSERT_TRUE(f.Click("Skip"));

    // Closed early: no grant, the offer stays.
    adnet::AdNetwork::Instance().config().nextVideoOutcome = adnet::VideoOutcome::Abandon;
    // The outcome is set before the offer is accepted, because accepting is what starts the video.
    ASSERT_TRUE(f.Click("DoublePower/Accept"));
    f.WatchAd();
    EXPECT_EQ(PlayerPrefs::GetInt("doubleHealth", 0), 0);
    EXPECT_TRUE(f.Shown("DoublePower"));
    EXPECT_FALSE(f.Shown("Map"));

    // Watched to the end: the grant, then the map.
    adnet::AdNetwork::Instance().config().nextVideoOutcome = adnet::VideoOutcome::Complete;
    ASSERT_TRUE(f.Click("DoublePower/Accept"));
    f.WatchAd();
    EXPECT_EQ(PlayerPrefs::GetInt("doubleHealth", 0), 1);
    EXPECT_FALSE(f.Shown("DoublePower"));
    EXPECT_TRUE(f.Shown("Map"));
    EXPECT_FALSE(f.engine.log().Contains("Reward not given"));
    EXPECT_TRUE(f.engine.log().Errors().empty());
}

TEST(GameStartScene, WithoutAFacadeOrAReadyVideoTheOfferSaysSoAndStays) {
    for (bool withFacade : {false, true}) {
        SCOPED_TRACE(withFacade ? "no video in stock" : "no ads facade");
        IntroFixture f;
        ASSERT_NO_FATAL_FAILURE(f.Load(1, withFacade));
        // The facade is there but has no video to show, so both rounds must end in the same
        // message and the same unchanged offer.
        if (withFacade) adnet::AdNetwork::Instance().config().rewardedAvailable = false;
        f.intro->SkipVideo();
        ASSERT_TRUE(f.Click("DoublePower/Accept"));
        // Long enough for a late video or a repeated message to show up in the counts below.
        f.engine.RunFor(5.0);
        EXPECT_EQ(f.engine.log().Count("AD not available right now."), 1u);
        EXPECT_TRUE(f.Shown("DoublePower"));
        EXPECT_FALSE(f.Shown("Map"));
        EXPECT_EQ(PlayerPrefs::GetInt("doubleHealth", 0), 0);
        EXPECT_EQ(adnet::AdNetwork::Instance().CallCount("ShowRewardedVideo"), 0u);
        EXPECT_TRUE(f.engine.log().Errors().empty());
        // Declining still leads on.
        ASSERT_TRUE(f.Click("DoublePower/Decline"));
        EXPECT_TRUE(f.Shown("Map"));
    }
}

TEST(GameStartScene, DecliningGoesToTheMapAndClosingItWakesTheGameplayAndRemovesTheIntro) {
    IntroFixture f;
    ASSERT_NO_FATAL_FAILURE(f.Load(0));
    // Past the 8 s clip, since a stored 0 gives no skip button to press.
    f.engine.RunFor(8.2);
    ASSERT_TRUE(f.Click("DoublePower/Decline"));
    EXPECT_FALSE(f.Shown("DoublePower"));
    EXPECT_TRUE(f.Shown("Map"));
    EXPECT_EQ(PlayerPrefs::GetInt("doubleHealth", 0), 0) << "no grant without the video";

    ASSERT_TRUE(f.Click("Map/Close"));
    EXPECT_FALSE(f.Shown("Map"));
    EXPECT_NE(GameObject::Find("Soldier"), nullptr) << "the gameplay is alive";
    // 0.9 s after the map closes the intro is still there; the next 0.2 s passes the one-second
    // mark and the reference turns null.
    f.engine.RunFor(0.9);
    EXPECT_NE(f.intro, nullptr) << "the intro stays for a second";
    f.engine.RunFor(0.2);
    EXPECT_EQ(f.intro, nullptr);
    EXPECT_EQ(GameObject::Find("MissionIntro"), nullptr);
    EXPECT_NE(GameObject::Find("Soldier"), nullptr);
    EXPECT_TRUE(f.engine.log().Errors().empty());
}
