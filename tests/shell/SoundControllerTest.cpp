/*
 * Drives a SoundController through its operations and reads the results from the recording audio
 * backend. Cues arrive there as one-shot events, while music shows up as the current clip, a
 * playing flag and play, pause or stop events. The tests cover volume, the two preference
 * switches, overlap, pause against stop, scene reloads and a controller with no audio services.
 * Several tests clear the recorded events first, so that their counts cover just the operations
 * that follow.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "shell/ShellFixture.h"
#include "shell/ShellObjects.h"
#include "shell/SoundController.h"

namespace {

using tb::AudioEventKind;

class SoundControllerTest : public shelltest::ShellTest {
  protected:
    // The base fixture has registered its services by now, so the controller finds the backend and
    // the clips. Clearing afterwards drops whatever its creation recorded.
    SoundControllerTest() {
        sc = &shell::addSoundController(rt);
        audio.clear();
    }
    // The stored value works in reverse of the key's name: 1 switches the sound off, and 0 or a
    // missing key leaves it on.
    void setSwitch(const char* key, int value) { prefs.setInt(key, value); }

    SoundController* sc = nullptr;
};

TEST_F(SoundControllerTest, EachCuePlaysItsClipOnceAtItsVolumeScale) {
    struct Cue {
        const char* op;
        const char* clip;
        float scale;
    };
    const Cue cues[] = {
        {"ButtonClickPlay", "btnClickSound", 1},
        {"ButtonClickPlay2", "btnClickSound2", 1},
        {"MenuStart", "menuStart", 1},
        {"Jump", "jump", 1},
        {"Hit", "hit", 1},
        {"GameOver", "gameOver", 1},
        {"Logo", "logoSound", 2},
        {"LevelComplete", "levelComplete", 2},
        {"Playbtn", "playButtonSound", 2},
    };
    // Half volume shows that the source's volume and the cue's scale are multiplied: "Jump" gives
    // 0.5 * 1 = 0.5 and "Logo" gives 0.5 * 2 = 1.0.
    sc->audioPlayOneShoot->setVolume(0.5f);
    for (const auto& c : cues) {
        audio.clear();
        ASSERT_TRUE(sc->call(c.op)) << c.op;
        // Fatal checks here keep shots[0] from being read when nothing was recorded.
        const auto shots = audio.eventsOf(AudioEventKind::OneShot);
        ASSERT_EQ(shots.size(), 1u) << c.op;
        EXPECT_EQ(shots[0].clip, c.clip) << c.op;
        EXPECT_FLOAT_EQ(shots[0].value, 0.5f * c.scale) << c.op;
    }
}

TEST_F(SoundControllerTest, MusicOperationsRestartTheirClipFromTheStart) {
    // The operation names do not match the clip names: "BackGround" plays inGame, and
    // "BackGround2" plays backGround.
    const std::pair<const char*, const char*> music[] = {
        {"MenuMusicPlay", "menuMusic"}, {"BackGround", "inGame"}, {"BackGround2", "backGround"}};
    for (const auto& [op, clip] : music) {
        audio.clear();
        sc->call(op);
        EXPECT_EQ(audio.musicClip(), clip) << op;
        EXPECT_TRUE(audio.isMusicPlaying()) << op;
        EXPECT_EQ(audio.eventsOf(AudioEventKind::PlayMusic).size(), 1u) << op;
    }
    EXPECT_TRUE(sc->audioLoop->loop()) << "the scene sets the music to repeat";
}

TEST_F(SoundControllerTest, TheSwitchesSilenceMusicAndCuesSeparately) {
    // Missing keys read as on.
    sc->MenuMusicPlay();
    ASSERT_EQ(audio.musicClip(), "menuMusic");

    // Music is already playing at this point, so the test can tell a refused request from one that
    // stops the current clip.
    setSwitch("IsMusicOn", 1);
    audio.clear();
    sc->BackGround();
    EXPECT_EQ(audio.musicClip(), "menuMusic") << "the music already playing goes on";
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_TRUE(audio.events().empty());
    sc->ButtonClickPlay();
    EXPECT_EQ(audio.oneShots().size(), 1u) << "the music switch leaves cues alone";

    setSwitch("IsMusicOn", 0);
    setSwitch("IsSoundOn", 1);
    audio.clear();
    sc->Hit();
    sc->Logo();
    EXPECT_TRUE(audio.oneShots().empty());
    sc->BackGround();
    EXPECT_EQ(audio.musicClip(), "inGame") << "music plays with cues off";

    setSwitch("IsSoundOn", 0);  // read afresh on every request
    sc->Hit();
    // The one shot is this last Hit(); the two requests made while cues were off left nothing
    // behind to play later.
    EXPECT_EQ(audio.oneShots().size(), 1u);
}

TEST_F(SoundControllerTest, CuesOverlapEachOtherAndNeverInterruptTheMusic) {
    sc->BackGround();
    sc->ButtonClickPlay();
    sc->ButtonClickPlay2();
    EXPECT_EQ(audio.oneShots(), (std::vector<std::string>{"btnClickSound", "btnClickSound2"}));
    // Each event carries whether music was playing when it was recorded, which the check of the
    // final state below could not show.
    for (const auto& e : audio.eventsOf(AudioEventKind::OneShot)) EXPECT_TRUE(e.musicPlaying);
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_TRUE(audio.eventsOf(AudioEventKind::StopMusic).empty());
}

TEST_F(SoundControllerTest, StoppedMusicStaysSilentUntilTheNextMusicOperation) {
    sc->MenuMusicPlay();
    // Stop and pause both silence the music, but resume works after a pause and not after a stop.
    sc->StopMusicPlay();
    EXPECT_FALSE(audio.isMusicPlaying());
    sc->ResumeMusicPlay();
    EXPECT_FALSE(audio.isMusicPlaying()) << "resume does not bring back stopped music";
    sc->BackGround2();
    EXPECT_TRUE(audio.isMusicPlaying());
    sc->PauseMusicPlay();
    EXPECT_FALSE(audio.isMusicPlaying());
    sc->ResumeMusicPlay();
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_EQ(audio.musicClip(), "backGround");
}

TEST_F(SoundControllerTest, TheFirstControllerSurvivesLoadsAndLaterOnesRemoveThemselves) {
    // Each load adds another controller beside the one from the fixture, which must survive and
    // remain the registered instance.
    rt.registerScene("Main", 1, [](tb::SceneBuild& build) { shell::addSoundController(build.runtime); });
    EXPECT_EQ(SoundController::instance_.get(), sc);
    sc->MenuMusicPlay();
    audio.clear();
    for (int load = 0; load < 2; ++load) {
        ASSERT_TRUE(rt.loadScene("Main"));
        // The count is taken after two frames, leaving the duplicate from this load time to go.
        rt.step(1.0 / 60.0);
        rt.step(1.0 / 60.0);
        EXPECT_EQ(rt.findObjectsOfType<SoundController>(true).size(), 1u) << "load " << load;
        EXPECT_EQ(rt.findObjectOfType<SoundController>(), sc);
    }
    EXPECT_EQ(SoundController::instance_.get(), sc);
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_EQ(audio.musicClip(), "menuMusic");
    // Events were cleared after the music had started, so an entry of these kinds could come only
    // from the loads.
    for (auto kind : {AudioEventKind::SetMusic, AudioEventKind::PlayMusic, AudioEventKind::StopMusic,
                      AudioEventKind::PauseMusic})
        EXPECT_TRUE(audio.eventsOf(kind).empty()) << "the music was never interrupted";
}

TEST_F(SoundControllerTest, WithoutSourcesOrClipsEveryOperationJustLogs) {
    // Both services are withdrawn before the controller is created, so its setup finds neither a
    // backend nor clips.
    rt.services().set<tb::AudioBackend>(nullptr);
    rt.services().set<tb::ClipLibrary>(nullptr);
    auto& silent = shell::addSoundController(rt);  // a duplicate: it removes itself at once
    EXPECT_EQ(silent.audioLoop, nullptr);
    // Goes through the operation table, so an operation added later is covered without a change
    // here.
    for (const auto& op : silent.ops().all()) EXPECT_TRUE(op.call(std::any{})) << tb::opName(op.id);
    EXPECT_TRUE(log.contains("no audio backend"));
    EXPECT_TRUE(audio.events().empty());
}

}  // namespace
