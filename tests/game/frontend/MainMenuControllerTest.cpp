// MainMenuController on the main menu scene file: start-up, the toggles, the popups and their
// actions, New game and the option panel switches, driven through the scene's own buttons.
#include "game/frontend/MainMenuController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/storage/PlayerPrefs.h"
#include "kits/menu/SoundPlayer.h"
#include "sdks/analytics/Analytics.h"
#include "game/frontend/LevelSelectManager.h"
#include "game/services/AdsManager.h"
#include "tests/game/frontend/MainMenuFixture.h"

using engine::PlayerPrefs;
using menutest::kMainPanel;
using menutest::kMenu;
using menutest::kPopup;

namespace {

// Exercises the menu controller on its real scene, through button taps and direct calls, and reads
// the results from preferences, popup texts, animator state, click counts, analytics events and
// opened addresses. Start-up reads preferences and the random generator, so tests set both before
// LoadMenu. Every test but the rating one stores the rate key first, which keeps the randomly
// drawn rating popup from appearing. Where events are checked, AddAnalytics also runs before the
// load. Popups and panels are given 0.3 s of engine time before their visibility is checked.
class MainMenu : public menutest::MainMenuScene {
protected:
    MainMenuController& Menu() { return At<MainMenuController>(kMenu); }
    engine::Animator& MenuAnimator() { return At<engine::Animator>(kMenu); }
    bool PopupShown() { return Shown(kPopup); }
    std::string State() { return MenuAnimator().GetCurrentAnimatorStateInfo(0).name; }

    // The analytics facade of the boot scene, kept across loads; its own menu load 6 s later
    // is far beyond these tests.
    void AddAnalytics() {
        // The step gives the new component a frame of its own before the caller loads the menu.
        engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
        engine.Step();
    }
    // Returns a copy, so a list taken earlier does not grow with later events.
    static std::vector<std::string> Events() {
        return analytics::Analytics::Instance().EventNames();
    }
    // Searches the whole list, start-up included; a test that needs to know when an event was sent
    // compares list sizes instead.
    static bool Sent(const std::string& name) {
        for (const std::string& e : Events())
            if (e == name) return true;
        return false;
    }
    // A seed under which the menu's start-up draw (after the background's own draw) is 1 or not.
    static uint32_t SeedWithRateDraw(bool one) {
        // Tries seeds from 1 upwards and replays the two start-up draws for each until the second
        // one fits. The probing itself advances the generator, so the caller must seed again with
        // the result right before LoadMenu.
        for (uint32_t seed = 1;; ++seed) {
            engine::Random::InitState(seed);
            // The value is dropped, but the draw has to stay: without it the next line would test
            // the background's number instead of the menu's.
            engine::Random::Range(0, 3); // the background picture
            // The upper bound is exclusive, so the draw is 0, 1 or 2. With one set, only a 1 ends
            // the search; without it, a 0 or a 2 does.
            if ((engine::Random::Range(0, 3) == 1) == one) return seed;
        }
    }
};

TEST_F(MainMenu, StartRestoresTimeCreatesTheSoundPlayerAppliesDifficultyAndStoresTheSlot) {
    engine::Time::SetTimeScale(0.0001f); // left slowed by a paused mission
    engine::Cursor::lockState = engine::CursorLockMode::Locked;
    engine::Cursor::visible = false;
    PlayerPrefs::SetInt("playerselectedLevel", 2);
    PlayerPrefs::SetInt("rate", 1);
    // Checked before the load, so that the instance found afterwards must have been created by it.
    ASSERT_EQ(menukit::SoundPlayer::Instance.get(), nullptr);
    ASSERT_NO_FATAL_FAILURE(LoadMenu());

    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    ASSERT_NE(menukit::SoundPlayer::Instance.get(), nullptr) << "cloned from its template";
    EXPECT_EQ(engine::CursorLockMode(engine::Cursor::lockState), engine::CursorLockMode::None);
    EXPECT_TRUE(bool(engine::Cursor::visible));
    // The start has to keep the stored difficulty as well as apply it: index 2 stays 2 and yields
    // the health of 140 checked next.
    EXPECT_EQ(PlayerPrefs::GetInt("playerselectedLevel"), 2);
    EXPECT_EQ(PlayerPrefs::GetFloat("enemySoldierHealth"), 140.f) << "the Hardened soldier";
    // The default of -1 differs from the expected 9, so a key that was never written fails here.
    EXPECT_EQ(PlayerPrefs::GetInt("quickSaveSlot", -1), 9);
    EXPECT_FALSE(PopupShown());

    // When the menu shows, the first-run defaults have music and sound on.
    engine.RunFor(0.2);
    EXPECT_EQ(TextAt(kMainPanel + "/MusicToggle/MusicButton/Label"), "ON");
    EXPECT_EQ(TextAt(kMainPanel + "/SoundToggle/SoundButton/Label"), "ON");
    EXPECT_TRUE(menukit::SoundPlayer::Instance->IsPlaying("BG"));
    ExpectNoErrors();
}

TEST_F(MainMenu, RateUsOpensAtStartOnADrawOfOneUntilTheUserAccepted) {
    AddAnalytics();
    // Seeded directly before the load, because any draw in between would shift the ones that
    // start-up takes.
    engine::Random::InitState(SeedWithRateDraw(false));
    ASSERT_NO_FATAL_FAILURE(LoadMenu());
    engine.RunFor(0.3);
    EXPECT_FALSE(PopupShown()) << "no popup on a draw of 0 or 2";

    engine::Random::InitState(SeedWithRateDraw(true));
    ASSERT_NO_FATAL_FAILURE(LoadMenu());
    engine.RunFor(0.3);
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(TextAt(kPopup + "/Title"), "Rate us");
    EXPECT_EQ(TextAt(kPopup + "/Details"),
              "We value your feedback, please rate your experience! Thank you!");
    EXPECT_TRUE(Sent("rateus_clicked")) << "the draw sends the event like the button";

    const int clicks = Clicks();
    ASSERT_TRUE(Tap(kPopup + "/AcceptButton"));
    // The address ends in the running application's own identifier, so the expectation is built
    // from it rather than written out.
    EXPECT_EQ(engine.openedUrls().back(),
              "https://play.google.com/store/apps/details?id=" + engine::Application::identifier());
    // This stored 1 is what keeps the popup closed on the third load below.
    EXPECT_EQ(PlayerPrefs::GetInt("rate"), 1);
    EXPECT_EQ(Clicks(), clicks + 2) << "the dismissal's click, then the accept's own";
    engine.RunFor(0.3);
    EXPECT_FALSE(PopupShown());

    // Accepted once: the same lucky draw no longer opens it, the button still does.
    engine::Random::InitState(SeedWithRateDraw(true));
    ASSERT_NO_FATAL_FAILURE(LoadMenu());
    engine.RunFor(0.3);
    EXPECT_FALSE(PopupShown());
    // The button depends on neither the draw nor the rate key.
    ASSERT_TRUE(Tap(kMainPanel + "/RateUsButton"));
    engine.RunFor(0.3);
    EXPECT_TRUE(PopupShown());
    ExpectNoErrors();
}

TEST_F(MainMenu, MusicAndSoundTogglesStoreTheirStateLabelThemselvesAndDriveTheMusic) {
    // With this key set, start-up does not fill in the music and sound keys, and a missing key
    // counts as off. The labels therefore begin at OFF, unlike on a first run.
    PlayerPrefs::SetInt("default", 1); // first-run defaults done long ago; both keys missing
    PlayerPrefs::SetInt("rate", 1);
    ASSERT_NO_FATAL_FAILURE(LoadMenu());
    engine.RunFor(0.2);
    menukit::SoundPlayer& sounds = *menukit::SoundPlayer::Instance;
    const std::string music = kMainPanel + "/MusicToggle/MusicButton";
    const std::string sound = kMainPanel + "/SoundToggle/SoundButton";
    EXPECT_EQ(TextAt(music + "/Label"), "OFF");
    EXPECT_EQ(TextAt(sound + "/Label"), "OFF");
    EXPECT_FALSE(sounds.IsPlaying("BG"));
    // The count also catches music that was started and stopped again, which IsPlaying alone would
    // miss.
    EXPECT_EQ(Audio().PlayCount("BG"), 0) << "with music off the menu never starts it";

    // The first tap turns a missing key into 1, the second turns 1 into 0; label and music must
    // follow both times.
    ASSERT_TRUE(Tap(music));
    EXPECT_EQ(PlayerPrefs::GetInt("gameMusic"), 1);
    EXPECT_EQ(TextAt(music + "/Label"), "ON");
    EXPECT_TRUE(sounds.IsPlaying("BG"));
    ASSERT_TRUE(Tap(music));
    // Read with -1 as default, so that only a stored 0 passes and not a deleted key.
    EXPECT_EQ(PlayerPrefs::GetInt("gameMusic", -1), 0);
    EXPECT_EQ(TextAt(music + "/Label"), "OFF");
    EXPECT_FALSE(sounds.IsPlaying("BG"));

    // Music is off from here on, so any rise of this count would come from the sound toggle.
    const int bgPlays = Audio().PlayCount("BG");
    const int clicks = Clicks();
    ASSERT_TRUE(Tap(sound));
    EXPECT_EQ(PlayerPrefs::GetInt("gameSound"), 1);
    EXPECT_EQ(TextAt(sound + "/Label"), "ON");
    ASSERT_TRUE(Tap(sound));
    EXPECT_EQ(PlayerPrefs::GetInt("gameSound", -1), 0);
    EXPECT_EQ(TextAt(sound + "/Label"), "OFF");
    EXPECT_EQ(Audio().PlayCount("BG"), bgPlays) << "the sound toggle starts nothing";
    EXPECT_EQ(Clicks(), clicks) << "the toggles make no click of their own";
    ExpectNoErrors();
}

// The menu's popups, opened from their buttons.
struct MenuPopup {
    const char* button;
    const char* title;
    const char* details;
    const char* event; // sent on opening; empty: none
    const char* url;   // opened on accept; empty: the application quits
};

// Combines the menu fixture with one popup description per run, so each popup starts from a
// freshly loaded menu.
class MainMenuPopups : public MainMenu, public ::testing::WithParamInterface<MenuPopup> {};

TEST_P(MainMenuPopups, ShowTheirTextsSendTheirEventAndRunTheirActionOnAccept) {
    const MenuPopup& p = GetParam();
    AddAnalytics();
    PlayerPrefs::SetInt("rate", 1);
    ASSERT_NO_FATAL_FAILURE(LoadMenu());
    // Taken after the load, so events sent during start-up stay out of the comparison below.
    const size_t eventsBefore = Events().size();

    ASSERT_TRUE(Tap(kMainPanel + "/" + p.button));
    engine.RunFor(0.3);
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(TextAt(kPopup + "/Title"), p.title);
    EXPECT_EQ(TextAt(kPopup + "/Details"), p.details);
    EXPECT_TRUE(Shown(kPopup + "/AcceptButton"));
    EXPECT_EQ(TextAt(kPopup + "/DenyButton/Label"), "NO");
    const std::vector<std::string> events = Events();
    const std::vector<std::string> sent(events.begin() + long(eventsBefore), events.end());
    // Compares the whole list, so a second event, or any event from the More Games popup, fails
    // the test.
    EXPECT_EQ(sent, *p.event ? std::vector<std::string>{p.event} : std::vector<std::string>{});

    // Deny closes without acting; accept acts.
    ASSERT_TRUE(Tap(kPopup + "/DenyButton"));
    engine.RunFor(0.3);
    EXPECT_FALSE(PopupShown());
    EXPECT_TRUE(engine.openedUrls().empty());
    EXPECT_FALSE(engine::Application::isQuitting());

    // Opened a second time, since denying closed the first popup; its action must still be there
    // for the accept.
    ASSERT_TRUE(Tap(kMainPanel + "/" + p.button));
    engine.RunFor(0.3);
    ASSERT_TRUE(Tap(kPopup + "/AcceptButton"));
    if (*p.url) {
        // The list must hold exactly this one address, which also shows that the earlier deny
        // added none.
        EXPECT_EQ(engine.openedUrls(), std::vector<std::string>{p.url});
        EXPECT_FALSE(engine::Application::isQuitting());
    } else {
        EXPECT_TRUE(engine.openedUrls().empty());
        // An entry without an address, the Quit popup, must request the end of the application and
        // open nothing.
        EXPECT_TRUE(engine::Application::isQuitting());
    }
    EXPECT_EQ(PlayerPrefs::GetInt("rate"), 1);
}

// The name generator uses the button name as the test's suffix, so button names must be unique and
// contain only characters googletest accepts in test names.
INSTANTIATE_TEST_SUITE_P(
    Popups, MainMenuPopups,
    ::testing::Values(
        MenuPopup{"PrivacyButton", "Privacy Policy", "Would you like to read our privacy policy?",
                  "privacy_clicked", "https://fieldops.studio/privacy-policy"},
        MenuPopup{"MoreGamesButton", "More Games",
                  "Would you like to try more games from our store?", "",
                  "https://play.google.com/store/apps/developer?id=Fieldops+Studio"},
        MenuPopup{"QuitButton", "Exit", "Are you sure you want to quit?", "game_exit_clicked", ""}),
    [](const auto& param) { return std::string(param.param.button); });

TEST_F(MainMenu, EachPopupRunsOnlyItsOwnActionAndTheOneButtonPopupHidesAccept) {
    PlayerPrefs::SetInt("rate", 1);
    ASSERT_NO_FATAL_FAILURE(LoadMenu());
    MainMenuController& menu = Menu();
    // Each popup action raises its own counter, so a stale or repeated action shows up as a wrong
    // number.
    int first = 0, second = 0, third = 0;

    // A popup replacing one still shown drops the earlier action.
    menu.ShowPopUp("One", "first", [&] { ++first; });
    // Called without running the engine in between, so the first popup has not been dismissed when
    // this one takes over.
    menu.ShowPopUp("Two", "second", [&] { ++second; });
    engine.RunFor(0.3);
    EXPECT_EQ(TextAt(kPopup + "/Title"), "Two");
    ASSERT_TRUE(Tap(kPopup + "/AcceptButton"));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    engine.RunFor(0.3);
    EXPECT_FALSE(PopupShown());

    // Dismissed, then another: only the new action runs, once.
    menu.ShowPopUp("Three", "third", [&] { ++third; });
    engine.RunFor(0.3);
    ASSERT_TRUE(Tap(kPopup + "/AcceptButton"));
    // Still 1 from the earlier accept: the action of popup Two must not run again with that of
    // Three.
    EXPECT_EQ(second, 1);
    EXPECT_EQ(third, 1);
    engine.RunFor(0.3);

    // The one-button popup: accept hidden, the deny button carries the given text and closes.
    menu.ShowOneButtonPopUp("Sorry", "AD not available right now.", "Ok");
    engine.RunFor(0.3);
    ASSERT_TRUE(PopupShown());
    EXPECT_FALSE(Shown(kPopup + "/AcceptButton"));
    EXPECT_EQ(TextAt(kPopup + "/DenyButton/Label"), "Ok");
    EXPECT_EQ(TextAt(kPopup + "/Details"), "AD not available right now.");
    const int clicks = Clicks();
    ASSERT_TRUE(Tap(kPopup + "/DenyButton"));
    // Denying makes one click, while accepting the rating popup makes two, one for the dismissal
    // and one for the accept.
    EXPECT_EQ(Clicks(), clicks + 1);
    engine.RunFor(0.3);
    EXPECT_FALSE(PopupShown());

    // The next two-button popup brings the accept button back and relabels deny "NO"; the
    // accept button keeps its label from the scene.
    menu.ShowPopUp("Four", "fourth", nullptr);
    engine.RunFor(0.3);
    EXPECT_TRUE(Shown(kPopup + "/AcceptButton"));
    EXPECT_EQ(TextAt(kPopup + "/AcceptButton/Label"), "YES");
    EXPECT_EQ(TextAt(kPopup + "/DenyButton/Label"), "NO");
    ASSERT_TRUE(Tap(kPopup + "/AcceptButton")) << "an empty action only closes";
    engine.RunFor(0.3);
    EXPECT_FALSE(PopupShown());
    // The sum is 0 + 1 + 1: the replaced action never ran, and the empty one at the end added
    // nothing.
    EXPECT_EQ(first + second + third, 2);
    ExpectNoErrors();
}

// Calls newGame twice on the same menu, first with level selection and then without it. Both calls
// must clear the traces of a loaded game, but only the second may store a scene and start loading.
TEST_F(MainMenu, NewGameMarksAFreshStartAndLoadsOnlyWithoutLevelSelection) {
    engine::SceneManager::RegisterBuilder("LoadingScreen", [] {});
    PlayerPrefs::SetInt("rate", 1);
    PlayerPrefs::SetInt("playloadedGame", 1);
    PlayerPrefs::SetInt("loadSlot", 3);
    PlayerPrefs::SetInt("slotLoaded_", 2);
    ASSERT_NO_FATAL_FAILURE(LoadMenu());

    // With level selection (the scene's setting) the level select leads on.
    Menu().newGame();
    // A stored 0 is required here, whereas slotLoaded_ has to be removed altogether.
    EXPECT_EQ(PlayerPrefs::GetInt("playloadedGame", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("loadSlot", -1), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("slotLoaded_"));
    EXPECT_FALSE(PlayerPrefs::HasKey("sceneToLoad"));
    // Well past the 1.1 s in which the second half expects its load, so a load wrongly started
    // here would already be visible.
    engine.RunFor(2.0);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "MainMenu");

    // Without it, New game goes through the loading scene to its own scene.
    At<LevelSelectManager>(kMenu).hasLevelSelection = false;
    // The first call removed this key; it is put back so that the second removal can be observed.
    PlayerPrefs::SetInt("slotLoaded_", 2);
    const int clicks = Clicks();
    Menu().newGame();
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_EQ(PlayerPrefs::GetString("sceneToLoad"), "Mission");
    EXPECT_FALSE(PlayerPrefs::HasKey("slotLoaded_"));
    engine.RunFor(1.1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "LoadingScreen");
    ExpectNoErrors();
}

// One switch of the option panels: the operation, the panel it shows, the group that panel is
// one of, the state the menu animator plays.
struct PanelSwitch {
    const char* name;
    // A pointer to the controller's method, so one loop can call every switch in the table.
    void (MainMenuController::*open)();
    // Null for the back operations, which are checked for state, click and events but not for an
    // active panel.
    const char* shown;
    // Chooses which of the two panel lists is checked; it has no effect when shown is null.
    bool topLevel;
    const char* state;
};

// Paths below the menu object. They are compared as text with the shown field of the table, so
// both must be spelled alike.
const char* const kTopPanels[] = {"OptionsMenu/MainOptionsPanel",
                                  "OptionsMenu/StartGameOptionsPanel", "OptionsMenu/ReconfigPanel"};
const char* const kSubPanels[] = {"OptionPanels/GamePanel", "OptionPanels/ControlsPanel",
                                  "OptionPanels/GfxPanel", "OptionPanels/LoadGamePanel"};

// Runs the table from top to bottom on one menu, each switch starting from the panels the previous
// one left. In the group concerned, the named panel must be active and all others inactive.
TEST_F(MainMenu, OptionPanelSwitchesLeaveExactlyOnePanelOfTheirGroupActive) {
    AddAnalytics();
    PlayerPrefs::SetInt("rate", 1);
    ASSERT_NO_FATAL_FAILURE(LoadMenu());
    // The difficulty row clicks once when its panel is first shown; get that out of the way.
    Menu().openStartGameOptions();
    using M = MainMenuController;
    // The order matters: openReconfig has to replace the start-game panel left by the row before
    // it, and back_options comes last so that the checks after the loop find the main panel.
    const PanelSwitch switches[] = {
        {"openStartGameOptions", &M::openStartGameOptions, "OptionsMenu/StartGameOptionsPanel",
         true, "buttonTweenAnims_on"},
        {"openReconfig", &M::openReconfig, "OptionsMenu/ReconfigPanel", true, "OptTweenAnim_off"},
        {"openOptions", &M::openOptions, "OptionsMenu/MainOptionsPanel", true,
         "buttonTweenAnims_on"},
        {"openOptions_Controls", &M::openOptions_Controls, "OptionPanels/ControlsPanel", false,
         "OptTweenAnim_on"},
        {"openOptions_Gfx", &M::openOptions_Gfx, "OptionPanels/GfxPanel", false, "OptTweenAnim_on"},
        {"openContinue_Load", &M::openContinue_Load, "OptionPanels/LoadGamePanel", false,
         "OptTweenAnim_on"},
        {"openOptions_Game", &M::openOptions_Game, "OptionPanels/GamePanel", false,
         "OptTweenAnim_on"},
        {"back_options_panels", &M::back_options_panels, nullptr, false, "OptTweenAnim_off"},
        {"back_options", &M::back_options, nullptr, false, "buttonTweenAnims_off"},
    };
    for (const PanelSwitch& s : switches) {
        SCOPED_TRACE(s.name);
        // Events and clicks are counted afresh for each row, so every switch is held to exactly
        // one click of its own.
        const size_t events = Events().size();
        const int clicks = Clicks();
        (Menu().*s.open)();
        EXPECT_EQ(State(), s.state);
        EXPECT_EQ(Clicks(), clicks + 1);
        const bool options = std::string(s.name) == "openOptions";
        // Only openOptions reports to analytics; for the other rows the list must not grow at all.
        EXPECT_EQ(Events().size(), events + (options ? 1 : 0));
        if (options) {
            EXPECT_EQ(Events().back(), "options_clicked");
        }
        // Also keeps the null pointer out of the string comparisons below.
        if (!s.shown) continue;
        // Only the switch's own group is checked; what happens to the other group is left open.
        if (s.topLevel)
            for (const char* panel : kTopPanels)
                EXPECT_EQ(At(kMenu + "/" + panel).activeSelf(), std::string(panel) == s.shown)
                    << panel;
        else
            for (const char* panel : kSubPanels)
                EXPECT_EQ(At(kMenu + "/" + panel).activeSelf(), std::string(panel) == s.shown)
                    << panel;
    }
    // The back buttons lead from the option sub-panels to the options and on to the menu.
    engine.RunFor(0.3);
    // The animator state was already checked inside the loop; the panels themselves need this time
    // before the main panel counts as shown and the options as hidden.
    EXPECT_TRUE(Shown(kMainPanel));
    EXPECT_FALSE(Shown(kMenu + "/OptionsMenu"));
    ExpectNoErrors();
}

} // namespace
