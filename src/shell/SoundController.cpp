/*
 * Plays background music through one looping source and short cues through another. The public
 * operations pass a clip to playMusic or cue, which read the stored switch at that moment and then
 * check that there is something to play with. The constructor registers the operations by name for
 * callers that know only the name. The first controller to wake stays across scene loads, and its
 * sources and clips should be set before that.
 */
#include "shell/SoundController.h"

#include "platform/audio/ClipLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "shell/Constant.h"

SoundController::SoundController() {
    // Callers use the string, so renaming a method does not change what they ask for; the two have
    // to be kept in step by hand.
    ops_.add("MenuMusicPlay", [this] { MenuMusicPlay(); });
    ops_.add("BackGround", [this] { BackGround(); });
    ops_.add("BackGround2", [this] { BackGround2(); });
    ops_.add("StopMusicPlay", [this] { StopMusicPlay(); });
    ops_.add("PauseMusicPlay", [this] { PauseMusicPlay(); });
    ops_.add("ResumeMusicPlay", [this] { ResumeMusicPlay(); });
    ops_.add("ButtonClickPlay", [this] { ButtonClickPlay(); });
    ops_.add("ButtonClickPlay2", [this] { ButtonClickPlay2(); });
    ops_.add("MenuStart", [this] { MenuStart(); });
    ops_.add("Jump", [this] { Jump(); });
    ops_.add("Hit", [this] { Hit(); });
    ops_.add("GameOver", [this] { GameOver(); });
    ops_.add("Logo", [this] { Logo(); });
    ops_.add("LevelComplete", [this] { LevelComplete(); });
    ops_.add("Playbtn", [this] { Playbtn(); });
}

void SoundController::awake() {
    // The Ref reads as null when the earlier controller has been destroyed, so the next one to
    // wake can take its place.
    SoundController* current = instance_.get();
    if (!current) {
        runtime().keepAcrossLoads(&gameObject());
        instance_ = this;
        // The menu's music starts in the frame "Main" starts and the editor's when a character
        // is chosen; converting them then would lengthen those frames.
        if (audioLoop) {
            audioLoop->prepare(menuMusic);
            audioLoop->prepare(inGame);
        }
    } else if (current != this) {
        // The scene brought its own controller; the first one's music goes on untouched.
        runtime().destroy(&gameObject());
    }
}

// The switch is read only when a track is started. Turning it off does not by itself silence a
// track that is already playing; that takes one of the control methods.
void SoundController::playMusic(const tb::AudioClipPtr& clip, std::string_view what) {
    if (!Constant::IsMusicOn(runtime())) return;
    if (!audioLoop) {
        tb::Log::infof("SoundController.{}: no music source", what);
        return;
    }
    audioLoop->setClip(clip);
    audioLoop->play();
}

// The switch comes first, so a player who turned sounds off causes no log lines about a missing
// source or clip. `what` serves only to name the operation in those lines.
void SoundController::cue(const tb::AudioClipPtr& clip, float volumeScale, std::string_view what) {
    if (!Constant::IsSoundOn(runtime())) return;
    if (!audioPlayOneShoot) {
        tb::Log::infof("SoundController.{}: no cue source", what);
        return;
    }
    if (!clip) {
        tb::Log::infof("SoundController.{}: no clip", what);
        return;
    }
    audioPlayOneShoot->playOneShot(clip, volumeScale);
}

void SoundController::MenuMusicPlay() {
    playMusic(menuMusic, "MenuMusicPlay");
}
void SoundController::BackGround() {
    playMusic(inGame, "BackGround");
}
void SoundController::BackGround2() {
    playMusic(backGround, "BackGround2");
}

// The control methods ignore the music switch, so music that is still playing can be halted after
// the switch has gone off.
void SoundController::StopMusicPlay() {
    if (!audioLoop) return;
    audioLoop->stop();
    audioLoop->pause();
}
void SoundController::PauseMusicPlay() {
    if (audioLoop) audioLoop->pause();
}
void SoundController::ResumeMusicPlay() {
    if (audioLoop) audioLoop->resume();
}

void SoundController::ButtonClickPlay() {
    cue(btnClickSound, 1, "ButtonClickPlay");
}
void SoundController::ButtonClickPlay2() {
    cue(btnClickSound2, 1, "ButtonClickPlay2");
}
void SoundController::MenuStart() {
    cue(menuStart, 1, "MenuStart");
}
void SoundController::Jump() {
    cue(jump, 1, "Jump");
}
void SoundController::Hit() {
    cue(hit, 1, "Hit");
}
void SoundController::GameOver() {
    cue(gameOver, 1, "GameOver");
}
void SoundController::Logo() {
    // Logo, LevelComplete and Playbtn ask for a volume scale of 2, against 1 for the other cues.
    cue(logoSound, 2, "Logo");
}
void SoundController::LevelComplete() {
    cue(levelComplete, 2, "LevelComplete");
}
void SoundController::Playbtn() {
    cue(playButtonSound, 2, "Playbtn");
}

void SoundController::setClipsFrom(const tb::ClipLibrary& library) {
    // The strings are lookup keys and must match the library's names exactly, odd spellings
    // included. The table has 14 rows, and the log text below repeats that number, so a new clip
    // means changing both.
    const std::pair<const char*, tb::AudioClipPtr*> fields[] = {
        {"menuMusic", &menuMusic},
        {"inGame", &inGame},
        {"hit", &hit},
        {"btnClickSound", &btnClickSound},
        {"btnClickSound2", &btnClickSound2},
        {"backGround", &backGround},
        {"levelComplete", &levelComplete},
        {"menuStart", &menuStart},
        {"jump", &jump},
        {"gameOver", &gameOver},
        {"logoSound", &logoSound},
        {"playButtonSound", &playButtonSound},
        {"enmeySound", &enmeySound},
        {"PickUp", &PickUp},
    };
    int missing = 0;
    // Each field is overwritten even when nothing is found, so a clip set earlier does not survive
    // a library that lacks it. With 12 of the names present, the line below reports 2 of 14
    // missing.
    for (const auto& [name, field] : fields) {
        *field = library.find(name);
        if (!*field) ++missing;
    }
    if (missing > 0) tb::Log::infof("SoundController: {} of 14 clips missing; those stay silent", missing);
}
