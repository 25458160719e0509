/*
 * Checks how WAV data becomes an AudioClip, first from bytes in memory and then through the
 * resource loader. Wav builds a complete file image from header fields, so a test can vary one
 * property at a time. The loader test writes such images to a temporary folder, makes it the
 * content root, registers the loader and then loads by path without the extension.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"

using namespace engine;

namespace {
// Appends the low byte first, as WAV requires: 0x12345678 becomes 78 56 34 12.
void Put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s.push_back(char((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& s, std::uint16_t v) {
    s.push_back(char(v & 0xFF));
    s.push_back(char(v >> 8));
}
// A WAV file with `dataBytes` bytes of silence.
std::string Wav(std::uint16_t format, std::uint16_t channels, std::uint32_t rate,
                std::uint16_t bits, std::uint32_t dataBytes) {
    std::string s = "RIFF";
    // The RIFF size leaves out the first 8 bytes: a 44-byte header minus 8 is 36, plus the
    // samples.
    Put32(s, 36 + dataBytes);
    s += "WAVEfmt ";
    Put32(s, 16);
    Put16(s, format);
    Put16(s, channels);
    Put32(s, rate);
    // Bytes per second: 22050 * 2 * 16 / 8 is 88200, so 88200 data bytes last one second.
    Put32(s, rate * channels * bits / 8);
    Put16(s, std::uint16_t(channels * bits / 8));
    Put16(s, bits);
    s += "data";
    Put32(s, dataBytes);
    s.append(dataBytes, '\0');
    return s;
}
} // namespace

TEST(AudioClipLoad, ReadsTheLengthAndFormatOfSixteenBitWavFiles) {
    auto stereo = AudioClip::FromWav("a", Wav(1, 2, 22050, 16, 22050 * 4));
    ASSERT_TRUE(stereo);
    EXPECT_FLOAT_EQ(stereo->length, 1.f);
    EXPECT_EQ(stereo->channels, 2);
    EXPECT_EQ(stereo->frequency, 22050);

    std::string truncated = Wav(1, 1, 8000, 16, 1000);
    // The header still promises 1000 bytes of data while only 990 follow.
    truncated.resize(truncated.size() - 10);
    EXPECT_FALSE(AudioClip::FromWav("b", truncated)) << "data running past the end";
    EXPECT_FALSE(AudioClip::FromWav("c", Wav(1, 1, 8000, 8, 100))) << "8-bit samples";
    EXPECT_FALSE(AudioClip::FromWav("d", Wav(3, 1, 8000, 16, 100))) << "not PCM";
    EXPECT_FALSE(AudioClip::FromWav("e", "not a sound"));
}

TEST(AudioClipLoad, LoadsSoundsFromTheContentFolderOnly) {
    Engine engine;
    const std::filesystem::path root =
        std::filesystem::path(::testing::TempDir()) / "audio-clip-load";
    std::filesystem::create_directories(root / "sounds");
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded. 8000 bytes of 16-bit mono are 4000 samples, or 0.5 s at 8000 Hz.
    std::ofstream(root / "sounds/Beep.wav", std::ios::binary) << Wav(1, 1, 8000, 16, 8000);
    // A valid sound, so the null result for "sounds/../outside" comes from its path and not its
    // content.
    std::ofstream(root / "outside.wav", std::ios::binary) << Wav(1, 1, 8000, 16, 8000);
    Resources::SetContentRoot(root.string());
    AudioClip::RegisterLoader();

    AudioClip* beep = Resources::Load<AudioClip>("sounds/Beep");
    ASSERT_NE(beep, nullptr);
    EXPECT_FLOAT_EQ(beep->length, 0.5f);
    EXPECT_EQ(beep->sourceFile, (root / "sounds/Beep.wav").string());
    EXPECT_EQ(Resources::Load<AudioClip>("sounds/../outside"), nullptr);
    EXPECT_EQ(Resources::Load<AudioClip>("sounds/Missing"), nullptr);
}
