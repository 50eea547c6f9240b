/*
 * Plays nothing: it logs each backend call as an event and imitates the music state with a playing
 * and a paused flag. The calls that change state record first and change it afterwards, so an
 * event shows whether music was sounding just before it.
 */
#include "platform/audio/RecordingAudioBackend.h"

namespace tb {

void RecordingAudioBackend::record(AudioEventKind kind, std::string clip, float value) {
    events_.push_back(AudioEvent{kind, std::move(clip), value, isMusicPlaying()});
}

void RecordingAudioBackend::setMusicClip(AudioClipPtr clip) {
    // The name is taken here because the next line moves the clip away.
    record(AudioEventKind::SetMusic, clip ? clip->name() : std::string());
    clip_ = std::move(clip);
    playing_ = false;
    paused_ = false;
}

void RecordingAudioBackend::playMusic() {
    record(AudioEventKind::PlayMusic, musicClip());
    // A play without a clip is still logged, with an empty name, but leaves the music not playing.
    playing_ = clip_ != nullptr;
    paused_ = false;
}

void RecordingAudioBackend::stopMusic() {
    record(AudioEventKind::StopMusic);
    playing_ = false;
    paused_ = false;
}

void RecordingAudioBackend::pauseMusic() {
    record(AudioEventKind::PauseMusic);
    // Pausing stopped music must not leave a paused flag behind.
    if (playing_) paused_ = true;
}

void RecordingAudioBackend::resumeMusic() {
    record(AudioEventKind::ResumeMusic);
    // The playing flag is untouched, so resuming after a stop stays silent.
    paused_ = false;
}

void RecordingAudioBackend::setMusicLoop(bool loop) {
    record(AudioEventKind::SetLoop, {}, loop ? 1.0f : 0.0f);
    loop_ = loop;
}

void RecordingAudioBackend::setMusicVolume(float volume) {
    record(AudioEventKind::SetVolume, {}, volume);
    volume_ = volume;
}

void RecordingAudioBackend::playOneShot(AudioClipPtr clip, float volume) {
    // Cues leave the music flags alone, and the volume is logged as received, without clamping.
    record(AudioEventKind::OneShot, clip ? clip->name() : std::string(), volume);
}

std::vector<AudioEvent> RecordingAudioBackend::eventsOf(AudioEventKind kind) const {
    std::vector<AudioEvent> out;
    for (const auto& e : events_)
        if (e.kind == kind) out.push_back(e);
    return out;
}

std::vector<std::string> RecordingAudioBackend::oneShots() const {
    std::vector<std::string> out;
    for (const auto& e : events_)
        if (e.kind == AudioEventKind::OneShot) out.push_back(e.clip);
    return out;
}

}  // namespace tb
