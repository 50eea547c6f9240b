#pragma once
// What the sources need from a mixer: one music voice and any number of overlapping cues.
// Every call is valid in every state (no clip, no device); a backend that cannot do
// something logs and returns.
#include "platform/audio/AudioClip.h"

namespace tb {

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    // The music voice holds at most one clip; setting one stops what was playing.
    virtual void setMusicClip(AudioClipPtr clip) = 0;
    // Starts the current clip from its first sample.
    virtual void playMusic() = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // Takes effect at the next playMusic.
    virtual void setMusicLoop(bool loop) = 0;
    // 0..1
    virtual void setMusicVolume(float volume) = 0;
    // True while the clip sounds (not stopped, not paused, not run out).
    virtual bool isMusicPlaying() const = 0;

    // A cue on a voice of its own: it overlaps other cues and the music. volume is the
    // source volume times the cue's scale; a mixer clamps it to its range.
    virtual void playOneShot(AudioClipPtr clip, float volume) = 0;

    // A clip that will be played soon: a mixer may get it ready in the background so that the
    // frame which plays it does not wait. Nothing is heard and no state changes.
    virtual void prepare(const AudioClipPtr& clip) { (void)clip; }
};

}  // namespace tb
