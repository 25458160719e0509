#include <gtest/gtest.h>

#include <memory>
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"

using namespace engine;

namespace {
// A camera whose "Head" sweeps from -45 to 45 degrees of yaw and back over 2 seconds.
struct SweepRig {
    AnimationClip* clip;
    Animation* anim;
    GameObject* head;

    explicit SweepRig(WrapMode mode, bool enabled = true) {
        auto c = std::make_unique<AnimationClip>();
        c->wrapMode = mode;
        c->AddCurve("Head", AnimatedProperty::LocalEulerAngles,
                    {{0.f, {0.f, -45.f, 0.f}}, {1.f, {0.f, 45.f, 0.f}}, {2.f, {0.f, -45.f, 0.f}}});
        clip = Resources::Add("anim/CameraSweep", std::move(c));
        auto* cam = GameObject::Create("SecurityCamera", false);
        head = GameObject::Create("Head");
        head->transform().SetParent(&cam->transform(), false);
        anim = cam->AddComponent<Animation>();
        anim->clip = clip;
        anim->enabled = enabled;
        cam->SetActive(true);
    }
    bool YawIs(float degrees) const {
        return ApproxEqual(head->transform().localRotation(), Euler(0.f, degrees, 0.f));
    }
};
} // namespace

TEST(Animation, SweepLoopsAndFreezesWhileDisabled) {
    Engine engine;
    SweepRig rig(WrapMode::Loop);
    EXPECT_TRUE(rig.anim->isPlaying());
    EXPECT_TRUE(rig.YawIs(-45.f)); // sampled when it started
    engine.RunFrames(30);          // 0.5 s
    EXPECT_TRUE(rig.YawIs(0.f));
    engine.RunFrames(30);
    EXPECT_TRUE(rig.YawIs(45.f));
    engine.RunFrames(90); // 2.5 s: into the second pass
    EXPECT_TRUE(rig.YawIs(0.f));
    EXPECT_TRUE(rig.anim->isPlaying());

    // Disabled, the sweep stops where it is; enabled again, it goes on from there.
    rig.anim->enabled = false;
    engine.RunFrames(20);
    EXPECT_TRUE(rig.YawIs(0.f));
    rig.anim->enabled = true;
    engine.RunFrames(30);
    EXPECT_TRUE(rig.YawIs(45.f));
}

TEST(Animation, WrapModesAtTheEnd) {
    struct Case {
        WrapMode mode;
        int frames;
        float yaw;
        bool playing;
    };
    const Case cases[] = {
        {WrapMode::Once, 150, -45.f, false},        // stopped, holding the last pose
        {WrapMode::Default, 150, -45.f, false},     // the clip's default is Once
        {WrapMode::ClampForever, 150, -45.f, true}, // holds while still playing
        {WrapMode::PingPong, 150, 0.f, true},       // 2.5 s = 1.5 s back from the end
        {WrapMode::Loop, 150, 0.f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        Engine engine;
        SweepRig rig(c.mode);
        engine.RunFrames(c.frames);
        EXPECT_TRUE(rig.YawIs(c.yaw));
        EXPECT_EQ(rig.anim->isPlaying(), c.playing);
    }
}

TEST(Animation, PlaysAutomaticallyWhenFirstEnabled) {
    Engine engine;
    SweepRig rig(WrapMode::Once, false);
    engine.RunFrames(30);
    EXPECT_FALSE(rig.anim->isPlaying());
    EXPECT_TRUE(ApproxEqual(rig.head->transform().localRotation(), Identity())); // untouched

    rig.anim->enabled = true; // a hit target's fall starts here
    EXPECT_TRUE(rig.anim->isPlaying());
    engine.RunFrames(60);
    EXPECT_TRUE(rig.YawIs(45.f));

    rig.anim->Stop();
    EXPECT_FALSE(rig.anim->isPlaying());
    EXPECT_FLOAT_EQ(rig.anim->time(), 0.f);
    EXPECT_TRUE(rig.YawIs(45.f)); // stopping keeps the pose
    rig.anim->clip = nullptr;
    EXPECT_FALSE(rig.anim->Play());
}
