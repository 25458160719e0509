/*
 * Drives the in-game menus through their opening and closing calls and checks the state they
 * share: shown canvases, time scale, cursor, animator state, click sounds and the pause and
 * unpause events. The table kPanels pairs the opening and closing of four panels, so the same
 * checks run over single panels and over pairs of them. Most tests build a UIControllerFixture and
 * run one frame before opening anything, because the controller looks up its fader on the first
 * frame. The others load a scene through SceneManager, so that the menus wake and go with it.
 */
#include "game/mission/UIController.h"

#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "engine/anim/AnimatorController.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/mission/PauseMenuOptions.h"
#include "game/services/AdsManager.h"
#include "kits/menu/InGameMenus.h"
#include "kits/menu/LoadSlotButton.h"
#include "sdks/analytics/Analytics.h"
#include "tests/game/mission/UIControllerFixture.h"
#include "engine/storage/PlayerPrefs.h"

using namespace engine;

namespace {
// std::function lets member functions and the ShowPopUp lambda, which has to supply a task number,
// be called alike as c.open(*f.menus). The state names are looked up on animator layer 0, and
// panel is the name of the child that Panel finds under the menus.
struct PanelCase {
    const char* name;
    std::function<void(UIController&)> open, close;
    const char* openState;
    const char* closeState;
    const char* panel;
};
// The save and load menus are not listed because the shared checks do not fit them: the save panel
// closes through InGameMenus, and the load menu leaves time and canvases alone.
const std::vector<PanelCase> kPanels = {
    {"pause menu", &UIController::openPauseMenu, &UIController::closePauseMenu, "OpenPauseMenu",
     "ClosePauseMenu", "PauseMenu"},
    {"objective", &UIController::openObjective, &UIController::closeObjective, "OpenObjective",
     "CloseObjective", "ObjectivePanel"},
    {"task popup", [](UIController& m) { m.ShowPopUp(2); }, &UIController::DismissPopUp,
     "InGamePopUpOpen", "InGamePopUpClose", "PopUp"},
    {"game over", &UIController::openGameOver, &UIController::closeGameOver, "GameOverOpen",
     "GameOverClose", "GameOverPanel"},
};

// The analytics events the in-game menus send, in order (the facade logs its own as well).
std::vector<std::string> EventNames() {
    std::vector<std::string> out;
    // Keeps these three names in the order they were logged, so tests can compare the whole list.
    // An empty result means that none of the three was sent; other events may still be in the log.
    for (auto& e : analytics::Analytics::Instance().events())
        if (e.name == "game_paused" || e.name == "game_saved" || e.name == "home_btn_clicked")
            out.push_back(e.name);
    return out;
}
} // namespace

TEST(UIController, EachPanelHidesTheShownCanvasesButTheFaderSlowsTimeAndAnimatesOnRealTime) {
    for (const PanelCase& c : kPanels) {
        SCOPED_TRACE(c.name);
        UIControllerFixture f;
        f.engine.Step();
        GameObject& panel = f.Panel(c.panel);
        ASSERT_FALSE(panel.activeSelf());

        c.open(*f.menus);
        EXPECT_FALSE(UIControllerFixture::Shown(f.hud));
        EXPECT_FALSE(UIControllerFixture::Shown(f.controls));
        EXPECT_TRUE(f.fader->gameObject().activeInHierarchy()) << "the fade canvas stays";
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.0001f);
        EXPECT_TRUE(f.menus->isOpen);
        EXPECT_EQ(f.pauses, 1);
        EXPECT_EQ(f.Clicks(), 1);
        EXPECT_TRUE(f.Playing(c.openState));
        EXPECT_FALSE(f.menus->saveMenu->activeSelf());
        // allUI holds every canvas that was shown, the fade canvas among them.
        EXPECT_EQ(f.menus->allUI.size(), 3u);

        // The opening animation runs on real time while the game crawls.
        const float gameTime = Time::time();
        // At a scale of 0.0001, 0.3 seconds of real time add about 0.00003 seconds of game time,
        // well under the 0.001 allowed below. An animation running on game time would hardly have
        // moved.
        f.engine.RunFor(0.3);
        EXPECT_TRUE(panel.activeInHierarchy());
        EXPECT_FLOAT_EQ(panel.transform().localScale().x, 1.f);
        EXPECT_LT(Time::time() - gameTime, 0.001f);

        c.close(*f.menus);
        EXPECT_TRUE(UIControllerFixture::Shown(f.hud));
        EXPECT_TRUE(UIControllerFixture::Shown(f.controls));
        EXPECT_FALSE(UIControllerFixture::Shown(f.map)) << "was hidden before, stays hidden";
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
        EXPECT_FALSE(f.menus->isOpen);
        EXPECT_EQ(f.unpauses, 1);
        // The play count is cumulative: one click from the opening and a second from the closing.
        EXPECT_EQ(f.Clicks(), 2);
        EXPECT_TRUE(f.Playing(c.closeState));
        EXPECT_TRUE(panel.activeSelf()) << "the closing animation hides it";
        f.engine.RunFor(0.3);
        EXPECT_FALSE(panel.activeSelf());
        EXPECT_TRUE(f.engine.log().Errors().empty());
    }
}

TEST(UIController, NestedPanelsBringBackOnlyTheCanvasesTheirOwnOpeningHid) {
    UIControllerFixture f;
    f.engine.Step();
    f.menus->openObjective();                                   // hides HUD and Controls
    Canvas* notice = UIControllerFixture::MakeCanvas("Notice"); // shown while the panel is open

    f.menus->ShowPopUp(1); // hides only Notice
    // HUD and Controls were already hidden when the pop-up opened, so they are not among the
    // canvases it gives back.
    EXPECT_FALSE(UIControllerFixture::Shown(notice));
    f.menus->DismissPopUp();
    EXPECT_TRUE(UIControllerFixture::Shown(notice));
    EXPECT_FALSE(UIControllerFixture::Shown(f.hud)) << "still behind the objective panel";
    EXPECT_FALSE(UIControllerFixture::Shown(f.controls));

    f.menus->closeObjective();
    EXPECT_TRUE(UIControllerFixture::Shown(f.hud));
    EXPECT_TRUE(UIControllerFixture::Shown(f.controls));
    EXPECT_TRUE(UIControllerFixture::Shown(notice));

    // Closed in the other order, each panel still returns its own canvases.
    notice->gameObject().SetActive(false);
    f.menus->openGameOver();
    notice->gameObject().SetActive(true);
    f.menus->ShowPopUp(2);
    // Closes the earlier panel while the pop-up is still open. Game over hid HUD and Controls;
    // Notice was hidden when it opened and shown afterwards, so it belongs to the pop-up and
    // returns only with DismissPopUp.
    f.menus->closeGameOver();
    EXPECT_TRUE(UIControllerFixture::Shown(f.hud));
    EXPECT_FALSE(UIControllerFixture::Shown(notice));
    f.menus->DismissPopUp();
    EXPECT_TRUE(UIControllerFixture::Shown(notice));

    // A panel opened twice gives back everything it hid, on its one closing.
    f.menus->openPauseMenu();
    Canvas* late = UIControllerFixture::MakeCanvas("Late");
    // Of the four canvases checked below, only Late is still shown at this second opening. It has
    // to be added to what the first opening hid; replacing that record would lose HUD, Controls
    // and Notice.
    f.menus->openPauseMenu();
    f.menus->closePauseMenu();
    for (Canvas* c : {f.hud, f.controls, notice, late})
        EXPECT_TRUE(UIControllerFixture::Shown(c)) << c->gameObject().name;
    EXPECT_TRUE(f.engine.log().Errors().empty());
}

TEST(UIController, TheGameStaysSlowedUntilTheLastOpenPanelCloses) {
    // Four panels give 12 ordered pairs, and both closing orders make 24 runs. A new fixture for
    // each run starts the event counts at zero.
    for (const PanelCase& first : kPanels)
        for (const PanelCase& second : kPanels) {
            // Compares addresses, which works because both loops refer to elements of the same
            // vector. Opening one panel twice follows another rule, tested above: a single closing
            // ends it.
            if (&first == &second) continue;
            for (bool earlierClosesFirst : {true, false}) {
                SCOPED_TRACE(std::string(first.name) + " then " + second.name +
                             (earlierClosesFirst ? ", earlier closed first" : ", later first"));
                UIControllerFixture f;
                f.engine.Step();
                first.open(*f.menus);
                second.open(*f.menus);
                (earlierClosesFirst ? first : second).close(*f.menus);
                EXPECT_FLOAT_EQ(Time::timeScale(), 0.0001f) << "a panel is still open";
                EXPECT_TRUE(f.menus->isOpen);
                // onUnpause is raised by this first closing although the game stays slowed, so the
                // event alone does not mean that the game runs again.
                EXPECT_EQ(f.unpauses, 1);
                (earlierClosesFirst ? second : first).close(*f.menus);
                EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
                EXPECT_FALSE(f.menus->isOpen);
                EXPECT_TRUE(UIControllerFixture::Shown(f.hud));
                EXPECT_TRUE(UIControllerFixture::Shown(f.controls));
            }
        }
}

TEST(UIController, ClosingTheSavePanelBringsBackWhatOpeningItHid) {
    // What the save panel does last when it closes: the time scale back to 1, then the menus.
    auto closeSavePanel = [] {
        // The scale is set before the event is raised, so the controller has the last word and can
        // slow the game again if another panel is still open.
        Time::SetTimeScale(1.f);
        menukit::InGameMenus::Find()->RaiseUnpause();
    };
    {
        SCOPED_TRACE("opened by a scene control");
        UIControllerFixture f;
        f.engine.Step();
        f.menus->SaveGame();
        ASSERT_FALSE(UIControllerFixture::Shown(f.hud));
        closeSavePanel();
        EXPECT_TRUE(UIControllerFixture::Shown(f.hud));
        EXPECT_TRUE(UIControllerFixture::Shown(f.controls));
        EXPECT_FALSE(UIControllerFixture::Shown(f.map));
        EXPECT_FALSE(f.menus->isOpen);
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
        EXPECT_EQ(f.unpauses, 1);
    }
    {
        SCOPED_TRACE("opened from the pause menu, which its closing hides as well");
        UIControllerFixture f;
        f.engine.Step();
        f.menus->openPauseMenu();
        f.menus->SaveGame();
        // This one unpause ends both the save panel and the pause menu beneath it; closePauseMenu
        // is not called.
        closeSavePanel();
        EXPECT_TRUE(UIControllerFixture::Shown(f.hud));
        EXPECT_TRUE(UIControllerFixture::Shown(f.controls));
        EXPECT_FALSE(f.menus->isOpen);
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
        // Opening and closing another panel afterwards leaves nothing behind.
        f.menus->openObjective();
        f.menus->closeObjective();
        // If the pause menu still counted as open, the scale would read 0.0001 here and isOpen
        // would not have gone back to false above.
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
        EXPECT_TRUE(UIControllerFixture::Shown(f.hud));
    }
    {
        SCOPED_TRACE("over the objective panel, which stays open");
        UIControllerFixture f;
        f.engine.Step();
        f.menus->openObjective();
        // Builds three layers: objective, pause menu, save panel. The unpause takes off the upper
        // two, while HUD stays with the objective panel, which was the one that hid it.
        f.menus->openPauseMenu();
        f.menus->SaveGame();
        closeSavePanel();
        EXPECT_FALSE(UIControllerFixture::Shown(f.hud)) << "still behind the objective panel";
        EXPECT_TRUE(f.menus->isOpen);
        // The lambda has just set the scale to 1, so 0.0001 shows that the controller slowed the
        // game again for the panel still open.
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.0001f);
        f.menus->closeObjective();
        EXPECT_TRUE(UIControllerFixture::Shown(f.hud));
        EXPECT_FALSE(f.menus->isOpen);
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    }
}

TEST(UIController, ClosingWithoutAnOpeningShowsNoCanvasButResetsTimeAnimationAndState) {
    UIControllerFixture f;
    f.engine.Step();
    // Hidden by hand, so no opening has recorded this canvas and the closing has nothing to give
    // back.
    f.hud->gameObject().SetActive(false);
    // The scale and isOpen are moved off their resting values, so the checks below pass only if
    // the closing resets them.
    Time::SetTimeScale(0.5f);
    f.menus->isOpen = true;
    f.menus->closeObjective();
    EXPECT_FALSE(UIControllerFixture::Shown(f.hud));
    EXPECT_FALSE(UIControllerFixture::Shown(f.map));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    EXPECT_TRUE(f.Playing("CloseObjective"));
    EXPECT_FALSE(f.menus->isOpen);
    // The event is raised even though no panel had been opened.
    EXPECT_EQ(f.unpauses, 1);
}

TEST(UIController, UsingUFPSHidesAndPausesButKeepsTheGameRunningAndTheCursorAlone) {
    UIControllerFixture f;
    f.menus->usingUFPS = true;
    // On its own this flag frees the cursor on every frame with a panel open, as the next test
    // shows. Setting it here checks that usingUFPS takes precedence.
    f.menus->forceCursorOnWhilePause = true;
    f.engine.Step();
    // Starts hidden and locked, so the checks after half a second of frames would notice if the
    // menus had freed the cursor.
    Cursor::visible = false;
    Cursor::lockState = CursorLockMode::Locked;

    f.menus->openPauseMenu();
    EXPECT_FALSE(UIControllerFixture::Shown(f.hud));
    EXPECT_EQ(f.pauses, 1);
    EXPECT_TRUE(f.menus->isOpen);
    const float before = Time::time();
    f.engine.RunFor(0.5);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    // At the slowed scale, the same half second would add only 0.00005 seconds of game time.
    EXPECT_NEAR(Time::time() - before, 0.5f, 0.02f) << "normal speed";
    EXPECT_FALSE(bool(Cursor::visible));
    EXPECT_EQ(CursorLockMode(Cursor::lockState), CursorLockMode::Locked);

    Time::SetTimeScale(0.25f); // somebody else's slow motion survives the closing
    f.menus->closePauseMenu();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
    EXPECT_TRUE(UIControllerFixture::Shown(f.hud));
}

TEST(UIController, TheCursorIsFreedEveryFrameWhileAPanelOrTheSaveMenuIsOpen) {
    UIControllerFixture f;
    f.menus->forceCursorOnWhilePause = true;
    f.engine.Step();
    auto lockCursor = [] {
        Cursor::visible = false;
        Cursor::lockState = CursorLockMode::Locked;
    };
    auto freed = [] {
        return bool(Cursor::visible) && CursorLockMode(Cursor::lockState) == CursorLockMode::None;
    };

    lockCursor();
    f.engine.Step();
    EXPECT_FALSE(freed()) << "nothing open";

    f.menus->openObjective();
    // The cursor is freed as part of the frame, so a Step has to come between a change and its
    // check. A lock set between frames lasts until the next one.
    f.engine.Step();
    EXPECT_TRUE(freed());
    lockCursor(); // the player's camera grabs it again: the next frame frees it once more
    f.engine.Step();
    EXPECT_TRUE(freed());

    f.menus->closeObjective();
    lockCursor();
    // Shown directly rather than through SaveGame, so isOpen stays false and the active save menu
    // is the one reason left to free the cursor.
    f.menus->saveMenu->SetActive(true);
    f.engine.Step();
    EXPECT_TRUE(freed()) << "the save menu alone";

    f.menus->saveMenu->SetActive(false);
    // With the flag off, even an open panel leaves the cursor locked.
    f.menus->forceCursorOnWhilePause = false;
    f.menus->openObjective();
    lockCursor();
    f.engine.Step();
    EXPECT_FALSE(freed());
}

TEST(UIController, ShowPopUpNamesTheTaskNumberBetweenBlanks) {
    UIControllerFixture f;
    f.engine.Step();
    f.menus->ShowPopUp(3);
    EXPECT_EQ(f.menus->PopUpString->text, "You have completed task 3 successfully !!!");
    EXPECT_TRUE(f.Panel("PopUp").activeSelf());
    f.menus->DismissPopUp();
    // The new text has to replace the old one rather than add to it, and 12 checks that a number
    // of two digits is written whole.
    f.menus->ShowPopUp(12);
    EXPECT_EQ(f.menus->PopUpString->text, "You have completed task 12 successfully !!!");
}

TEST(UIController, ThePauseMenuShowsAtOnceResetsItsDescriptionAndReportsToAnalytics) {
    UIControllerFixture f;
    // Analytics events are sent only when an AdsManager exists; the next test checks that the list
    // stays empty without one.
    auto* ads = GameObject::Create("Ads")->AddComponent<AdsManager>();
    ASSERT_EQ(AdsManager::Instance, ads);
    f.engine.Step();
    auto* options = f.menus->GetComponent<PauseMenuOptions>();
    // Leaves the description on another entry and the save menu shown, so that opening the pause
    // menu has something to reset.
    options->OnHoverTextChange("Options");
    f.menus->saveMenu->SetActive(true);

    f.menus->openPauseMenu();
    // No frame runs between the call and this check, so the menu must already be active when
    // openPauseMenu returns.
    EXPECT_TRUE(f.menus->pauseMenu->activeSelf());
    EXPECT_FALSE(f.menus->saveMenu->activeSelf());
    EXPECT_EQ(options->SelectedItemText->text, "Resume");
    EXPECT_EQ(options->SelectedItemInfoText->text, "Resumes the Game.");
    EXPECT_FALSE(options->OptionsContainer->activeSelf());
    f.menus->closePauseMenu();
    f.menus->SaveGame();
    EXPECT_TRUE(f.Playing("saveGameUI_open"));
    EXPECT_TRUE(f.Panel("SaveMenu").activeSelf()) << "its animation shows the save menu";
    f.menus->openObjective();
    // Closing the pause menu and opening the objective panel add nothing to this list.
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"game_paused", "game_saved"}));
    EXPECT_TRUE(f.engine.log().Errors().empty());
}

TEST(UIController, WithoutTheFacadeOrACameraAnimatorThoseStepsAreSkipped) {
    UIControllerFixture f;
    // Blur is asked for, but the camera has no Animator yet and the scene has no AdsManager. Both
    // steps must be passed over without an error in the log.
    f.menus->useBlur = true;
    auto* camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    camera->gameObject().tag = "MainCamera";
    f.engine.Step();
    f.menus->openPauseMenu();
    f.menus->closePauseMenu();
    f.menus->SaveGame();
    EXPECT_TRUE(EventNames().empty());
    EXPECT_TRUE(f.engine.log().Errors().empty());

    // With an animator on the main camera every opening and closing plays its blur state.
    auto blur = std::make_unique<AnimatorController>();
    blur->AddState("Idle", 1.f);
    blur->AddState("BlurOff", 1.f);
    auto* cameraAnimator = camera->gameObject().AddComponent<Animator>();
    // Resources takes over ownership of the controller, and the animator uses the pointer it
    // returns.
    cameraAnimator->runtimeAnimatorController = Resources::Add("anim/Blur", std::move(blur));
    f.engine.Step();
    for (auto step : {&UIController::openObjective, &UIController::closeObjective}) {
        // Opening and closing are expected to reach the same state. Going back to Idle before each
        // step keeps a BlurOff left by the opening from passing as the work of the closing.
        cameraAnimator->Play("Idle");
        (f.menus->*step)();
        EXPECT_TRUE(cameraAnimator->GetCurrentAnimatorStateInfo(0).IsName("BlurOff"));
    }
}

TEST(UIController, GoToMainMenuReportsAndLoadsSceneOneLeavingTheTimeScale) {
    Engine engine;
    // Scenes are numbered by their place in this list, counted from 0, so scene 1 is MainMenu. The
    // order matters here, not just the names.
    SceneManager::SetBuildList({"Boot", "MainMenu", "LoadingScreen", "Mission"});
    SceneManager::RegisterBuilder("MainMenu", [] { GameObject::Create("Menu"); });
    SceneManager::RegisterBuilder("Mission", [] {
        GameObject::Create("Ads")->AddComponent<AdsManager>();
        GameObject::Create("SoundPlayer")->AddComponent<menukit::SoundPlayer>();
        BuildInGameMenus(&BuildFader()->transform());
    });
    SceneManager::LoadScene("Mission");
    engine.Step();
    ASSERT_NE(UIController::instance, nullptr);
    UIController::instance->openPauseMenu();
    UIController::instance->goToMainMenu();
    engine.Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "MainMenu");
    EXPECT_EQ(UIController::instance, nullptr) << "gone with its scene";
    // The pause menu was never closed, so its slowed scale carries over into the next scene.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0001f);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"game_paused", "home_btn_clicked"}));
}

TEST(UIController, TheInstanceAndTheFaderAreTheScenesOwn) {
    UIControllerFixture f;
    EXPECT_EQ(UIController::instance, f.menus) << "set at creation";
    EXPECT_EQ(f.menus->fader, nullptr);
    f.engine.Step();
    EXPECT_EQ(f.menus->fader, f.fader) << "looked up on the first frame";
    EXPECT_TRUE(f.menus->canOpen());
    // openPMenu is the one thing changed between the two checks, so clearing it is enough to make
    // canOpen refuse.
    f.menus->openPMenu = false;
    EXPECT_FALSE(f.menus->canOpen());

    UIController* second = BuildInGameMenus(&f.fader->transform());
    EXPECT_EQ(UIController::instance, second) << "a later controller replaces the first";
    Destroy(&second->gameObject());
    f.engine.Step();
    // The first controller still exists, but the instance does not fall back to it: once the
    // current one is destroyed it is null.
    EXPECT_EQ(UIController::instance, nullptr);
}

TEST(UIController, HideMenusHidesTheSaveAndPauseMenus) {
    UIControllerFixture f;
    f.engine.Step();
    f.menus->openPauseMenu();
    // Opening the pause menu hides the save menu, so it is shown again by hand to give hideMenus
    // both menus to hide.
    f.menus->saveMenu->SetActive(true);
    f.menus->hideMenus();
    EXPECT_FALSE(f.menus->saveMenu->activeSelf());
    EXPECT_FALSE(f.menus->pauseMenu->activeSelf());
    EXPECT_TRUE(f.menus->isOpen) << "only the menus, not the panel state";
}

TEST(UIController, TheLoadMenuRefreshesEveryRegisteredSlotAndLeavesTimeAndCanvases) {
    Engine engine;
    SceneManager::SetBuildList({"Mission"});
    // The builder captures these by reference and fills them while the scene loads, so they are
    // empty until then.
    std::vector<Ref<menukit::LoadSlotButton>> slots;
    Ref<Text> name1;
    SceneManager::RegisterBuilder("Mission", [&] {
        // Slot buttons listed before the menus still find them when the scene wakes.
        for (int n : {1, 2}) {
            auto* go = GameObject::Create("Slot" + std::to_string(n));
            auto* slot = go->AddComponent<menukit::LoadSlotButton>();
            slot->slotNumber = n;
            slot->nameText = go->AddComponent<Text>();
            slots.emplace_back(slot);
        }
        GameObject::Create("SoundPlayer")->AddComponent<menukit::SoundPlayer>();
        UIControllerFixture::MakeCanvas("HUD");
        BuildInGameMenus(&BuildFader()->transform());
    });
    SceneManager::LoadScene("Mission");
    engine.Step();
    UIController& menus = *UIController::instance;
    ASSERT_EQ(menus.loadSlots.size(), 2u);
    EXPECT_EQ(menus.loadSlots[0], slots[0]);
    menus.RegisterLoadSlot(*slots[0]);
    EXPECT_EQ(menus.loadSlots.size(), 2u) << "registered once";

    // Only slot 2 gets stored data. Slot 1 has none, so its name must stay empty after the
    // refresh.
    PlayerPrefs::SetInt("slot_2", 2);
    PlayerPrefs::SetString("slot_saveName_2", "Save Point 2");
    // Storing a name does not change the button by itself; the text is brought up to date when the
    // load menu opens.
    EXPECT_EQ(slots[1]->nameText->text, "");
    menus.openLoadGame();
    EXPECT_EQ(slots[1]->nameText->text, "Save Point 2");
    EXPECT_EQ(slots[0]->nameText->text, "");
    EXPECT_TRUE(menus.transform().Find("LoadGamePanel")->gameObject().activeSelf());
    EXPECT_TRUE(GameObject::Find("HUD"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(menus.isOpen);

    menus.closeLoadGame();
    EXPECT_TRUE(
        menus.GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("loadGameClose"));
    Destroy(slots[0]);
    // The frame lets the destruction go through, so the refresh below meets a slot whose button is
    // really gone.
    engine.Step();
    menus.initLoadGameMenu(); // a destroyed button is skipped
    EXPECT_TRUE(engine.log().Errors().empty());
}
