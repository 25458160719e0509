/*
 * Runs a sound player on the null audio backend, which records plays, stops and sounding voices
 * instead of making sound. The tests call Play, Stop and the volume methods, then compare the
 * player's own entries with the voices the backend holds. They cover sounds made on demand from
 * registered clips as well as sounds configured in the scene. SoundPlayer::Instance is shared
 * state, so the later tests check which player holds it after scene loads and after cloning from a
 * template.
 */
#include "kits/menu/SoundPlayer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioWorld.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/reflect/Prefab.h"
#include "engine/reflect/Registry.h"
#include "kits/menu/MenuComponents.h"

using namespace engine;
using menukit::SoundPlayer;

namespace {
// Members are initialised from top to bottom, so the engine exists before the clips are registered
// and before backend() asks for the current audio world. Keep the engine first.
struct SoundFixture {
    Engine engine;
    AudioClip* click = Resources::Add("sounds/Click", AudioClip::Create("Click", 0.2f));
    AudioClip* music = Resources::Add("sounds/BG", AudioClip::Create("BG", 30.f));

    NullAudioBackend& backend() { return *AudioWorld::Current().nullBackend(); }
    // The sounding voices of a clip.
    std::vector<NullAudioBackend::Voice> Voices(const std::string& clip) {
        // The result is a copy taken now. A volume change or an ended clip shows up only in a new
        // call, so the tests ask again after stepping.
        std::vector<NullAudioBackend::Voice> out;
        for (auto& [id, v] : backend().voices())
            if (v.clip == clip) out.push_back(v);
        return out;
    }
    // A player on its own object, with an optional scene-configured sound on a child.
    static SoundPlayer* MakePlayer(AudioClip* configuredClip = nullptr, float soundVolume = 1.f,
                                   bool loop = false) {
        // Built inactive so that the player wakes only after its sounds list is filled. The volume
        // test depends on this, because the stored volume is applied at wake.
        GameObject* go = GameObject::Create("SoundPlayer", false);
        auto* player = go->AddComponent<SoundPlayer>();
        if (configuredClip) {
            GameObject* child = GameObject::Create(configuredClip->name, false);
            child->transform().SetParent(&go->transform(), false);
            auto* source = child->AddComponent<AudioSource>();
            source->clip = configuredClip;
            source->loop = loop;
            // Keeps a configured sound silent until Play asks for it. The menu scene below sets
            // the flag again for its music.
            source->playOnAwake = false;
            child->SetActive(true);
            player->sounds.push_back({configuredClip->name, source, soundVolume});
        }
        go->SetActive(true);
        return player;
    }
};
} // namespace

TEST(SoundPlayer, PlaysClicksAsOneShotsAndMusicAsOneLoopMadeFromTheClipAssets) {
    SoundFixture f;
    SoundPlayer* player = SoundFixture::MakePlayer();
    EXPECT_EQ(SoundPlayer::Instance, player);
    // Starting from an empty list proves that the entries checked further down were made by Play.
    ASSERT_TRUE(player->sounds.empty());

    player->Play("Click");
    player->Play("Click");
    EXPECT_EQ(f.backend().PlayCount("Click"), 2);
    auto clicks = f.Voices("Click");
    ASSERT_EQ(clicks.size(), 2u) << "quick clicks overlap";
    for (auto& v : clicks) {
        EXPECT_TRUE(v.oneShot);
        EXPECT_FALSE(v.loop);
    }

    player->Play("BG");
    player->Play("BG"); // already playing: goes on, no restart
    EXPECT_EQ(f.backend().PlayCount("BG"), 1);
    auto music = f.Voices("BG");
    ASSERT_EQ(music.size(), 1u);
    // No loop flag was set for this clip here, so the looping comes from the player itself.
    EXPECT_TRUE(music[0].loop);
    EXPECT_FALSE(music[0].oneShot);

    // Both entries were made once, each on a child object named after the sound.
    ASSERT_EQ(player->sounds.size(), 2u);
    for (const char* name : {"Click", "BG"}) {
        SCOPED_TRACE(name);
        const menukit::Sound* s = player->Find(name);
        // The ASSERT leaves the test when the entry is missing, so the null pointer is not
        // dereferenced below.
        ASSERT_NE(s, nullptr);
        ASSERT_NE(s->source, nullptr);
        EXPECT_EQ(&s->source->transform().parent()->gameObject(), &player->gameObject());
        EXPECT_EQ(s->source->gameObject().name, name);
    }

    // One second is well past the 0.2 s click, while the music loops and so has no end of its own.
    f.engine.RunFor(1.0);
    EXPECT_TRUE(f.Voices("Click").empty()) << "clicks end with their clip";
    EXPECT_TRUE(player->IsPlaying("BG"));
    player->Stop("BG");
    EXPECT_FALSE(player->IsPlaying("BG"));
    EXPECT_EQ(f.backend().StopCount("BG"), 1);
    EXPECT_TRUE(f.Voices("BG").empty());
    player->Play("BG");
    EXPECT_EQ(f.backend().PlayCount("BG"), 2) << "stopped music starts again";
    EXPECT_TRUE(f.engine.log().Errors().empty());
}

TEST(SoundPlayer, ASoundWithoutClipAssetLogsAndPlaysNothing) {
    SoundFixture f;
    SoundPlayer* player = SoundFixture::MakePlayer();
    // Drops whatever setting up recorded, so the empty event list below speaks only for the two
    // Play calls and the Stop.
    f.backend().ClearEvents();
    player->Play("Explosion");
    player->Play("Explosion");
    player->Stop("Explosion");
    // The message comes once per Play and not for Stop, which makes two. The failed name leaves no
    // entry behind, so the second Play fails the same way as the first.
    EXPECT_EQ(f.engine.log().Count("Sound Explosion not found"), 2u);
    EXPECT_TRUE(player->sounds.empty());
    EXPECT_TRUE(f.backend().events().empty());
    EXPECT_FALSE(player->IsPlaying("Explosion"));
}

TEST(SoundPlayer, VolumeScalesEachSoundsOwnLevelAndMuteSilencesWithoutStopping) {
    SoundFixture f;
    SoundPlayer* player = SoundFixture::MakePlayer(f.music, 0.5f, true);
    AudioSource* bg = player->Find("BG")->source.get();
    EXPECT_FLOAT_EQ(bg->volume, 0.5f) << "the stored volume applies at wake";

    player->SetVolume(0.5f);
    // The level on the source is the sound's own volume times the player's: 0.5 * 0.5 = 0.25. The
    // source has it at once, without a frame in between.
    EXPECT_FLOAT_EQ(bg->volume, 0.25f);
    player->Play("BG");
    ASSERT_EQ(f.Voices("BG").size(), 1u);
    EXPECT_FLOAT_EQ(f.Voices("BG")[0].volume, 0.25f);

    player->SetMute(true);
    f.engine.Step(); // volume changes reach the backend at the next frame start
    ASSERT_EQ(f.Voices("BG").size(), 1u) << "muted music keeps playing";
    EXPECT_FLOAT_EQ(f.Voices("BG")[0].volume, 0.f);
    player->Play("Click"); // made while muted: muted as well
    EXPECT_TRUE(player->Find("Click")->source->mute);

    player->SetMute(false);
    player->SetSoundVolume("BG", 2.f); // clamped to 1
    f.engine.Step();
    EXPECT_FLOAT_EQ(player->Find("BG")->volume, 1.f);
    // The request for 2 was stored as 1, and the player's volume is still 0.5, so the voice gets 1
    // * 0.5 = 0.5. The play count of 1 below shows that neither muting nor unmuting restarted the
    // music.
    EXPECT_FLOAT_EQ(f.Voices("BG")[0].volume, 0.5f);
    EXPECT_EQ(f.backend().PlayCount("BG"), 1);
}

TEST(SoundPlayer, SurvivesSceneLoadsAndASecondPlayerRemovesItself) {
    SoundFixture f;
    SceneManager::SetBuildList({"Boot", "MainMenu", "Mission"});
    SceneManager::RegisterBuilder("Boot", [] { GameObject::Create("Facade"); });
    // The menu scene holds a player whose music starts by itself.
    SceneManager::RegisterBuilder("MainMenu", [&f] {
        SoundPlayer* player = SoundFixture::MakePlayer(f.music, 1.f, true);
        // MakePlayer has already activated the object here, yet the flag still counts: the music
        // is playing after the next Step.
        player->Find("BG")->source->playOnAwake = true;
    });
    SceneManager::RegisterBuilder("Mission", [] { GameObject::Create("Player"); });

    SceneManager::LoadScene("MainMenu");
    f.engine.Step();
    // A Ref becomes null when its object is destroyed, whereas a raw pointer kept across the scene
    // loads would dangle.
    Ref<SoundPlayer> first = SoundPlayer::Instance;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(f.backend().PlayCount("BG"), 1);
    // Adds a second entry, made on demand next to the configured music, so that the size check at
    // the end covers both kinds.
    first->Play("Click");

    SceneManager::LoadScene("Mission");
    f.engine.Step();
    EXPECT_EQ(SoundPlayer::Instance, first);
    EXPECT_TRUE(first->IsPlaying("BG")) << "the music runs on through the load";
    EXPECT_EQ(f.backend().StopCount("BG"), 0);

    SceneManager::LoadScene("MainMenu");
    f.engine.Step();
    f.engine.Step(); // the second player is gone at the end of its first frame
    EXPECT_EQ(SoundPlayer::Instance, first);
    EXPECT_EQ(FindObjectsOfType<SoundPlayer>(true).size(), 1u);
    EXPECT_EQ(f.backend().PlayCount("BG"), 1) << "the second player's music never started";
    EXPECT_EQ(f.Voices("BG").size(), 1u);
    // Still the music and the click: the second player's entry for BG was not added to the first
    // one's list.
    ASSERT_EQ(first->sounds.size(), 2u);
    EXPECT_TRUE(f.engine.log().Errors().empty());
}

TEST(SoundPlayer, CreateFromTemplateClonesThePlayerOnlyWhenThereIsNone) {
    menukit::RegisterMenuComponents(Registry::Global());
    {
        // The inner scope ends this engine before the fixture creates its own. No template is
        // registered in it, so the call returns null and logs the path.
        Engine engine;
        EXPECT_EQ(SoundPlayer::CreateFromTemplate(), nullptr);
        EXPECT_TRUE(engine.log().Contains("Sound player template prefabs/SoundPlayer not found"));
    }
    SoundFixture f;
    // Left inactive so that it does not wake and become Instance, in which case CreateFromTemplate
    // would return it instead of making a clone.
    GameObject* original = GameObject::Create("SoundPlayer", false);
    original->AddComponent<SoundPlayer>()->loopingSounds = {"BG", "Theme"};
    Prefab* prefab =
        Resources::Add(std::string(SoundPlayer::kTemplatePath), Prefab::FromObject(*original));
    // The root was copied from an inactive object. Switching it on lets a clone wake as soon as it
    // is created, which the Instance check right after the call needs.
    prefab->root().SetActive(true); // the template itself never wakes
    Destroy(original);
    // Carries out the Destroy, so that the single player found below can only be the clone.
    f.engine.Step();

    SoundPlayer* player = SoundPlayer::CreateFromTemplate();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(SoundPlayer::Instance, player);
    // The names were set on the original only, so finding them here shows that its field values
    // reach the clone through the prefab.
    EXPECT_EQ(player->loopingSounds, (std::vector<std::string>{"BG", "Theme"}));
    EXPECT_EQ(SoundPlayer::CreateFromTemplate(), player);
    EXPECT_EQ(FindObjectsOfType<SoundPlayer>(true).size(), 1u);
    player->Play("BG");
    EXPECT_TRUE(player->IsPlaying("BG"));
}
