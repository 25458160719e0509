// The menu kit's panel navigator and its two browsers, on widgets built in code.
#include "kits/menu/MenuPanelNavigator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include "engine/anim/AnimationEvent.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioWorld.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/reflect/Prefab.h"
#include "engine/reflect/Registry.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "kits/menu/CharacterSelectMenuController.h"
#include "kits/menu/LevelSelectMenuController.h"
#include "kits/menu/MenuComponents.h"
#include "kits/menu/SceneFader.h"
#include "kits/menu/SoundPlayer.h"

using namespace engine;
using menukit::MenuPanelNavigator;

namespace {

using Transition = void (MenuPanelNavigator::*)();

// The fourteen transition fields, each set to a state named after it.
struct Field {
    // Doubles as the animator state's name and the text stored in the navigator's field, so
    // reading the state back shows which field a transition used.
    const char* name;
    // A pointer to member, so one loop can fill every field of a navigator with
    // `navigator->*f.field`.
    std::string MenuPanelNavigator::*field;
};
// Read twice by the fixture: its constructor adds one animator state per row, and Build() writes
// the same name into the matching field. A row left out would leave its field unset by the fixture
// and its state unknown to the controller.
const Field kFields[] = {
    {"MainMenuToStartMenu", &MenuPanelNavigator::MainMenuToStartMenu},
    {"StartMenuToMainMenu", &MenuPanelNavigator::StartMenuToMainMenu},
    {"StartMenuToLevelSelectMenu", &MenuPanelNavigator::StartMenuToLevelSelectMenu},
    {"LevelSelectMenuToStartMenu", &MenuPanelNavigator::LevelSelectMenuToStartMenu},
    {"StartMenuToLoadSlotMenu", &MenuPanelNavigator::StartMenuToLoadSlotMenu},
    {"LoadSlotMenuToStartMenu", &MenuPanelNavigator::LoadSlotMenuToStartMenu},
    {"MainMenuToCharMenu", &MenuPanelNavigator::MainMenuToCharMenu},
    {"CharMenuToMainMenu", &MenuPanelNavigator::CharMenuToMainMenu},
    {"MainMenuToOptionsMenu", &MenuPanelNavigator::MainMenuToOptionsMenu},
    {"OptionsMenuToMainMenu", &MenuPanelNavigator::OptionsMenuToMainMenu},
    {"OptionsMenuToGameplayMenu", &MenuPanelNavigator::OptionsMenuToGameplayMenu},
    {"GameplayMenuToOptionsMenu", &MenuPanelNavigator::GameplayMenuToOptionsMenu},
    {"OptionsMenuToGraphicsMenu", &MenuPanelNavigator::OptionsMenuToGraphicsMenu},
    {"GraphicsMenuToOptionsMenu", &MenuPanelNavigator::GraphicsMenuToOptionsMenu},
};

// A stand-in for the game's fader: records the scene it was asked to fade into.
class FadeRecorder : public Behaviour, public menukit::SceneFader {
public:
    // Scene names in the order of the calls, so a test can check both the target and that there
    // was exactly one request.
    std::vector<std::string> requests;
    // Only records and loads nothing, so the test's own scene and objects stay in place after a
    // fade is requested.
    void FadeIntoLevel(std::string scene) override { requests.push_back(std::move(scene)); }
    void Reflect(Visitor&) override {}
};

// Counts, as each state is entered, the clicks heard so far: a transition that clicks after its
// state leaves the count of the click before.
class StateEntryProbe : public Behaviour, public AnimationEventReceiver {
public:
    // One entry per "Entered" event. The last entry belongs to the latest transition, which is why
    // the tests look at back().
    std::vector<int> clicksAtEntry;
    // Returns true only for the event the fixture attaches to its states. Any other event name is
    // reported as not handled and adds no entry.
    bool OnAnimationEvent(const AnimationEvent& e) override {
        if (e.functionName != "Entered") return false;
        // Reads the count at the moment of entry. If two clicks were heard before, a transition
        // that plays its state first records 2, and one that clicked first would record 3.
        clicksAtEntry.push_back(AudioWorld::Current().nullBackend()->PlayCount("Tap"));
        return true;
    }
    void Reflect(Visitor&) override {}
};

// Shared setup for the navigator and both browsers. The constructor prepares types, sounds, the
// sound player's template and the animator states, while Build() creates the scene objects. A test
// can therefore check or store values between the two, before any Start has run.
struct Navigation {
    Engine engine;
    // Owned by the fixture; the animator is only handed its address in Build().
    std::unique_ptr<AnimatorController> controller = std::make_unique<AnimatorController>();
    MenuPanelNavigator* navigator = nullptr;
    StateEntryProbe* probe = nullptr;

    Navigation() {
        menukit::RegisterMenuComponents(Registry::Global());
        // Registered by hand because this type belongs to the test and is not part of the menu
        // kit's own registration. The method is registered under its name as well as the type.
        Registry::Global()
            .Add<FadeRecorder>("FadeRecorder")
            .Method("FadeIntoLevel", &FadeRecorder::FadeIntoLevel);
        Resources::Add("sounds/Tap", AudioClip::Create("Tap", 0.1f));
        // At 30 seconds the theme is still playing after the single step in Build(), so IsPlaying
        // can be checked there.
        Resources::Add("sounds/Theme", AudioClip::Create("Theme", 30.f));
        // The sound player's template, as the application resources hold it.
        GameObject* original = GameObject::Create("SoundPlayer", false);
        // The object is created inactive, so the looping list is filled in before the component
        // could wake.
        original->AddComponent<menukit::SoundPlayer>()->loopingSounds = {"Theme"};
        // The prefab is taken from an inactive object, so its root is switched on afterwards;
        // otherwise the inactive state would be part of the template.
        Resources::Add(std::string(menukit::SoundPlayer::kTemplatePath),
                       Prefab::FromObject(*original))
            ->root()
            .SetActive(true); // the template itself never wakes
        // With the original gone, a sound player found later has to come from the template.
        Destroy(original);
        // Idle carries no "Entered" event, so being in it adds nothing to the probe's list.
        controller->AddState("Idle", 1.f);
        // The event sits at time 0 of the state, so it marks the entry itself and not some later
        // point of the 0.2 second clip.
        for (const Field& f : kFields)
            controller->AddState(f.name, 0.2f).FireEvent(0.f, AnimationEvent{"Entered", {}, 0, 0});
    }
    // The navigator on the menu object, with its animator and an event system.
    MenuPanelNavigator* Build() {
        // Created before the navigator starts, since the first test expects the navigator to have
        // picked up the current event system without being given one.
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        // Inactive until every field is set, so the components do not wake with a half-filled
        // configuration.
        GameObject* menu = GameObject::Create("Menu", false);
        auto* animator = menu->AddComponent<Animator>();
        animator->runtimeAnimatorController = controller.get();
        // On the same object as the animator, whose events it has to receive.
        probe = menu->AddComponent<StateEntryProbe>();
        navigator = menu->AddComponent<MenuPanelNavigator>();
        navigator->MenuButtonsAnimator = animator;
        // An arbitrary slot that the first test expects to find in the preferences after Start.
        navigator->quickSaveSlotID = 4;
        navigator->newGameSceneName = "Mission";
        navigator->ButtonClickSFX = "Tap";
        navigator->MainMenuSFX = "Theme";
        // Each field gets its own name as its value, for example MainMenuToStartMenu holds
        // "MainMenuToStartMenu".
        for (const Field& f : kFields)
            navigator->*f.field = f.name;
        // Activation must come after the assignments above.
        menu->SetActive(true);
        // One step lets Start run, so callers get a navigator whose sound player, stored slot and
        // music are already in place.
        engine.Step();
        return navigator;
    }
    // Reads layer 0 of the animator directly. The tests call it without a step after the
    // transition, so the state has to change within the call.
    std::string State() const {
        return navigator->MenuButtonsAnimator->GetCurrentAnimatorStateInfo(0).name;
    }
    // A running total for the audio world, so a test compares it with an earlier reading or counts
    // from the start of the fixture.
    static int Taps() { return AudioWorld::Current().nullBackend()->PlayCount("Tap"); }
};

TEST(MenuPanelNavigator, StartCreatesTheSoundPlayerStoresTheSlotAndPlaysTheMusic) {
    Navigation n;
    // Checked before Build() so that the player found afterwards is known to come from the
    // navigator's Start.
    ASSERT_EQ(menukit::SoundPlayer::Instance.get(), nullptr);
    MenuPanelNavigator* navigator = n.Build();
    ASSERT_NE(menukit::SoundPlayer::Instance.get(), nullptr);
    EXPECT_TRUE(menukit::SoundPlayer::Instance->IsPlaying("Theme"));
    EXPECT_EQ(PlayerPrefs::GetInt("quickSaveSlot"), 4);
    EXPECT_EQ(navigator->eventSystem.get(), EventSystem::current());
}

// Covers thirteen of the fourteen fields. StartMenuToLevelSelectMenu is reached through
// FromStartMenuToNewGame, which also depends on a flag and has its own test below.
TEST(MenuPanelNavigator, EachTransitionPlaysItsStateThenClicks) {
    Navigation n;
    MenuPanelNavigator* navigator = n.Build();
    using N = MenuPanelNavigator;
    const std::pair<Transition, const char*> transitions[] = {
        {&N::FromMainMenuToStartMenu, "MainMenuToStartMenu"},
        {&N::FromStartMenuToMainMenu, "StartMenuToMainMenu"},
        {&N::FromLevelSelectMenuToStartMenu, "LevelSelectMenuToStartMenu"},
        {&N::FromStartMenuToLoadSlotMenu, "StartMenuToLoadSlotMenu"},
        {&N::FromLoadSlotMenuToStartMenu, "LoadSlotMenuToStartMenu"},
        {&N::FromMainMenuToCharMenu, "MainMenuToCharMenu"},
        {&N::FromCharMenuToMainMenu, "CharMenuToMainMenu"},
        {&N::FromMainMenuToOptionsMenu, "MainMenuToOptionsMenu"},
        {&N::FromOptionsMenuToMainMenu, "OptionsMenuToMainMenu"},
        {&N::FromOptionsMenuToGameplayMenu, "OptionsMenuToGameplayMenu"},
        {&N::FromGameplayMenuToOptionsMenu, "GameplayMenuToOptionsMenu"},
        {&N::FromOptionsMenuToGraphicsMenu, "OptionsMenuToGraphicsMenu"},
        {&N::FromGraphicsMenuToOptionsMenu, "GraphicsMenuToOptionsMenu"},
    };
    for (const auto& [go, state] : transitions) {
        SCOPED_TRACE(state);
        // Sampled on each pass because the clicks add up over the loop: on the third transition it
        // is 2 and the total afterwards must be 3.
        const int before = n.Taps();
        (navigator->*go)();
        EXPECT_EQ(n.State(), state);
        EXPECT_EQ(n.Taps(), before + 1);
        // Guards the back() call below, which is undefined on an empty vector.
        ASSERT_FALSE(n.probe->clicksAtEntry.empty());
        EXPECT_EQ(n.probe->clicksAtEntry.back(), before) << "the state first, then the click";
    }
}

TEST(MenuPanelNavigator, NewGameLeadsToTheLevelBrowserOrFadesIntoTheLoadingScene) {
    Navigation n;
    MenuPanelNavigator* navigator = n.Build();
    navigator->UseLevelSelectMenu = true;
    navigator->FromStartMenuToNewGame();
    EXPECT_EQ(n.State(), "StartMenuToLevelSelectMenu");
    // Opening the level browser must not choose a scene yet; that is left to the browser's
    // PlayLevel.
    EXPECT_FALSE(PlayerPrefs::HasKey("sceneToLoad"));
    EXPECT_EQ(n.Taps(), 1);

    // Without the browser, through the scene's fade object.
    auto* fader = GameObject::Create("Fader")->AddComponent<FadeRecorder>();
    navigator->UseLevelSelectMenu = false;
    // Set to 1 first, so the 0 checked below must have been written by the call.
    PlayerPrefs::SetInt("playloadedGame", 1);
    navigator->FromStartMenuToNewGame();
    EXPECT_EQ(PlayerPrefs::GetString("sceneToLoad"), "Mission");
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(PlayerPrefs::GetInt("playloadedGame", -1), 0);
    // The fade goes to the loading scene, while the real target "Mission" travels through the
    // "sceneToLoad" preference.
    EXPECT_EQ(fader->requests, std::vector<std::string>{"LoadingScreen"});
    EXPECT_EQ(n.Taps(), 2);

    // A scene without a fade object loads the loading scene at once.
    Destroy(&fader->gameObject());
    // Lets the destruction take effect, so the next call finds no fade object.
    n.engine.Step();
    SceneManager::SetBuildList({"Boot", "Menu", "LoadingScreen"});
    // An empty builder is enough, as only the name of the active scene is checked.
    SceneManager::RegisterBuilder("LoadingScreen", [] {});
    navigator->FromStartMenuToNewGame();
    // The active scene is looked at after a step, which gives the requested load a chance to run.
    n.engine.Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "LoadingScreen");
}

TEST(MenuPanelNavigator, ChangeSelectedObjectSelectsAQuarterSecondLater) {
    Navigation n;
    MenuPanelNavigator* navigator = n.Build();
    GameObject* item = GameObject::Create("Item");
    item->AddComponent<Image>();
    item->AddComponent<Button>();
    navigator->ChangeSelectedObject(item);
    // The delay is 0.25 seconds: at 0.2 nothing may be selected yet, and at 0.3, after the second
    // run, the item must be.
    n.engine.RunFor(0.2);
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr);
    n.engine.RunFor(0.1);
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), item);
    EXPECT_TRUE(item->GetComponent<Button>()->IsSelected());
}

// ---- The character browser ----

struct Characters : Navigation {
    menukit::CharacterSelectMenuController* browser = nullptr;
    Text* name = nullptr;
    Text* select = nullptr;
    // Parallel to the browser's AllCharacters, so an index here is also the character's index
    // there.
    std::vector<GameObject*> meshes;

    menukit::CharacterSelectMenuController* BuildBrowser(std::vector<std::string> names) {
        // Gives the browser a running navigator, which the test of leaving the character panel
        // calls.
        Build();
        name = GameObject::Create("Name")->AddComponent<Text>();
        select = GameObject::Create("Select")->AddComponent<Text>();
        GameObject* go = GameObject::Create("Characters", false);
        browser = go->AddComponent<menukit::CharacterSelectMenuController>();
        browser->CharacterNameText = name;
        browser->SelectButtonText = select;
        for (const std::string& n : names) {
            // The meshes start out active, so a single visible one after the step shows that the
            // browser hid the others.
            meshes.push_back(GameObject::Create(n));
            browser->AllCharacters.push_back({n, meshes.back()});
        }
        go->SetActive(true);
        engine.Step();
        return browser;
    }
    // Gives the index of the only active mesh, -1 if none is active and -2 if there are several.
    // With three active it goes 0, then -2, and stays at -2.
    int ShownMesh() const {
        int shown = -1;
        for (size_t i = 0; i < meshes.size(); ++i)
            if (meshes[i]->activeSelf()) shown = shown == -1 ? int(i) : -2;
        return shown;
    }
};

TEST(CharacterSelectMenuController, BrowsesWrapsChoosesAndReturnsToTheChosenOne) {
    Characters c;
    auto* browser = c.BuildBrowser({"Ranger", "Commando", "Marksman"});
    // First visit, nothing stored: the first character, already the chosen one.
    EXPECT_EQ(c.name->text, "Ranger");
    EXPECT_EQ(c.select->text, "Selected");
    EXPECT_EQ(c.ShownMesh(), 0);
    EXPECT_EQ(browser->_currentSelectedCharCount, 1) << "points at what the next press shows";

    std::vector<std::string> shown;
    // Starting from index 1, four presses show entries 1, 2, 0 and 1. Only Ranger reads
    // "Selected", because browsing alone does not change the choice.
    for (int i = 0; i < 4; ++i) {
        browser->SelectNextCharacter();
        shown.push_back(c.name->text + "/" + c.select->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Commando/Select", "Marksman/Select",
                                               "Ranger/Selected", "Commando/Select"}));
    EXPECT_EQ(c.ShownMesh(), 1);

    // Chooses the character on show, here Commando after the fourth press.
    browser->SelectCharacter();
    EXPECT_EQ(PlayerPrefs::GetString("CurrentSelectedCharacter"), "Commando");
    EXPECT_EQ(c.select->text, "Selected");

    // Browsing away, then leaving the panel, brings the chosen character back.
    browser->SelectNextCharacter();
    EXPECT_EQ(c.name->text, "Marksman");
    // The navigator's transition also resets the browser, and does so within the call, as no step
    // follows.
    c.navigator->FromCharMenuToMainMenu();
    EXPECT_EQ(c.name->text, "Commando");
    EXPECT_EQ(c.select->text, "Selected");
    EXPECT_EQ(c.ShownMesh(), 1);
}

TEST(CharacterSelectMenuController, AnUnknownStoredNameShowsTheCurrentEntryAsSelectable) {
    Characters c;
    // Stored before the browser is built, because it reads the preference as it starts.
    PlayerPrefs::SetString("CurrentSelectedCharacter", "Ghost");
    c.BuildBrowser({"Ranger", "Commando"});
    EXPECT_EQ(c.name->text, "Ranger");
    // Ranger is on show but is not the stored name, so the button offers it instead of calling it
    // selected.
    EXPECT_EQ(c.select->text, "Select");
}

TEST(CharacterSelectMenuController, AnEmptyListIsLoggedAndLeavesTheLabels) {
    Characters c;
    auto* browser = c.BuildBrowser({});
    // Set after the start, so both calls below are checked against a text the browser did not
    // write.
    c.name->text = "as configured";
    browser->SelectNextCharacter();
    browser->GetCharacter();
    EXPECT_EQ(c.name->text, "as configured");
    EXPECT_TRUE(c.engine.log().Contains("Character browser Characters has no characters"));
    // An empty list is reported in the log, but not as an error.
    EXPECT_TRUE(c.engine.log().Errors().empty());
}

// ---- The level browser ----

TEST(LevelSelectMenuController, ShowsLevelsInTurnAndPlaysTheShownOneAsAFreshStart) {
    Navigation n;
    n.Build();
    auto* fader = GameObject::Create("Fader")->AddComponent<FadeRecorder>();
    Text* title = GameObject::Create("Title")->AddComponent<Text>();
    Text* description = GameObject::Create("Description")->AddComponent<Text>();
    GameObject* go = GameObject::Create("Levels", false);
    auto* browser = go->AddComponent<menukit::LevelSelectMenuController>();
    browser->LevelTitleText = title;
    browser->LevelDescriptionText = description;
    browser->AllLevelsData = {{"Base", "The base", "Mission", {}},
                              {"Sky", "The jump", "SkyDive", {}},
                              {"Night", "The raid", "NightRaid", {}}};
    go->SetActive(true);
    n.engine.Step();
    EXPECT_EQ(title->text, "Base");
    EXPECT_EQ(description->text, "The base");
    // Showing the first level at start already counts one click.
    EXPECT_EQ(n.Taps(), 1);

    std::vector<std::string> shown;
    // From Base, three presses reach Sky, Night and then Base again, which proves the wrap to the
    // first entry.
    for (int i = 0; i < 3; ++i) {
        browser->ChangeLevel();
        shown.push_back(browser->_currentSelectedLevelSceneName);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"SkyDive", "NightRaid", "Mission"}));

    PlayerPrefs::SetInt("playloadedGame", 1);
    // Moves on to Sky, so PlayLevel has to use the shown level and not the first one.
    browser->ChangeLevel();
    browser->PlayLevel();
    EXPECT_EQ(PlayerPrefs::GetString("sceneToLoad"), "SkyDive");
    EXPECT_EQ(PlayerPrefs::GetInt("slotLoaded_"), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("playloadedGame", -1), 0);
    EXPECT_EQ(fader->requests, std::vector<std::string>{"LoadingScreen"});

    // Emptied while the browser is in use: the next press must neither index into the list nor
    // touch the title.
    browser->AllLevelsData.clear();
    title->text = "kept";
    browser->ChangeLevel();
    EXPECT_EQ(title->text, "kept");
    EXPECT_TRUE(n.engine.log().Contains("Level browser Levels has no levels"));
}

} // namespace
