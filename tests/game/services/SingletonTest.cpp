/*
 * Checks a singleton base for components: how Instance finds or makes its object, how that object
 * outlives scene changes, and what it answers after a quit. The registered instance and the
 * quitting flag are static for each type, so they are shared by the whole process and not tied to
 * one Engine. Tests therefore create a FreshSingleton before the Engine, which makes the engine go
 * first at the end and lets the flag be cleared after its teardown.
 */
#include "game/services/Singleton.h"

#include <gtest/gtest.h>
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

using namespace engine;

namespace radios {
// Two unrelated singletons, so that each test starts from a clean per-type state.
class Radio : public Singleton<Radio> {
public:
    // Tells copies apart: the scene test gives 1 to the boot scene's radio and 2 to the mission's.
    int channel = 0;
};
class Pager : public Singleton<Pager> {};
} // namespace radios

using radios::Pager;
using radios::Radio;

namespace {
// Resets the per-type state a quit leaves behind (it lasts for the rest of the process).
template <class T> struct FreshSingleton {
    // Cleared on entry as well as on exit, because a flag left set makes Instance return null.
    FreshSingleton() { T::applicationIsQuitting = false; }
    ~FreshSingleton() { T::applicationIsQuitting = false; }
};
} // namespace

TEST(Singleton, InstanceMakesAnObjectNamedAfterTheTypeOnlyWhenNoneExists) {
    FreshSingleton<Radio> fresh;
    Engine engine;
    // These queries must come before the first Instance call, since that call creates the object.
    EXPECT_FALSE(Radio::HasInstance());
    EXPECT_TRUE(Radio::IsDestroyed());
    EXPECT_EQ(GameObject::Find("Radio"), nullptr) << "the queries create nothing";

    Radio* radio = Radio::Instance();
    ASSERT_NE(radio, nullptr);
    EXPECT_EQ(radio->gameObject().name, "Radio") << "the short name, without namespace";
    EXPECT_EQ(radio->gameObject().scene(), &engine.dontDestroyScene());
    EXPECT_EQ(Radio::Instance(), radio);
    EXPECT_TRUE(Radio::HasInstance());
    EXPECT_FALSE(Pager::HasInstance()) << "each type has its own instance";
    EXPECT_EQ(FindObjectsOfType<Radio>(true).size(), 1u);

    // Destroyed by other means: absent, and the next call makes a new one.
    Ref<Radio> old = radio;
    // The removal is complete after the next step, and from then on the raw pointer must not be
    // used. The Ref reads as null instead.
    Destroy(&radio->gameObject());
    engine.Step();
    EXPECT_TRUE(Radio::IsDestroyed());
    EXPECT_EQ(old, nullptr);
    Radio* again = Radio::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->gameObject().name, "Radio");
    EXPECT_TRUE(Radio::HasInstance());
}

TEST(Singleton, FirstComponentToWakeRegistersAndAnUnregisteredOneIsFoundBeforeMakingAnother) {
    FreshSingleton<Radio> fresh;
    Engine engine;
    GameObject* placed = GameObject::Create("Workshop");
    Radio* radio = placed->AddComponent<Radio>();
    // No step has run yet, so adding the component is enough to register it and move its object to
    // the lasting scene.
    EXPECT_EQ(Radio::instance, radio);
    EXPECT_EQ(placed->scene(), &engine.dontDestroyScene());

    // Were the registration lost, Instance looks for an active Radio before making one.
    Radio::instance.Reset();
    EXPECT_EQ(Radio::Instance(), radio);
    // The radio sits on "Workshop", and an object made by Instance would be called "Radio", so
    // finding none shows that nothing was created.
    EXPECT_EQ(GameObject::Find("Radio"), nullptr);
}

TEST(Singleton, ASceneLoadedWithItsOwnCopyLosesThatWholeObject) {
    FreshSingleton<Radio> fresh;
    Engine engine;
    SceneManager::SetBuildList({"Boot", "Mission"});
    SceneManager::RegisterBuilder(
        "Boot", [] { GameObject::Create("BootRadio")->AddComponent<Radio>()->channel = 1; });
    SceneManager::RegisterBuilder("Mission", [] {
        GameObject* set = GameObject::Create("MissionRadio");
        GameObject* dial = GameObject::Create("Dial");
        dial->transform().SetParent(&set->transform(), false);
        // Added after Dial has become a child, so the removal has a child to take along. The
        // newcomer wakes inside this call, yet its channel is written afterwards, so its
        // destruction has to be deferred.
        set->AddComponent<Radio>()->channel = 2;
        GameObject::Create("Player");
    });

    SceneManager::LoadScene("Boot");
    engine.Step();
    Ref<Radio> first = Radio::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->channel, 1);

    SceneManager::LoadScene("Mission");
    engine.Step();
    // The first step switches scenes; this one leaves a frame for the newcomer's object to go.
    engine.Step();
    EXPECT_EQ(Radio::Instance(), first.get());
    EXPECT_EQ(FindObjectsOfType<Radio>(true).size(), 1u);
    EXPECT_EQ(GameObject::Find("MissionRadio"), nullptr);
    EXPECT_EQ(GameObject::Find("Dial"), nullptr) << "the newcomer's whole object goes";
    EXPECT_NE(GameObject::Find("Player"), nullptr) << "the rest of the scene stays";
}

TEST(Singleton, AfterQuitEveryInstanceCallAnswersNullWithALogLine) {
    FreshSingleton<Pager> fresh;
    Engine engine;
    // The instance has to exist before the quit, since the message checked below reports its end.
    Ref<Pager> pager = Pager::Instance();
    ASSERT_NE(pager, nullptr);

    Application::Quit();
    engine.Step();
    ASSERT_TRUE(engine.hasQuit());
    EXPECT_TRUE(Pager::applicationIsQuitting);
    EXPECT_FALSE(Pager::HasInstance());
    EXPECT_TRUE(Pager::IsDestroyed());
    EXPECT_TRUE(engine.log().Contains(
        "radios::Pager [Qor.Singleton] instance destroyed with the OnApplicationQuit event"));

    const char* refused = "radios::Pager [Qor.Singleton] is already destroyed. Returning null. "
                          "Please check HasInstance first before accessing instance in destructor.";
    // HasInstance and IsDestroyed were already called after the quit, so zero here shows that they
    // don't log the refusal.
    EXPECT_EQ(engine.log().Count(refused), 0u);
    EXPECT_EQ(Pager::Instance(), nullptr);
    EXPECT_EQ(Pager::Instance(), nullptr);
    // One line for each refused call, not just for the first.
    EXPECT_EQ(engine.log().Count(refused), 2u);
    EXPECT_FALSE(Pager::HasInstance()) << "nothing was made after the quit";
    // The one found is the original component, still present although HasInstance denies it. A
    // count of 2 would mean that Instance had made another.
    EXPECT_EQ(FindObjectsOfType<Pager>(true).size(), 1u);
}
