/*
 * Runs the night and thermal vision effects over a flat-coloured camera picture and compares the
 * resulting pixels with values worked out by hand. The fixture installs PixelBackend in the render
 * world and creates the main camera; a test then sets the background, adds an effect and reads
 * pixels after stepping the engine. The shader functions are also called directly, without a
 * frame, for the palette's tendency and for materials that are not filters.
 */
#include "kits/effects/NightVisionEffect.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include "PixelBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"
#include "kits/effects/ThermalVisionEffect.h"
#include "kits/effects/VisionShaders.h"

using namespace engine;
using visionfx::NightVisionEffect;
using visionfx::ThermalVisionEffect;

namespace {
// One 8-bit step, about 0.0039, plus a little slack for float error.
constexpr float kByte = 1.f / 255.f + 1e-4f; // the screen holds 8 bits per channel

// A main camera clearing to a flat grey, drawn by the pixel backend on a small screen.
struct Fixture {
    Engine engine;
    // The raw pointer is taken before ownership moves to the render world, so pixels does not own
    // the backend and is valid only while that backend stays set.
    PixelBackend* pixels = [] {
        auto backend = std::make_unique<PixelBackend>();
        PixelBackend* raw = backend.get();
        RenderWorld::Current().SetBackend(std::move(backend));
        Screen::SetResolution(16, 9, false);
        return raw;
    }();
    Camera* camera = [] {
        auto* go = GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        auto* c = go->AddComponent<Camera>();
        c->clearFlags = CameraClearFlags::SolidColor;
        return c;
    }();

    // Each call advances the engine by one frame, so the renderedFrames() checks depend on how
    // often this has been called.
    Color PixelAfterFrame(int x = 3, int y = 4) {
        engine.Step();
        return pixels->screen().GetPixel(x, y);
    }
};

void ExpectColor(const Color& got, const Color& want) {
    EXPECT_NEAR(got.r, want.r, kByte);
    EXPECT_NEAR(got.g, want.g, kByte);
    EXPECT_NEAR(got.b, want.b, kByte);
    EXPECT_NEAR(got.a, want.a, kByte);
}
} // namespace

TEST(NightVisionEffect, TintsTheAmplifiedLuminanceWhileEnabledOnly) {
    Fixture f;
    f.camera->backgroundColor = {0.4f, 0.5f, 0.6f, 1.f};
    const Color plain = f.PixelAfterFrame();
    ExpectColor(plain, {0.4f, 0.5f, 0.6f, 1.f});

    auto* night = f.camera->gameObject().AddComponent<NightVisionEffect>();
    night->tint = {0.1f, 1.f, 0.2f, 1.f};
    night->brightness = 1.5f;
    night->noise = 0.f;
    // The weighted sum is 0.1196 + 0.2935 + 0.0684 = 0.4815, and 1.5 times that is about 0.722.
    // The tint then scales each channel, so red is about 0.072 and blue about 0.144.
    const float level = (0.299f * 0.4f + 0.587f * 0.5f + 0.114f * 0.6f) * 1.5f; // 0.7305
    ExpectColor(f.PixelAfterFrame(), {0.1f * level, level, 0.2f * level, 1.f});
    EXPECT_EQ(night->renderedFrames(), 1);

    // 0.4815 * 4 = 1.926 is capped at 1, which leaves the tint itself.
    night->brightness = 4.f; // amplified past white: the tint at full strength
    ExpectColor(f.PixelAfterFrame(), {0.1f, 1.f, 0.2f, 1.f});

    night->enabled = false;
    ExpectColor(f.PixelAfterFrame(), plain);
    // Two frames were filtered, at brightness 1.5 and 4; the plain frame before the effect was
    // added and the one while it was disabled do not count.
    EXPECT_EQ(night->renderedFrames(), 2);

    night->enabled = true;
    ExpectColor(f.PixelAfterFrame(), {0.1f, 1.f, 0.2f, 1.f});
}

TEST(NightVisionEffect, GrainVariesAcrossThePictureAndBetweenFrames) {
    Fixture f;
    f.camera->backgroundColor = Color::gray();
    auto* night = f.camera->gameObject().AddComponent<NightVisionEffect>();
    // With brightness 1 the mid grey keeps its level of 0.5, which is the mean expected below.
    night->brightness = 1.f;
    night->noise = 0.2f;

    f.engine.Step();
    const Texture2D& screen = f.pixels->screen();
    float sum = 0.f, lowest = 1.f, highest = 0.f;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) {
            // Green is the level times the tint's green, so the division recovers the level with
            // its grain.
            const float g = screen.GetPixel(x, y).g / night->tint.g;
            sum += g;
            lowest = std::min(lowest, g);
            highest = std::max(highest, g);
        }
    const float mean = sum / float(screen.width() * screen.height());
    EXPECT_NEAR(mean, 0.5f, 0.03f);            // grain around the true level
    EXPECT_GT(highest - lowest, 0.1f);         // but real grain
    EXPECT_LE(highest - lowest, 0.2f + kByte); // within its amplitude

    // auto makes a copy here, which is needed because screen refers to the live image that the
    // next step overwrites.
    const auto firstFrame = screen.pixels();
    f.engine.Step();
    EXPECT_NE(screen.pixels(), firstFrame); // the grain moves every frame
}

TEST(ThermalVisionEffect, MapsLuminanceOntoTheHeatPalette) {
    struct Case {
        float grey;
        Color expected;
    };
    const Color cold{0.f, 0.f, 0.25f, 1.f}, hot{1.f, 1.f, 0.9f, 1.f};
    // Black must give exactly the cold colour and white exactly the hot one, while 0.6 falls on a
    // red that is neither, so the palette is more than a straight blend of its two ends.
    const Case cases[] = {
        {0.f, cold},
        {0.6f, {0.95f, 0.1f, 0.05f, 1.f}}, // the red band
        {1.f, hot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grey);
        // A new fixture for each row keeps one row's camera and effect out of the next.
        Fixture f;
        f.camera->backgroundColor = {c.grey, c.grey, c.grey, 1.f};
        auto* thermal = f.camera->gameObject().AddComponent<ThermalVisionEffect>();
        thermal->coldColor = cold;
        thermal->hotColor = hot;
        thermal->brightness = 1.f;
        thermal->noise = 0.f;
        ExpectColor(f.PixelAfterFrame(), c.expected);
    }
    // Warmer is redder: dark greys lean blue, mid greys red.
    EXPECT_GT(visionfx::HeatColor(0.2f, cold, hot).b, visionfx::HeatColor(0.2f, cold, hot).r);
    EXPECT_GT(visionfx::HeatColor(0.55f, cold, hot).r, visionfx::HeatColor(0.55f, cold, hot).b);
}

TEST(VisionShaders, OtherMaterialsAreNotTouched) {
    Engine engine;
    Material plain("Standard");
    Texture2D source(2, 2), destination(1, 1);
    // PixelBackend::Blit relies on this false to fall back to a copy. The destination must also
    // stay 1 by 1 and not take the source's size.
    EXPECT_FALSE(visionfx::ShadeOnCpu(plain, source, destination));
    EXPECT_EQ(destination.width(), 1);
    const Color c{0.2f, 0.3f, 0.4f, 0.5f};
    // The colour comes back unchanged, including its alpha of 0.5.
    EXPECT_EQ(visionfx::ShadePixel(plain, c, 0, 0), c);
}
