/*
 * Runs image effects on cameras through whole engine frames and checks when they run, in what
 * order and on which textures. Each TestEffect writes its label and its two textures to a Trace
 * shared by the effects of a test, so the order of entries is the order of the calls. The null
 * backend's record of the last frame then shows which blits were really issued. Tests that look at
 * a single frame clear the trace just before stepping.
 */
#include "engine/render/ImageEffect.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderWorld.h"

using namespace engine;

namespace {
// The texture pointers serve only to tell which images are the same; they are compared and never
// followed.
struct Trace {
    std::vector<std::string> calls;
    std::vector<std::pair<const RenderTexture*, const RenderTexture*>> images;
};

// A brightness-style effect: sets its parameter, then draws through its material.
class TestEffect : public ImageEffect {
public:
    // Only borrows the trace, which must therefore stay alive for as long as frames are drawn with
    // this effect.
    TestEffect(std::string label, Trace* trace)
        : ImageEffect("Hidden/Test"), label_(label), trace_(trace) {}
    float brightness = 1.f;
    bool fail = false;

protected:
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
        // Recorded before the possible throw, so that a failing effect still leaves its call and
        // its textures in the trace.
        trace_->calls.push_back(label_);
        trace_->images.emplace_back(&source, &destination);
        if (fail) throw std::runtime_error("shader exploded");
        // The parameter is copied into the material on each call, so a change to the field shows
        // from the next drawn frame.
        material()->SetFloat("_Brightness", brightness);
        Graphics::Blit(source, &destination, material());
    }

private:
    std::string label_;
    Trace* trace_;
};
} // namespace

TEST(ImageEffect, RunsOncePerRenderedFrameWhileEnabled) {
    Engine engine;
    Trace trace;
    GameObject* go = GameObject::Create("Main Camera");
    auto* camera = go->AddComponent<Camera>();
    auto* effect = go->AddComponent<TestEffect>("fx", &trace);
    EXPECT_EQ(effect->renderedFrames(), 0); // nothing runs before a frame is drawn

    engine.RunFrames(3);
    EXPECT_EQ(effect->renderedFrames(), 3);
    // Three frames on a fresh engine end at frame number 3, so the numbers start at 1.
    EXPECT_EQ(effect->lastRenderedFrame(), 3);

    effect->enabled = false;
    engine.RunFrames(2);
    // Frames passed while the effect is off are not made up for: the count stays at 3, and the
    // single frame after both switches are on again brings it to 4.
    EXPECT_EQ(effect->renderedFrames(), 3);

    effect->enabled = true;
    camera->enabled = false; // an effect on a camera that does not draw does not run either
    engine.RunFrames(2);
    EXPECT_EQ(effect->renderedFrames(), 3);

    camera->enabled = true;
    effect->brightness = 0.4f;
    engine.Step();
    EXPECT_EQ(effect->renderedFrames(), 4);
    EXPECT_FLOAT_EQ(effect->material()->GetFloat("_Brightness"), 0.4f);
    EXPECT_EQ(effect->material()->shader, "Hidden/Test");
}

// With the middle effect throwing, "bright" must read the texture that "night" wrote, and the
// frame must still be finished and shown.
TEST(ImageEffect, EffectsChainInComponentOrderAndAFaultSkipsOnlyThatEffect) {
    Engine engine;
    Trace trace;
    GameObject* go = GameObject::Create("Main Camera");
    go->AddComponent<Camera>();
    auto* night = go->AddComponent<TestEffect>("night", &trace);
    auto* broken = go->AddComponent<TestEffect>("broken", &trace);
    auto* bright = go->AddComponent<TestEffect>("bright", &trace);
    broken->fail = true;

    engine.Step();
    EXPECT_EQ(trace.calls, (std::vector<std::string>{"night", "broken", "bright"}));
    // Each effect reads what the previous one wrote; the failed one's output is passed over.
    ASSERT_EQ(trace.images.size(), 3u);
    EXPECT_NE(trace.images[0].first, trace.images[0].second);
    EXPECT_EQ(trace.images[1].first, trace.images[0].second);
    EXPECT_EQ(trace.images[2].first, trace.images[0].second);
    EXPECT_TRUE(engine.log().Contains("Exception in OnRenderImage"));
    EXPECT_EQ(bright->renderedFrames(), 1);
    EXPECT_EQ(night->renderedFrames(), 1);

    // Two effect blits, then the final picture reaches the screen (a null destination).
    const auto& frame = RenderWorld::Current().nullBackend()->lastFrame();
    // "broken" throws before it reaches its Blit, so the three are those of "night", "bright" and
    // the copy to the screen.
    ASSERT_EQ(frame.blits.size(), 3u);
    EXPECT_EQ(frame.blits[0].material.get(), night->material());
    EXPECT_EQ(frame.blits[2].destination.get(), nullptr);
    // Counts the effects that were called, the failed one included, unlike the blits above.
    EXPECT_EQ(frame.cameras.at(0).effects, 3);
}

TEST(ImageEffect, EffectsAddedOrDestroyedBetweenFramesJoinOrLeaveTheChain) {
    Engine engine;
    Trace trace;
    GameObject* go = GameObject::Create("Main Camera");
    go->AddComponent<Camera>();
    go->AddComponent<TestEffect>("night", &trace);
    engine.Step();
    // Added after a frame has been drawn, so the camera can't rely on a list of effects gathered
    // once at the start.
    auto* late = go->AddComponent<TestEffect>("late", &trace);
    trace.calls.clear();
    engine.Step();
    EXPECT_EQ(trace.calls, (std::vector<std::string>{"night", "late"}));

    Destroy(late);
    engine.Step(); // destroyed at the end of this frame
    // Drops what the frame of the destruction recorded; only the frame after it must be free of
    // "late".
    trace.calls.clear();
    engine.Step();
    EXPECT_EQ(trace.calls, (std::vector<std::string>{"night"}));

    // An effect on another camera's object belongs to that camera only.
    GameObject* other = GameObject::Create("Second Camera");
    // Cameras draw in order of rising depth, which puts "second" after "night" in the trace.
    other->AddComponent<Camera>()->depth = 1.f;
    other->AddComponent<TestEffect>("second", &trace);
    trace.calls.clear();
    engine.Step();
    EXPECT_EQ(trace.calls, (std::vector<std::string>{"night", "second"}));
}
