/*
 * Checks AudioSource and AudioListener against a silent backend that records which voices start,
 * stop and sound. Fixture supplies the engine, two clips of known length and sources built
 * inactive, so their settings are in place before activation starts playback. Tests advance the
 * engine's clock, then compare the source's own view (isPlaying, time) with the backend's counts
 * and voices.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioWorld.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
struct Fixture {
    // Declared first so that it exists before the clips below are added, since members are
    // initialised in order.
    Engine engine;
    AudioClip* alarm = Resources::Add("sounds/alarm", AudioClip::Create("alarm", 1.f));
    AudioClip* click = Resources::Add("sounds/click", AudioClip::Create("click", 0.25f));

    // A source with the alarm clip on an object built inactive.
    AudioSource* MakeSource(bool loop = false) {
        // Activation can start playback at once, so the clip and loop flag have to be set while
        // the object is still inactive.
        GameObject* go = GameObject::Create("Siren", false);
        auto* s = go->AddComponent<AudioSource>();
        s->clip = alarm;
        s->loop = loop;
        return s;
    }
    NullAudioBackend& backend() { return *AudioWorld::Current().nullBackend(); }
};
} // namespace

TEST(AudioSource, PlayOnAwakePlaysOnActivationAndStopsAtTheClipEnd) {
    Fixture f;
    AudioSource* s = f.MakeSource();
    f.engine.Step();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(f.backend().PlayCount("alarm"), 0);

    s->gameObject().SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(f.backend().PlayCount("alarm"), 1);
    f.engine.RunFor(0.5);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 1e-4f);
    // A second half second reaches the end of the 1 s clip, and the backend counts that natural
    // end as a stop.
    f.engine.RunFor(0.5);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(f.backend().StopCount("alarm"), 1);
    EXPECT_TRUE(f.backend().voices().empty());

    // Switching the component off and on again replays it (how the game sounds its alarms).
    s->enabled = false;
    s->enabled = true;
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(f.backend().PlayCount("alarm"), 2);
    s->enabled = false;
    EXPECT_FALSE(s->isPlaying());
    // The first stop was the clip running out, the second is the component being switched off.
    EXPECT_EQ(f.backend().StopCount("alarm"), 2);
}

TEST(AudioSource, LoopingRunsOnAndTimeScaleDoesNotSlowSound) {
    Fixture f;
    AudioSource* s = f.MakeSource(true);
    s->gameObject().SetActive(true);
    Time::SetTimeScale(0.f); // a paused game still sounds
    // 2.5 s of a looping 1 s clip leave the position at 0.5 s.
    f.engine.RunFor(2.5);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
    EXPECT_EQ(f.backend().PlayCount("alarm"), 1); // one looping voice, not a restart per loop

    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    f.engine.RunFor(1.0);
    EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
    // A paused voice stays in the backend with its position held, while the source no longer
    // counts as playing.
    EXPECT_TRUE(f.backend().voices().begin()->second.paused);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    // Unlike Pause, Stop also rewinds to the start.
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.f);
}

TEST(AudioSource, VolumeClampsAndTheListenerVolumeScalesEverySource) {
    Fixture f;
    AudioSource* s = f.MakeSource(true);
    // Volume is clamped to the range 0 to 1 on assignment, so reading it back gives the clamped
    // value.
    s->volume = 2.f;
    EXPECT_FLOAT_EQ(s->volume, 1.f);
    s->volume = -0.5f;
    EXPECT_FLOAT_EQ(s->volume, 0.f);
    s->volume = 0.8f;

    EXPECT_FLOAT_EQ(AudioListener::volume, 1.f);
    AudioListener::volume = 0.5f;
    EXPECT_FLOAT_EQ(AudioListener::volume, 0.5f);
    s->gameObject().SetActive(true);
    f.engine.Step();
    const auto& voice = f.backend().voices().begin()->second;
    // The backend hears the product: 0.8 of the source times 0.5 of the listener.
    EXPECT_FLOAT_EQ(voice.volume, 0.4f);

    AudioListener::volume = 3.f;
    EXPECT_FLOAT_EQ(AudioListener::volume, 1.f);
    // The listener is back at full volume here, so the silence below can only come from the mute
    // flag.
    s->mute = true;
    f.engine.Step();
    EXPECT_FLOAT_EQ(f.backend().voices().begin()->second.volume, 0.f);
    AudioListener::volume = 0.f;
    f.engine.Step();
    EXPECT_FLOAT_EQ(AudioListener::volume, 0.f); // kept across frames
}

TEST(AudioSource, ListenerSettingsBelongToTheEngine) {
    {
        // The static listener settings are changed under an engine that is destroyed at the end of
        // this block; the next engine must start from full volume and unpaused.
        Engine first;
        AudioListener::volume = 0.f;
        AudioListener::pause = true;
    }
    Engine second;
    EXPECT_FLOAT_EQ(AudioListener::volume, 1.f);
    EXPECT_FALSE(AudioListener::pause);
}

TEST(AudioSource, OneShotsPlayOverTheClipAndEndOnTheirOwn) {
    Fixture f;
    AudioSource* s = f.MakeSource();
    s->playOnAwake = false;
    s->gameObject().SetActive(true);
    s->PlayOneShot(f.click, 0.5f);
    EXPECT_TRUE(s->isPlaying());
    // A one-shot makes the source count as playing but does not move its time, which belongs to
    // the main clip.
    EXPECT_FLOAT_EQ(s->time(), 0.f);
    // Longer than the 0.25 s click, so its voice ends without a call to Stop.
    f.engine.RunFor(0.3);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(f.backend().PlayCount("click"), 1);
    EXPECT_EQ(f.backend().StopCount("click"), 1);
    EXPECT_FLOAT_EQ(f.backend().events().front().volume, 0.5f);

    s->Play();
    s->PlayOneShot(f.click);
    // The main clip and the one-shot have a voice each.
    EXPECT_EQ(f.backend().voices().size(), 2u);
    s->Stop(); // takes the one-shot with it
    EXPECT_TRUE(f.backend().voices().empty());
}

TEST(AudioSource, InactiveSourcesIgnorePlayAndListenerPauseHoldsSources) {
    Fixture f;
    AudioSource* s = f.MakeSource();
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(f.engine.log().Contains("Can not play a disabled audio source"));

    s->gameObject().SetActive(true);
    GameObject* menu = GameObject::Create("Menu", false);
    auto* music = menu->AddComponent<AudioSource>();
    music->clip = f.alarm;
    music->ignoreListenerPause = true;
    music->loop = true;
    menu->SetActive(true);

    // Set before a frame has run, so the held source stays at exactly 0 while the music, which
    // ignores the pause, moves on.
    AudioListener::pause = true;
    f.engine.RunFor(0.5);
    EXPECT_FLOAT_EQ(s->time(), 0.f);
    EXPECT_NEAR(music->time(), 0.5f, 1e-4f);
    AudioListener::pause = false;
    f.engine.RunFor(0.5);
    EXPECT_NEAR(s->time(), 0.5f, 1e-4f);

    // A destroyed source goes quiet and leaves the audio world.
    Destroy(&s->gameObject());
    // Destroy takes effect at the end of a frame, so one has to run before the source is gone.
    f.engine.Step();
    EXPECT_EQ(AudioWorld::Current().soundingSources(), 1u); // the music
}
