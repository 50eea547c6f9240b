#pragma once
// The desktop mixer. Music sits on a reserved channel so cues never take it; cues use the
// rest. With no sound device the mixer is reopened on SDL's dummy driver (one log line), so
// every call keeps its normal path; if even that fails, calls only keep the music state.
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;

namespace tb {

class SdlMixerBackend : public AudioBackend {
  public:
    enum class Mode { Device, Silent, Off };

    // cueVoices: how many cues may sound at once (the oldest is cut beyond that).
    explicit SdlMixerBackend(int cueVoices = 15);
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    // Device: real output. Silent: the dummy driver mixes into nothing. Off: no mixer at all.
    Mode mode() const { return mode_; }
    // The SDL driver in use ("" when off).
    const std::string& driver() const { return driver_; }

    void setMusicClip(AudioClipPtr clip) override;
    void playMusic() override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicLoop(bool loop) override;
    void setMusicVolume(float volume) override;
    bool isMusicPlaying() const override;
    void playOneShot(AudioClipPtr clip, float volume) override;
    // Converts the clip to the device's format on a thread of its own.
    void prepare(const AudioClipPtr& clip) override;

    // Cue voices sounding right now (0 when off).
    int cuesPlaying() const;

  private:
    struct Converted;
    // A clip in the device's format, not yet handed to the mixer; buffer is SDL_malloc'd and
    // null with error set when the conversion failed.
    struct Samples {
        void* buffer = nullptr;
        std::uint32_t length = 0;
        std::string error;
    };
    Samples convert(const AudioClipPtr& clip) const;
    void dropPrepared();
    bool open(std::string& reason);
    void close();
    Mix_Chunk* chunkFor(const AudioClipPtr& clip);
    int firstCueChannel() const { return 1; }

    Mode mode_ = Mode::Off;
    std::string driver_;
    bool subsystemUp_ = false;
    bool mixerUp_ = false;
    int cueVoices_;
    int deviceRate_ = 0;
    std::uint16_t deviceFormat_ = 0;
    int deviceChannels_ = 0;

    AudioClipPtr musicClip_;
    bool musicLoop_ = false;
    bool musicPlaying_ = false;  // state kept for Off mode
    bool musicPaused_ = false;
    float musicVolume_ = 1.0f;
    int nextCue_ = 0;

    // Clips converted to the device format, kept while the backend lives (the game's clip
    // set is small and fixed; holding the clip keeps a playing chunk valid).
    std::unordered_map<const AudioClip*, std::unique_ptr<Converted>> converted_;
    // Conversions started by prepare(), collected by the first play.
    std::unordered_map<const AudioClip*, std::future<Samples>> preparing_;
};

}  // namespace tb
