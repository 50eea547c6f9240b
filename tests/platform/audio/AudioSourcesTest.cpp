/*
 * Drives a music source and a one-shot source that share one recording backend, then checks both
 * the state the sources report and the events the backend noted. Music is stateful: a clip is set
 * first, and play, pause, resume and stop then act on it. Cues carry their clip and volume with
 * each call and must leave the music alone.
 */
#include "platform/audio/AudioSources.h"

#include <cmath>

#include <gtest/gtest.h>

#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Log.h"

namespace {

using tb::AudioEventKind;

tb::AudioClipPtr clip(const char* name) {
    return tb::AudioClip::fromSamples(name, 44100, 1, {0, 100, 0});
}

// The backend is declared before the sources because they take it at construction. Members are
// destroyed in reverse order, so it also outlives them.
struct Sources : ::testing::Test {
    tb::RecordingAudioBackend backend;
    tb::MusicSource music{backend};
    tb::OneShotSource cues{backend};
    tb::AudioClipPtr menu = clip("menuMusic");
    tb::AudioClipPtr editor = clip("inGame");
};

TEST_F(Sources, SwitchingMusicReplacesTheClipAndPlaysTheNewOneFromTheStart) {
    music.setLoop(true);
    music.setClip(menu);
    music.play();
    EXPECT_TRUE(music.isPlaying());
    // Drops the setup events so that the indexes below start at the switch. The loop flag set
    // earlier must still hold at the end.
    backend.clear();

    music.setClip(editor);
    EXPECT_FALSE(music.isPlaying());  // the old clip stops when replaced
    music.play();

    ASSERT_EQ(backend.events().size(), 2u);
    EXPECT_EQ(backend.events()[0].kind, AudioEventKind::SetMusic);
    EXPECT_EQ(backend.events()[0].clip, "inGame");
    EXPECT_EQ(backend.events()[1].kind, AudioEventKind::PlayMusic);
    EXPECT_EQ(backend.events()[1].clip, "inGame");
    EXPECT_EQ(backend.musicClip(), "inGame");
    EXPECT_TRUE(backend.musicLoop());
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(music.clip(), editor);
}

TEST_F(Sources, CuesOverlapEachOtherAndTheMusicWithScaledVolume) {
    music.setClip(menu);
    music.play();
    cues.setVolume(0.5f);
    auto click = clip("btnClickSound");
    auto logo = clip("logoSound");

    cues.playOneShot(click);
    // The scale multiplies the source volume, so 0.5 * 2.0 gives the 1.0 expected below.
    cues.playOneShot(logo, 2.0f);
    cues.playOneShot(click);

    auto shots = backend.eventsOf(AudioEventKind::OneShot);
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(backend.oneShots(), (std::vector<std::string>{"btnClickSound", "logoSound", "btnClickSound"}));
    EXPECT_FLOAT_EQ(shots[0].value, 0.5f);
    EXPECT_FLOAT_EQ(shots[1].value, 1.0f);
    for (const auto& shot : shots) EXPECT_TRUE(shot.musicPlaying);
    // Nothing about the music was touched by the cues.
    EXPECT_TRUE(backend.eventsOf(AudioEventKind::StopMusic).empty());
    EXPECT_TRUE(backend.eventsOf(AudioEventKind::PauseMusic).empty());
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(backend.musicClip(), "menuMusic");
}

TEST_F(Sources, PauseResumeStop) {
    music.setClip(menu);
    music.play();
    music.pause();
    EXPECT_FALSE(music.isPlaying());
    EXPECT_TRUE(backend.musicPaused());
    music.resume();
    EXPECT_TRUE(music.isPlaying());

    // Stop then pause: resuming does not bring a stopped clip back; only play does.
    music.stop();
    music.pause();
    music.resume();
    EXPECT_FALSE(music.isPlaying());
    // Stop keeps the clip set, so play works again without another setClip.
    music.play();
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(backend.musicClip(), "menuMusic");
}

TEST_F(Sources, VolumeIsClampedAndRecorded) {
    tb::LogCapture cap;
    music.setVolume(0.25f);
    EXPECT_FLOAT_EQ(backend.musicVolume(), 0.25f);
    music.setVolume(3.0f);
    EXPECT_FLOAT_EQ(music.volume(), 1.0f);
    music.setVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(music.volume(), 0.0f);
    EXPECT_EQ(cap.errorCount(), 1);
    // The three calls log one error between them, yet each still reaches the backend as an event.
    EXPECT_EQ(backend.eventsOf(AudioEventKind::SetVolume).size(), 3u);
}

TEST_F(Sources, MissingClipsAreLoggedAndPlayNothing) {
    tb::LogCapture cap;
    music.play();
    cues.playOneShot(nullptr);
    cues.playOneShot(clip("hit"), -1.0f);  // a bad scale falls back to 1
    EXPECT_TRUE(backend.eventsOf(AudioEventKind::PlayMusic).empty());
    EXPECT_FALSE(music.isPlaying());
    // This looks at lines of any level, while the cue check below insists on an error.
    EXPECT_TRUE(cap.contains("no clip"));
    EXPECT_TRUE(cap.containsError("cue with no clip"));
    ASSERT_EQ(backend.oneShots(), std::vector<std::string>{"hit"});
    // The null cue recorded no event, so index 0 is the "hit" cue, at full volume despite its
    // scale of -1.
    EXPECT_FLOAT_EQ(backend.eventsOf(AudioEventKind::OneShot)[0].value, 1.0f);
}

}  // namespace
