/*
 * Drives a VideoPlayer on a short clip by running the engine for set lengths of time, then reads
 * its clock, frame and state. The fixture counts end events, so each test can tell a clip that
 * finished from one that was paused, stopped, disabled or destroyed. Players start disabled, and
 * each test decides when playback begins.
 */
#include "engine/video/VideoPlayer.h"

#include <gtest/gtest.h>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/video/VideoWorld.h"

using namespace engine;

namespace {
// A 2-second, 30 fps clip on a player that starts disabled (as an intro scene keeps it).
struct Fixture {
    // Members are initialised in declaration order: the engine must stay above the clip, whose
    // initialiser already adds to Resources.
    Engine engine;
    VideoClip* clip = Resources::Add("videos/intro", VideoClip::Create("intro", 2.0, 30.0));
    VideoPlayer* player = nullptr;
    int ends = 0;

    explicit Fixture(bool looping = false) {
        // The object stays inactive until the player is set up and disabled; otherwise playOnAwake
        // could start it during construction.
        GameObject* go = GameObject::Create("Intro", false);
        player = go->AddComponent<VideoPlayer>();
        player->clip = clip;
        player->isLooping = looping;
        player->enabled = false;
        player->loopPointReached.AddListener([this](VideoPlayer&) { ++ends; });
        go->SetActive(true);
    }
};
} // namespace

TEST(VideoPlayer, EnablingWithPlayOnAwakePlaysToTheEndOnceThenStops) {
    Fixture f;
    f.engine.Step();
    EXPECT_FALSE(f.player->isPlaying());

    f.player->enabled = true;
    EXPECT_TRUE(f.player->isPlaying());
    f.engine.RunFor(1.0);
    EXPECT_NEAR(f.player->time(), 1.0, 1e-4);
    EXPECT_EQ(f.player->frame(), 30);
    EXPECT_EQ(f.ends, 0);

    f.engine.RunFor(1.0);
    EXPECT_EQ(f.ends, 1);
    EXPECT_FALSE(f.player->isPlaying());
    EXPECT_DOUBLE_EQ(f.player->time(), 2.0);
    // 2.0 s x 30 would be frame 60, but the frames run from 0 to 59.
    EXPECT_EQ(f.player->frame(), 59); // the last frame stays on show
    f.engine.RunFor(3.0);
    EXPECT_EQ(f.ends, 1);

    // Playing again after the end starts over.
    f.player->Play();
    EXPECT_DOUBLE_EQ(f.player->time(), 0.0);
    EXPECT_TRUE(f.player->isPlaying());
}

TEST(VideoPlayer, LoopingRaisesTheEventEachTimeAndKeepsPlaying) {
    Fixture f(true);
    f.player->enabled = true;
    f.engine.RunFor(5.0);
    // 5 s over a 2 s clip: ends at 2 s and 4 s, with 1 s of the third round played.
    EXPECT_EQ(f.ends, 2);
    EXPECT_EQ(f.player->loopCount(), 2);
    EXPECT_TRUE(f.player->isPlaying());
    EXPECT_NEAR(f.player->time(), 1.0, 1e-3);
}

TEST(VideoPlayer, EndHandlerMayDisableThePlayer) {
    Fixture f;
    GameObject* offer = GameObject::Create("Offer", false);
    // Runs after the fixture's counting listener, in the middle of an engine step, so the player
    // is switched off while its own event is being raised.
    f.player->loopPointReached.AddListener([&](VideoPlayer& p) {
        p.enabled = false;
        offer->SetActive(true);
    });
    f.player->enabled = true;
    f.engine.RunFor(2.5);
    EXPECT_EQ(f.ends, 1);
    EXPECT_FALSE(f.player->enabled);
    EXPECT_TRUE(offer->activeSelf());
    EXPECT_DOUBLE_EQ(f.player->time(), 0.0); // disabling stops
    EXPECT_EQ(VideoWorld::Current().playingCount(), 0u);
    EXPECT_TRUE(f.engine.log().Errors().empty());
}

TEST(VideoPlayer, ClockIsRealTimeUnlessToldToFollowGameTime) {
    Fixture f;
    f.player->enabled = true;
    // Game time now stands still, yet the clip must still advance by the full 0.5 s.
    Time::SetTimeScale(0.f);
    f.engine.RunFor(0.5);
    EXPECT_NEAR(f.player->time(), 0.5, 1e-4);

    f.player->timeUpdateMode = VideoTimeUpdateMode::GameTime;
    f.engine.RunFor(0.5);
    EXPECT_NEAR(f.player->time(), 0.5, 1e-4);

    // 0.25 s at double speed adds 0.5 s to the 0.5 s already played.
    Time::SetTimeScale(2.f);
    f.engine.RunFor(0.25);
    EXPECT_NEAR(f.player->time(), 1.0, 1e-4);
}

TEST(VideoPlayer, PauseHoldsStopRewindsAndDisabledPlayersIgnorePlay) {
    Fixture f;
    f.player->Play(); // disabled: ignored
    EXPECT_FALSE(f.player->isPlaying());

    f.player->enabled = true;
    f.engine.RunFor(0.5);
    f.player->Pause();
    EXPECT_TRUE(f.player->isPaused());
    f.engine.RunFor(1.0);
    EXPECT_NEAR(f.player->time(), 0.5, 1e-4);
    f.player->Play(); // resumes where it was
    f.engine.RunFor(0.5);
    EXPECT_NEAR(f.player->time(), 1.0, 1e-4);
    f.player->Stop();
    EXPECT_FALSE(f.player->isPlaying());
    EXPECT_DOUBLE_EQ(f.player->time(), 0.0);
    EXPECT_EQ(f.ends, 0);

    // A destroyed player leaves the video world cleanly.
    f.player->Play();
    // Destroyed while playing: the 3 s run outlasts the 2 s clip, so a player left behind would
    // raise an end event. f.player must not be used after this.
    Destroy(&f.player->gameObject());
    f.engine.RunFor(3.0);
    EXPECT_EQ(VideoWorld::Current().playingCount(), 0u);
    EXPECT_EQ(f.ends, 0);
}
