/*
 * Checks that a clip can be built from WAV bytes, a WAV file or raw samples, and that bad input
 * gives a null clip plus an error line in the log. The WAV bytes come from tbtest::makeWav, so
 * each expected sample follows from the integers passed in. A LogCapture has to exist before the
 * failing call, since it sees what is logged during its own lifetime.
 */
#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include "platform/audio/TestWav.h"
#include "platform/core/Log.h"

namespace {

TEST(AudioClip, DecodesSixteenBitMonoFromMemoryExactly) {
    const std::vector<int> samples{0, 1000, -1000, 32767, -32768, 5};
    auto wav = tbtest::makeWav(22050, 1, 16, samples);
    auto clip = tb::AudioClip::fromMemory("hit", wav);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "hit");
    EXPECT_EQ(clip->sampleRate(), 22050);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frameCount(), samples.size());
    ASSERT_EQ(clip->samples().size(), samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) EXPECT_EQ(clip->samples()[i], samples[i]) << i;
}

TEST(AudioClip, ConvertsEightBitStereoToSixteenBitAndLoadsFromFile) {
    tbtest::ScratchDir dir;
    dir.write("pick.wav", tbtest::makeWav(44100, 2, 8, {0, 64, -64, 127, 0, 0}));
    auto clip = tb::AudioClip::fromFile("pick", dir.path() / "pick.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frameCount(), 3u);
    ASSERT_EQ(clip->samples().size(), 6u);
    EXPECT_EQ(clip->samples()[0], 0);
    // The 8-bit value 64 widens to about 64 * 256 = 16384, so the bound of 16000 leaves room for
    // rounding.
    EXPECT_GT(clip->samples()[1], 16000);  // 64/128 of full scale
    EXPECT_LT(clip->samples()[2], -16000);
    EXPECT_NEAR(clip->durationSeconds(), 3.0 / 44100, 1e-9);
}

TEST(AudioClip, BadDataIsOneErrorLineAndNoClip) {
    auto good = tbtest::makeWav(44100, 1, 16, {1, 2, 3, 4});
    // Twenty bytes end just after the size field of the fmt chunk, before any format value.
    std::vector<std::uint8_t> truncated(good.begin(), good.begin() + 20);
    std::vector<std::uint8_t> wrongMagic = good;
    wrongMagic[0] = 'X';
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases{
        {"empty", {}},
        {"garbage", std::vector<std::uint8_t>(100, 0xAB)},
        {"truncated header", truncated},
        {"not RIFF", wrongMagic},
    };
    for (const auto& [label, bytes] : cases) {
        // A fresh capture for each case keeps its error count separate from the others.
        tb::LogCapture cap;
        EXPECT_EQ(tb::AudioClip::fromMemory(label, bytes), nullptr) << label;
        EXPECT_EQ(cap.errorCount(), 1) << label;
        EXPECT_TRUE(cap.containsError(label)) << label;  // the line names the clip
    }
}

TEST(AudioClip, MissingFileAndBadLayoutAreLogged) {
    tb::LogCapture cap;
    EXPECT_EQ(tb::AudioClip::fromFile("gone", "/nonexistent/gone.wav"), nullptr);
    EXPECT_TRUE(cap.containsError("gone"));
    // Three samples cannot be divided into whole stereo frames.
    EXPECT_EQ(tb::AudioClip::fromSamples("odd", 44100, 2, {1, 2, 3}), nullptr);
    EXPECT_EQ(tb::AudioClip::fromSamples("norate", 0, 1, {1}), nullptr);
    EXPECT_EQ(cap.errorCount(), 3);
    EXPECT_NE(tb::AudioClip::fromSamples("ok", 44100, 2, {1, 2, 3, 4}), nullptr);
}

}  // namespace
