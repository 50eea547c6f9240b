/*
 * Checks the synthesized sounds as raw float samples first, then as WAV files read back by the
 * clip loader and library. Cues must be short and begin and end near silence, while music must be
 * whole bars that loop without a click. The last tests write the full set to a scratch folder and
 * provoke a folder that cannot be created.
 */
#include "soundgen/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <future>

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/TestWav.h"
#include "platform/core/Log.h"

namespace {

namespace sg = tb::soundgen;

// Clips named here are held to the loop rules; all other names are held to the cue rules.
const std::vector<std::string> kMusic{"menuMusic", "inGame", "backGround"};

// Root mean square over the half-open range [from, to). The range must not be empty, or the
// division is by zero. Summing in double keeps precision over long clips.
double rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

TEST(Soundgen, NamesEveryClipTheSoundComponentHolds) {
    EXPECT_EQ(sg::clipNames(),
              (std::vector<std::string>{"menuMusic", "inGame", "backGround", "hit", "btnClickSound",
                                        "btnClickSound2", "levelComplete", "menuStart", "jump", "gameOver",
                                        "logoSound", "playButtonSound", "enmeySound", "PickUp"}));
    EXPECT_TRUE(sg::synthesize("no such clip").samples.empty());
}

TEST(Soundgen, CuesAreShortAndStartAndEndAtSilence) {
    for (const auto& name : sg::clipNames()) {
        if (std::find(kMusic.begin(), kMusic.end(), name) != kMusic.end()) continue;
        auto clip = sg::synthesize(name);
        SCOPED_TRACE(name);
        // Stopping here on a short clip also protects the front() and back() calls below from an
        // empty vector.
        ASSERT_GT(clip.samples.size(), 1000u);
        EXPECT_FALSE(clip.isMusic());
        EXPECT_LE(clip.samples.size(), static_cast<std::size_t>(3 * clip.sampleRate));
        EXPECT_NEAR(clip.samples.front(), 0.0f, 1e-3f);
        EXPECT_NEAR(clip.samples.back(), 0.0f, 1e-3f);
        float peak = 0.0f;
        for (float v : clip.samples) peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 1.0f);
    }
}

TEST(Soundgen, MusicLoopsAreWholeBarsAndJoinWithoutAClick) {
    // Each loop is synthesized on its own thread, so synthesize must allow concurrent calls. The
    // futures are read in the order of kMusic, and get() may be called once on each.
    std::vector<std::future<sg::Clip>> jobs;
    for (const auto& name : kMusic)
        jobs.push_back(std::async(std::launch::async, [name] { return sg::synthesize(name); }));
    for (auto& job : jobs) {
        const sg::Clip clip = job.get();
        SCOPED_TRACE(clip.name);
        ASSERT_TRUE(clip.isMusic());
        const auto& s = clip.samples;
        // A partial bar would shift the beat at every repeat, so the length must be an exact
        // multiple of the bar.
        EXPECT_EQ(s.size(),
                  static_cast<std::size_t>(clip.bars) * static_cast<std::size_t>(clip.samplesPerBar));
        EXPECT_EQ(clip.samplesPerBar % 4, 0);  // four whole beats
        EXPECT_GE(static_cast<double>(s.size()) / clip.sampleRate, 30.0);

        // The jump from the last sample back to the first is no bigger than the music's own
        // largest step, and small in absolute terms.
        float largestStep = 0.0f;
        for (std::size_t i = 1; i < s.size(); ++i)
            largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
        // This is the step a player makes when it wraps from the end to the start; a large one is
        // heard as a click.
        const float seam = std::fabs(s.front() - s.back());
        EXPECT_LE(seam, largestStep);
        EXPECT_LT(seam, 0.05f);

        // No fade: the last and first bars are as full as the loop on the whole.
        const std::size_t bar = static_cast<std::size_t>(clip.samplesPerBar);
        const double whole = rms(s, 0, s.size());
        EXPECT_GT(rms(s, 0, bar), 0.5 * whole);
        EXPECT_GT(rms(s, s.size() - bar, s.size()), 0.5 * whole);
    }
}

TEST(Soundgen, WavRoundTripsThroughTheClipLoader) {
    auto clip = sg::synthesize("levelComplete");
    auto pcm = sg::toPcm16(clip.samples);
    auto wav = sg::encodeWav(pcm, clip.sampleRate);
    auto loaded = tb::AudioClip::fromMemory("levelComplete", wav);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->sampleRate(), 44100);
    EXPECT_EQ(loaded->channels(), 1);
    // Exact equality holds because 16-bit PCM passes through the file without any rescaling.
    EXPECT_EQ(loaded->samples(), pcm);
}

TEST(Soundgen, WritesEveryClipSoTheLibraryLoadsThemAll) {
    tbtest::ScratchDir dir;
    std::string error;
    ASSERT_TRUE(sg::writeAllClips(dir.path() / "sound", error)) << error;

    tb::ClipLibrary library;
    tb::LogCapture cap;
    // The count alone would not show wrong file names, so the loop below also looks up each clip
    // by name.
    EXPECT_EQ(library.loadFolder(dir.path() / "sound"), static_cast<int>(sg::clipNames().size()));
    EXPECT_EQ(cap.errorCount(), 0);
    for (const auto& name : sg::clipNames()) EXPECT_TRUE(library.contains(name)) << name;
    EXPECT_GE(library.find("menuMusic")->durationSeconds(), 30.0);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "sound"))
        EXPECT_EQ(entry.path().extension(), ".wav") << entry.path();  // no temporary left behind
}

TEST(Soundgen, ReportsAFolderItCannotCreate) {
    tbtest::ScratchDir dir;
    // A regular file sits where the parent folder should be, so creation fails whatever
    // permissions the test runs with.
    dir.write("file", {'x'});
    std::string error;
    EXPECT_FALSE(sg::writeAllClips(dir.path() / "file" / "sound", error));
    EXPECT_NE(error.find("cannot create"), std::string::npos);
}

}  // namespace
