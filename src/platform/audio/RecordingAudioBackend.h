#pragma once
// Test backend: keeps the music state and a list of everything asked of it.
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace tb {

enum class AudioEventKind {
    SetMusic,
    PlayMusic,
    StopMusic,
    PauseMusic,
    ResumeMusic,
    SetLoop,
    SetVolume,
    OneShot
};

struct AudioEvent {
    AudioEventKind kind;
    std::string clip;           // clip name for SetMusic, PlayMusic and OneShot ("" when none)
    float value = 0.0f;         // volume for SetVolume and OneShot, 1/0 for SetLoop
    bool musicPlaying = false;  // whether the music was sounding when the event arrived
};

class RecordingAudioBackend : public AudioBackend {
  public:
    void setMusicClip(AudioClipPtr clip) override;
    void playMusic() override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicLoop(bool loop) override;
    void setMusicVolume(float volume) override;
    bool isMusicPlaying() const override { return playing_ && !paused_; }
    void playOneShot(AudioClipPtr clip, float volume) override;

    const std::vector<AudioEvent>& events() const { return events_; }
    void clear() { events_.clear(); }
    // Events of one kind, in order.
    std::vector<AudioEvent> eventsOf(AudioEventKind kind) const;
    // Names of the cues played so far, in order.
    std::vector<std::string> oneShots() const;

    // The music as it stands: clip name ("" for none), paused, loop flag, volume.
    std::string musicClip() const { return clip_ ? clip_->name() : std::string(); }
    bool musicPaused() const { return paused_; }
    bool musicLoop() const { return loop_; }
    float musicVolume() const { return volume_; }

  private:
    void record(AudioEventKind kind, std::string clip = {}, float value = 0.0f);

    std::vector<AudioEvent> events_;
    AudioClipPtr clip_;
    bool playing_ = false;
    bool paused_ = false;
    bool loop_ = false;
    float volume_ = 1.0f;
};

}  // namespace tb
