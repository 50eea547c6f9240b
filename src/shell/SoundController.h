#pragma once
// Background music and short cues. One instance lives across scene loads; any later one removes
// itself. Other behaviours find it by type and call its operations by name.
#include <memory>
#include <string_view>

#include "editor/EditorPorts.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSources.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace tb {
class ClipLibrary;
}

class SoundController : public tb::Behaviour, public editor::SoundCues {
  public:
    SoundController();

    tb::AudioClipPtr menuMusic, inGame, hit, btnClickSound, btnClickSound2, backGround, levelComplete,
        menuStart, jump, gameOver, logoSound, playButtonSound;
    // Set on the object like the others; nothing plays them.
    tb::AudioClipPtr enmeySound, PickUp;

    // The sources are scene data too; without them every operation logs and returns.
    std::unique_ptr<tb::MusicSource> audioLoop;
    std::unique_ptr<tb::OneShotSource> audioPlayOneShoot;

    static inline tb::Ref<SoundController> instance_;

    void awake() override;

    // Music (each only when the music switch is on).
    void MenuMusicPlay();
    void BackGround();
    void BackGround2();
    // Music control (no switch).
    void StopMusicPlay();
    void PauseMusicPlay();
    void ResumeMusicPlay();
    // Cues (each only when the sound switch is on).
    void ButtonClickPlay();
    void ButtonClickPlay2();
    void MenuStart();
    void Jump();
    void Hit();
    void GameOver();
    void Logo();
    void LevelComplete();
    void Playbtn();

    // Fills every clip field from the library by its field name (the names the sound generator
    // writes); a missing clip leaves its field empty, with a log line.
    void setClipsFrom(const tb::ClipLibrary& library);

    std::string_view typeName() const override { return "SoundController"; }

  private:
    void playMusic(const tb::AudioClipPtr& clip, std::string_view what);
    void cue(const tb::AudioClipPtr& clip, float volumeScale, std::string_view what);
};
