#pragma once
// The two sources a sound component holds: one music voice and one source of cues.
// Both only borrow the backend, which must outlive them.
#include "platform/audio/AudioBackend.h"

namespace tb {

class MusicSource {
  public:
    explicit MusicSource(AudioBackend& backend) : backend_(backend) {}

    // Replaces the clip; what was playing stops.
    void setClip(AudioClipPtr clip);
    // Gets a clip this source will play ready ahead (see AudioBackend::prepare).
    void prepare(const AudioClipPtr& clip) { backend_.prepare(clip); }
    const AudioClipPtr& clip() const { return clip_; }
    // From the first sample, whatever state it was in. No clip: a log line and nothing.
    void play();
    void stop();
    void pause();
    // Continues a paused clip; a stopped source stays stopped.
    void resume();
    // Applies from the next play.
    void setLoop(bool loop);
    bool loop() const { return loop_; }
    void setVolume(float volume);
    float volume() const { return volume_; }
    bool isPlaying() const { return backend_.isMusicPlaying(); }

  private:
    AudioBackend& backend_;
    AudioClipPtr clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
};

class OneShotSource {
  public:
    explicit OneShotSource(AudioBackend& backend) : backend_(backend) {}

    // Plays the clip once at volume() * volumeScale; it overlaps other cues and the music.
    void playOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
    void setVolume(float volume);
    float volume() const { return volume_; }

  private:
    AudioBackend& backend_;
    float volume_ = 1.0f;
};

}  // namespace tb
