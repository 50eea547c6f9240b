#include "platform/audio/SdlMixerBackend.h"

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/audio/AudioSources.h"
#include "platform/core/Log.h"

namespace {

// Sets SDL_AUDIODRIVER for one test and puts back what was there.
class DriverEnv {
  public:
    explicit DriverEnv(const char* value) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) previous_ = old;
        ::setenv("SDL_AUDIODRIVER", value, 1);
    }
    ~DriverEnv() {
        if (previous_)
            ::setenv("SDL_AUDIODRIVER", previous_->c_str(), 1);
        else
            ::unsetenv("SDL_AUDIODRIVER");
    }

  private:
    std::optional<std::string> previous_;
};

tb::AudioClipPtr tone(const char* name, int frames) {
    std::vector<std::int16_t> s(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        s[static_cast<std::size_t>(i)] = static_cast<std::int16_t>((i % 100) * 50);
    return tb::AudioClip::fromSamples(name, 22050, 1, std::move(s));
}

// Every operation, in the order a session might make them; none may fail or crash.
void driveEverything(tb::SdlMixerBackend& backend) {
    tb::MusicSource music(backend);
    tb::OneShotSource cues(backend);
    music.play();  // no clip yet
    music.setLoop(true);
    music.setVolume(0.5f);
    music.setClip(tone("menuMusic", 22050 * 2));
    music.play();
    EXPECT_TRUE(music.isPlaying());
    cues.playOneShot(tone("hit", 22050), 1.0f);
    cues.playOneShot(tone("logoSound", 22050), 2.0f);
    EXPECT_TRUE(music.isPlaying());  // cues never take the music's voice
    music.pause();
    EXPECT_FALSE(music.isPlaying());
    music.resume();
    EXPECT_TRUE(music.isPlaying());
    music.stop();
    music.pause();
    music.resume();
    EXPECT_FALSE(music.isPlaying());
    music.setClip(tone("inGame", 22050));
    music.play();
    EXPECT_TRUE(music.isPlaying());
}

TEST(SdlMixerBackend, OpensOnTheDummyDriverAndOverlapsCues) {
    DriverEnv env("dummy");
    tb::LogCapture cap;
    tb::SdlMixerBackend backend(4);
    ASSERT_NE(backend.mode(), tb::SdlMixerBackend::Mode::Off);
    EXPECT_EQ(backend.driver(), "dummy");
    EXPECT_EQ(cap.errorCount(), 0);

    auto cue = tone("btnClickSound", 22050);
    backend.playOneShot(cue, 1.0f);
    backend.playOneShot(cue, 1.0f);
    EXPECT_EQ(backend.cuesPlaying(), 2);
    // More cues than voices: the newest still sounds, the count stays at the voice limit.
    for (int i = 0; i < 6; ++i) backend.playOneShot(cue, 0.3f);
    EXPECT_EQ(backend.cuesPlaying(), 4);

    driveEverything(backend);
}

TEST(SdlMixerBackend, WithNoDeviceRunsSilentWithOneLogLine) {
    DriverEnv env("no-such-audio-driver");
    tb::LogCapture cap;
    {
        tb::SdlMixerBackend backend;
        EXPECT_EQ(backend.mode(), tb::SdlMixerBackend::Mode::Silent);  // reopened on the dummy driver
        EXPECT_EQ(backend.driver(), "dummy");
        EXPECT_EQ(cap.count("runs silent"), 1);
        driveEverything(backend);
    }
    EXPECT_EQ(cap.count("runs silent"), 1);
    EXPECT_EQ(cap.errorCount(), 0);
}

}  // namespace
