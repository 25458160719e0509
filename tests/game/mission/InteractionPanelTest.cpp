// The objective-completed banner: its spring scaling, the typing in scaled time and its closing,
// and a completion arriving while it is up.
#include "game/mission/InteractionPanel.h"

#include <gtest/gtest.h>
#include <string>
#include "engine/core/Time.h"
#include "tests/game/mission/myGameManagerFixture.h"

using namespace hubtest;

namespace {

// Compared with the label character by character, so the space before the line break matters too.
const std::string kFirst = "Congratulation Soldier! \nYour Objective 1 is completed.";

// A hub scene that has started and whose popup is hidden, so the banner is the panel under test.
struct BannerScene : HubScene {
    BannerScene() {
        // Both preferences are written before Start, so code that reads them while the scene
        // starts finds these values.
        SetPref("playloadedGame", 1);
        SetPref("PracticeComplete", 1);
        Start();
        popup->Hide();
    }
    float scale() const { return banner->transform().localScale().x; }
    // Steps until the spring arrived (typing started); returns the frames it took.
    int RunUntilShown() {
        int frames = 0;
        // The limit of 600 frames ends the loop even if the spring never settles; the caller then
        // gets 600 back.
        while (banner->isScaling && frames < 600) {
            engine.Step();
            ++frames;
        }
        return frames;
    }
};

} // namespace

TEST(InteractionPanel, SpringsUpToExactlyOneThenTypesInScaledTimeAndCloses) {
    BannerScene s;
    s.bannerLabel->text = "> "; // text already there stays in front of the typed characters
    s.banner->typeCharacterOffset = 0.1f;
    s.manager->CompleteObjective(1);
    EXPECT_TRUE(s.banner->isScaling);
    EXPECT_EQ(s.banner->targetScale, 1.f);

    // Critically damped: rises every frame without overshooting, then snaps to exactly 1.
    float last = s.scale();
    int frames = 0;
    while (s.banner->isScaling && frames < 600) {
        s.engine.Step();
        ++frames;
        if (s.banner->isScaling) {
            // Checked just while the spring is still moving: the frame that ends the scaling jumps
            // to 1 and would fail the strict upper bound. That last value is compared exactly
            // after the loop.
            EXPECT_GT(s.scale(), last);
            EXPECT_LT(s.scale(), 1.f);
            EXPECT_EQ(s.banner->currentScale, s.scale());
        }
        last = s.scale();
    }
    EXPECT_GT(frames, 20);
    EXPECT_LT(frames, 90);
    EXPECT_EQ(s.banner->transform().localScale(), (Vector3{1.f, 1.f, 1.f}));
    EXPECT_EQ(s.bannerLabel->text, "> C") << "the first character comes at once";

    // Half speed: a character every 0.2 s of real time.
    engine::Time::SetTimeScale(0.5f);
    s.engine.RunFor(0.5);
    // At half speed 0.5 s of real time is 0.25 s of scaled time. With 0.1 s a character, two more
    // follow the first C, at 0.1 and 0.2.
    EXPECT_EQ(s.bannerLabel->text, "> Con");
    engine::Time::SetTimeScale(1.f);

    ASSERT_TRUE(s.engine.RunUntil([&] { return s.bannerLabel->text == "> " + kFirst; }, 10.0));
    // The last character's wait of 0.1 s and the closing second make 1.1 s. After 0.95 s the
    // banner must still be up; 0.2 s later, at 1.15 s, it must be gone.
    s.engine.RunFor(0.95); // the last character's wait, then most of the closing second
    EXPECT_TRUE(s.banner->gameObject().activeSelf());
    s.engine.RunFor(0.2);
    EXPECT_FALSE(s.banner->gameObject().activeSelf());
    EXPECT_EQ(s.bannerLabel->text, "");
    EXPECT_EQ(s.banner->transform().localScale(), (Vector3{0.f, 0.f, 0.f}));
    EXPECT_EQ(s.banner->targetScale, 0.f);
    EXPECT_FALSE(s.banner->isScaling);
    EXPECT_TRUE(s.engine.log().Errors().empty());
}

TEST(InteractionPanel, ALongerSmoothingTimeTakesLonger) {
    auto framesToShow = [](float timeToScale) {
        BannerScene s;
        s.banner->timeToScale = timeToScale;
        s.manager->CompleteObjective(1);
        return s.RunUntilShown();
    };
    // The smoothing times differ by a factor of about 2.7, so asking for more than double leaves
    // room for rounding to whole frames. A fresh scene per call keeps the two runs independent.
    EXPECT_GT(framesToShow(0.4f), framesToShow(0.15f) * 2);
}

TEST(InteractionPanel, ASecondCompletionWhileTypingDoesNotRestartTheBanner) {
    BannerScene s;
    s.manager->CompleteObjective(1);
    s.RunUntilShown();
    s.engine.RunFor(0.2);
    const std::string typedSoFar = s.bannerLabel->text;
    ASSERT_FALSE(typedSoFar.empty());

    s.manager->CompleteObjective(2);
    // The message field changes at once, while the typing under way goes on with the text it began
    // with.
    EXPECT_EQ(s.banner->message, "Congratulation Soldier! \nYour Objective 2 is completed.");
    EXPECT_TRUE(s.manager->objectives[1].status);
    EXPECT_FALSE(s.banner->isScaling) << "already up: no new spring";
    s.engine.Step();
    // A prefix comparison: the label may have grown during the step, but what was typed before
    // must still stand at its front.
    EXPECT_EQ(s.bannerLabel->text.compare(0, typedSoFar.size(), typedSoFar), 0)
        << "typing went on where it was";

    ASSERT_TRUE(s.engine.RunUntil([&] { return s.bannerLabel->text == kFirst; }, 5.0));
    ASSERT_TRUE(s.engine.RunUntil([&] { return !s.banner->gameObject().activeSelf(); }, 2.0));
    // Three more seconds give a queued second banner time to appear, if there were one.
    s.engine.RunFor(3.0);
    EXPECT_FALSE(s.banner->gameObject().activeSelf()) << "the later message is never shown";
    EXPECT_EQ(s.bannerLabel->text, "");
}

TEST(InteractionPanel, HidingEmptiesTheLabelAndIsApproximatelyIsStrict) {
    BannerScene s;
    s.manager->CompleteObjective(1);
    s.RunUntilShown();
    s.engine.RunFor(0.1);
    ASSERT_FALSE(s.bannerLabel->text.empty());
    // Switched off from outside in the middle of typing, so the clean-up has to come from the
    // deactivation and not from the normal closing.
    s.banner->gameObject().SetActive(false);
    EXPECT_EQ(s.bannerLabel->text, "");
    EXPECT_EQ(s.banner->targetScale, 0.f);
    EXPECT_FALSE(s.banner->isScaling);

    EXPECT_TRUE(InteractionPanel::IsApproximately(0.995f, 1.f, 0.01f));
    EXPECT_FALSE(InteractionPanel::IsApproximately(1.02f, 1.f, 0.01f));
    // All three numbers are exact in binary, so the difference is exactly 0.25 and equal to the
    // tolerance, which must not count as close.
    EXPECT_FALSE(InteractionPanel::IsApproximately(0.5f, 0.75f, 0.25f)) << "strictly below";
}
