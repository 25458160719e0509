// The SDL2_mixer backend on the sound card or the dummy driver: what it makes of pitch and of
// positional sources, read from the voices it plays.
#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/window/Audio.h"

using namespace engine;

namespace {

// Loads the shot sound from the folder named by FIELDOPS_CONTENT. The variable must be set,
// because std::string cannot be built from the null that getenv gives otherwise. A null clip is
// passed on for the caller to check.
std::unique_ptr<AudioClip> ShotClip() {
    const std::string file = std::string(std::getenv("FIELDOPS_CONTENT")) + "/sounds/Shot.wav";
    std::ifstream in(file, std::ios::binary);
    // The extra brackets keep this from being parsed as a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::unique_ptr<AudioClip> clip = AudioClip::FromWav("Shot", bytes);
    if (clip) clip->sourceFile = file;
    return clip;
}

} // namespace

TEST(MixerAudio, PitchPlaysTheClipResampledToItsSpeed) {
    Engine engine;
    std::string driver, error;
    std::unique_ptr<AudioBackend> audio = OpenMixerAudio(driver, error);
    ASSERT_TRUE(audio) << error;
    std::unique_ptr<AudioClip> shot = ShotClip();
    ASSERT_TRUE(shot) << "the build makes content/sounds/Shot.wav";

    // Starts a voice, reads the size of the sample it plays and stops it. The voice has to be
    // inspected before Stop(); -1 means there was none to inspect.
    auto bytesAt = [&](float pitch) -> long {
        AudioBackend::PlayRequest request;
        // The request only borrows the clip; shot remains the owner and must outlive the voice.
        request.clip = shot.get();
        request.pitch = pitch;
        MixerVoice voice;
        const AudioBackend::VoiceId id = audio->Play(request);
        const bool audible = InspectMixerVoice(*audio, id, voice);
        audio->Stop(id);
        return audible ? long(voice.sampleBytes) : -1;
    };
    const long normal = bytesAt(1.f);
    // 0.4 s of the device's 16-bit stereo, whatever its rate.
    ASSERT_GT(normal, 0);
    EXPECT_EQ(normal % 4, 0);
    constexpr long kFrame = 4; // one sample frame of 16-bit stereo
    struct Case {
        float pitch;
        double length; // of the normal one
    };
    // The length is 1 / pitch, so 1.25 gives 0.8, but it is held between 0.25 and 4: pitch 10
    // sounds as 4 would, and 0.1 as 0.25. A pitch as close to 1 as 1.02 keeps the normal length.
    for (const Case k : {Case{2.f, 0.5}, Case{0.5f, 2.0}, Case{1.25f, 0.8}, Case{1.02f, 1.0},
                         Case{10.f, 0.25}, Case{0.1f, 4.0}}) {
        SCOPED_TRACE(k.pitch);
        EXPECT_NEAR(double(bytesAt(k.pitch)), double(normal) * k.length, double(kFrame));
    }
    EXPECT_EQ(bytesAt(2.f), bytesAt(2.f)) << "the same speed plays the same copy";
    EXPECT_EQ(bytesAt(0.f), -1) << "speed 0 is silence";
    EXPECT_EQ(bytesAt(-1.f), -1);
}

TEST(MixerAudio, PositionalSourcesArePannedToTheirSideAndFadeWithDistance) {
    Engine engine;
    std::string driver, error;
    std::unique_ptr<AudioBackend> audio = OpenMixerAudio(driver, error);
    ASSERT_TRUE(audio) << error;
    std::unique_ptr<AudioClip> shot = ShotClip();
    ASSERT_TRUE(shot);
    GameObject::Create("Ears")->AddComponent<AudioListener>(); // at the origin, facing +z

    struct Case {
        const char* name;
        Vector3 at;
        float blend;
        // Left and right are loudness, but distance runs the other way: 0 is full volume and 255
        // is silence.
        int left, right, distance; // what the mixer is told, 0..255
    };
    // The distance is 255 x (1 - volume), where the volume falls as minDistance / metres. At 10 m
    // that is 255 x 0.9 = 229.5, about 230; at 4 m and half blend the volume is 0.625, giving
    // 95.6, about 96. Half blend also leaves the far ear at half, 128, and blend 0 ignores the
    // position.
    const Case cases[] = {
        {"flat, far to the right", {50.f, 0.f, 0.f}, 0.f, 255, 255, 0},
        {"right at 10 m", {10.f, 0.f, 0.f}, 1.f, 0, 255, 230}, // heard at 1/10
        {"left, inside minDistance", {-0.5f, 0.f, 0.f}, 1.f, 255, 0, 0},
        {"half positional, left", {-4.f, 0.f, 0.f}, 0.5f, 255, 128, 96}, // 1 - 0.5 x 3/4
        {"ahead at 2 m", {0.f, 0.f, 2.f}, 1.f, 255, 255, 128},
        {"beyond maxDistance", {0.f, 0.f, 600.f}, 1.f, 255, 255, 255},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        GameObject* go = GameObject::Create(k.name);
        go->transform().SetPosition(k.at);
        auto* source = go->AddComponent<AudioSource>();
        source->spatialBlend = k.blend;
        source->minDistance = 1.f;
        source->maxDistance = 500.f;
        AudioBackend::PlayRequest request;
        request.clip = shot.get();
        request.source = source;
        // Looping keeps the voice alive while its source is moved and it is read a second time.
        request.loop = true;
        const AudioBackend::VoiceId id = audio->Play(request);
        audio->Update();
        MixerVoice voice;
        ASSERT_TRUE(InspectMixerVoice(*audio, id, voice));
        // A tolerance of 1 absorbs the rounding of halves such as 229.5.
        EXPECT_NEAR(voice.left, k.left, 1);
        EXPECT_NEAR(voice.right, k.right, 1);
        EXPECT_NEAR(voice.distance, k.distance, 1);
        // It follows the source: moved next to the listener, it is heard in full.
        go->transform().SetPosition({0.f, 0.f, 0.5f});
        // At 0.5 m the source is inside minDistance, so every case must now read 0, whatever its
        // blend.
        audio->Update();
        ASSERT_TRUE(InspectMixerVoice(*audio, id, voice));
        EXPECT_EQ(voice.distance, 0);
        audio->Stop(id);
    }
}
