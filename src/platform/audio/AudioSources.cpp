/*
 * Puts checks and remembered settings between a sound component and the backend that does the
 * playing. The music source keeps its clip, loop flag and volume and forwards each change at once;
 * the cue source keeps only a volume, which it multiplies into each cue.
 */
#include "platform/audio/AudioSources.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace tb {

namespace {
// Tested before the clamp because std::clamp lets NaN through; infinities also become 0 rather
// than full volume.
float checkedVolume(float volume, const char* who) {
    if (!std::isfinite(volume)) {
        Log::errorf("{}: volume is not a number; using 0", who);
        return 0.0f;
    }
    return std::clamp(volume, 0.0f, 1.0f);
}
}  // namespace

void MusicSource::setClip(AudioClipPtr clip) {
    clip_ = std::move(clip);
    backend_.setMusicClip(clip_);
}

void MusicSource::play() {
    if (!clip_) {
        Log::info("MusicSource: play with no clip; nothing plays");
        return;
    }
    backend_.playMusic();
}

void MusicSource::stop() {
    backend_.stopMusic();
}

void MusicSource::pause() {
    backend_.pauseMusic();
}

void MusicSource::resume() {
    backend_.resumeMusic();
}

void MusicSource::setLoop(bool loop) {
    loop_ = loop;
    backend_.setMusicLoop(loop);
}

void MusicSource::setVolume(float volume) {
    volume_ = checkedVolume(volume, "MusicSource");
    backend_.setMusicVolume(volume_);
}

void OneShotSource::playOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip) {
        Log::error("OneShotSource: cue with no clip; nothing plays");
        return;
    }
    // Only negative or non-finite scales are replaced. One above 1 passes, so 0.5 * 1.5 reaches
    // the backend as 0.75.
    if (!std::isfinite(volumeScale) || volumeScale < 0.0f) {
        Log::errorf("OneShotSource: bad volume scale for '{}'; using 1", clip->name());
        volumeScale = 1.0f;
    }
    backend_.playOneShot(clip, volume_ * volumeScale);
}

void OneShotSource::setVolume(float volume) {
    // Nothing is sent to the backend, so cues already sounding keep their level.
    volume_ = checkedVolume(volume, "OneShotSource");
}

}  // namespace tb
