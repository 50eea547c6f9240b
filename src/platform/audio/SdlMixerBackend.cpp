/*
 * Plays music and cues through SDL_mixer, all as chunks converted once to the device's format and
 * cached per clip. A clip may be converted ahead on a background thread; the first play then
 * collects that result, or converts on the spot if there is none. Music has channel 0 to itself
 * and cues share the channels after it. When no device opens, a dummy driver is tried, and if that
 * fails too the calls only keep track of the music state.
 */
#include "platform/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"

namespace tb {

namespace {
constexpr int kMusicChannel = 0;

// Adding 0.5 rounds to the nearest of the mixer's 0..128 steps: 0.7 gives 89.6, then 90.1, so 90.
int mixVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}
}  // namespace

// One cached conversion. Holding the clip keeps its address from being reused, which matters
// because the cache is keyed by that address.
struct SdlMixerBackend::Converted {
    AudioClipPtr clip;
    Uint8* buffer = nullptr;
    Mix_Chunk* chunk = nullptr;
    ~Converted() {
        if (chunk) Mix_FreeChunk(chunk);  // halts any channel still playing it
        // Freed after the chunk, which points into this buffer without owning it.
        SDL_free(buffer);
    }
};

// At least one cue voice is forced, since voice stealing takes a remainder by this count.
SdlMixerBackend::SdlMixerBackend(int cueVoices) : cueVoices_(std::max(1, cueVoices)) {
    std::string reason;
    if (open(reason)) {
        mode_ = Mode::Device;
        return;
    }
    // No device (CI, servers): the dummy driver accepts everything and plays nothing.
    const char* previous = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    // Copied, because changing the hint can free the string SDL returned.
    std::string saved = previous ? previous : "";
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    std::string dummyReason;
    bool ok = open(dummyReason);
    // The override is lifted so that it does not stay in force for later audio opens. An earlier
    // hint is put back by hand unless the environment variable already supplies it.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!saved.empty() && !SDL_getenv("SDL_AUDIODRIVER")) SDL_SetHint(SDL_HINT_AUDIODRIVER, saved.c_str());
    if (ok) {
        mode_ = Mode::Silent;
        Log::infof("Audio: no sound device ({}); the game runs silent", reason);
    } else {
        mode_ = Mode::Off;
        Log::infof("Audio: no sound device ({}; dummy driver: {}); the game runs silent", reason,
                   dummyReason);
    }
}

SdlMixerBackend::~SdlMixerBackend() {
    close();
}

bool SdlMixerBackend::open(std::string& reason) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
        return false;
    }
    subsystemUp_ = true;
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        reason = Mix_GetError();
        // Undoes the subsystem start so the dummy attempt begins from nothing; the reason was read
        // first, before another SDL call could change it.
        close();
        return false;
    }
    mixerUp_ = true;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // The device may not run at what was asked for, and conversions must target what it really
    // uses.
    Mix_QuerySpec(&frequency, &format, &channels);
    deviceRate_ = frequency;
    deviceFormat_ = format;
    deviceChannels_ = channels;
    Mix_AllocateChannels(1 + cueVoices_);
    Mix_ReserveChannels(1);  // channel 0 is the music's
    const char* name = SDL_GetCurrentAudioDriver();
    driver_ = name ? name : "";
    return true;
}

void SdlMixerBackend::close() {
    // Comes first because background conversions use this object and its device format; this waits
    // for them to end.
    dropPrepared();
    if (mixerUp_) {
        Mix_HaltChannel(-1);
        // Chunks are freed while the mixer is still open, since freeing one works on its channels.
        converted_.clear();
        Mix_CloseAudio();
        mixerUp_ = false;
    }
    converted_.clear();
    if (subsystemUp_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemUp_ = false;
    }
    driver_.clear();
}

// Gives either a buffer the caller must release with SDL_free, or an error text. The text is built
// here because SDL keeps its last error per thread, and the caller may be on another one.
SdlMixerBackend::Samples SdlMixerBackend::convert(const AudioClipPtr& clip) const {
    // Runs on a thread of prepare()'s as well: it reads only the clip and the device format.
    Samples out;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels()), clip->sampleRate(),
                          deviceFormat_, static_cast<Uint8>(deviceChannels_), deviceRate_) < 0) {
        out.error = fmt::format("Audio: clip '{}' cannot be converted for the device: {}", clip->name(),
                                SDL_GetError());
        return out;
    }
    const auto bytes = clip->samples().size() * sizeof(std::int16_t);
    if (bytes == 0) {
        out.error = fmt::format("Audio: clip '{}' has no samples", clip->name());
        return out;
    }
    // len_mult leaves room for growth: 1000 bytes of mono turned into stereo at the same rate need
    // 2000.
    auto* buffer = static_cast<Uint8*>(SDL_malloc(bytes * static_cast<std::size_t>(cvt.len_mult)));
    if (!buffer) {
        out.error = fmt::format("Audio: out of memory converting clip '{}'", clip->name());
        return out;
    }
    std::memcpy(buffer, clip->samples().data(), bytes);
    Uint32 length = static_cast<Uint32>(bytes);
    if (cvt.needed) {
        cvt.buf = buffer;
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) < 0) {
            out.error = fmt::format("Audio: clip '{}' failed to convert: {}", clip->name(), SDL_GetError());
            SDL_free(buffer);
            return out;
        }
        // The buffer size was only an upper bound; this is the length actually produced.
        length = static_cast<Uint32>(cvt.len_cvt);
    }
    out.buffer = buffer;
    out.length = length;
    return out;
}

void SdlMixerBackend::prepare(const AudioClipPtr& clip) {
#ifdef __EMSCRIPTEN__
    // The page's threads come from a fixed pool the workers already use; the first play converts.
    (void)clip;
    return;
#endif
    if (!mixerUp_ || !clip) return;
    // A clip already converted or under way is not started twice.
    if (converted_.count(clip.get()) || preparing_.count(clip.get())) return;
    // The task holds its own reference to the clip, so the samples survive even if the caller lets
    // go.
    preparing_.emplace(clip.get(), std::async(std::launch::async, [this, clip] { return convert(clip); }));
}

void SdlMixerBackend::dropPrepared() {
    // get() blocks until the conversion ends, then the unclaimed buffer is freed here, as no cache
    // entry owns it.
    for (auto& [clip, pending] : preparing_) SDL_free(pending.get().buffer);
    preparing_.clear();
}

// Looks in the cache, then among the background conversions, then converts on the calling thread.
// Failures are not cached, so the next play of that clip tries again and logs again.
Mix_Chunk* SdlMixerBackend::chunkFor(const AudioClipPtr& clip) {
    if (!mixerUp_ || !clip) return nullptr;
    auto found = converted_.find(clip.get());
    if (found != converted_.end()) return found->second->chunk;

    Samples samples;
    if (auto pending = preparing_.find(clip.get()); pending != preparing_.end()) {
        samples = pending->second.get();  // usually long done: it started during the loading screen
        // A future gives its result only once, so the entry goes; from here the buffer belongs to
        // this function.
        preparing_.erase(pending);
    } else {
        samples = convert(clip);
    }
    if (!samples.buffer) {
        Log::error(samples.error);
        return nullptr;
    }
    auto entry = std::make_unique<Converted>();
    entry->clip = clip;
    entry->buffer = static_cast<Uint8*>(samples.buffer);
    // The mixer plays straight from this buffer without copying, so the entry must outlive the
    // playback.
    entry->chunk = Mix_QuickLoad_RAW(entry->buffer, samples.length);
    if (!entry->chunk) {
        Log::errorf("Audio: clip '{}' could not be handed to the mixer: {}", clip->name(), Mix_GetError());
        return nullptr;
    }
    Mix_Chunk* chunk = entry->chunk;
    converted_.emplace(clip.get(), std::move(entry));
    return chunk;
}

void SdlMixerBackend::setMusicClip(AudioClipPtr clip) {
    stopMusic();
    musicClip_ = std::move(clip);
}

void SdlMixerBackend::playMusic() {
    if (!musicClip_) {
        Log::info("Audio: music play asked with no clip set");
        return;
    }
    // Set before the chunk is fetched, so that without a mixer the music still reports as playing.
    musicPlaying_ = true;
    musicPaused_ = false;
    Mix_Chunk* chunk = chunkFor(musicClip_);
    if (!chunk) return;
    // A play always restarts from the first sample, even when the same clip is sounding.
    Mix_HaltChannel(kMusicChannel);
    Mix_Volume(kMusicChannel, mixVolume(musicVolume_));
    // The mixer counts extra repeats: -1 loops without end, 0 plays once.
    if (Mix_PlayChannel(kMusicChannel, chunk, musicLoop_ ? -1 : 0) < 0)
        Log::errorf("Audio: music '{}' did not start: {}", musicClip_->name(), Mix_GetError());
}

void SdlMixerBackend::stopMusic() {
    musicPlaying_ = false;
    musicPaused_ = false;
    if (mixerUp_) {
        Mix_HaltChannel(kMusicChannel);
    }
}

void SdlMixerBackend::pauseMusic() {
    if (musicPlaying_) musicPaused_ = true;
    if (mixerUp_) Mix_Pause(kMusicChannel);
}

void SdlMixerBackend::resumeMusic() {
    musicPaused_ = false;
    if (mixerUp_) Mix_Resume(kMusicChannel);
}

void SdlMixerBackend::setMusicLoop(bool loop) {
    // Only read when music starts, so a clip already playing keeps its old setting.
    musicLoop_ = loop;
}

void SdlMixerBackend::setMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (mixerUp_) Mix_Volume(kMusicChannel, mixVolume(musicVolume_));
}

bool SdlMixerBackend::isMusicPlaying() const {
    // Without a mixer nothing runs out, so even an unlooped clip counts as playing until it is
    // stopped or paused.
    if (!mixerUp_) return musicPlaying_ && !musicPaused_;
    // The mixer is asked rather than the flags, which stay set when a clip ends by itself. A
    // paused channel still counts as playing there, hence the second test.
    return Mix_Playing(kMusicChannel) != 0 && Mix_Paused(kMusicChannel) == 0;
}

void SdlMixerBackend::playOneShot(AudioClipPtr clip, float volume) {
    if (!clip) {
        Log::error("Audio: one-shot asked with no clip");
        return;
    }
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return;
    // A free cue voice if there is one, else the next in turn: a new cue beats an old one.
    int channel = -1;
    for (int i = 0; i < cueVoices_; ++i) {
        int c = firstCueChannel() + i;
        if (!Mix_Playing(c)) {
            channel = c;
            break;
        }
    }
    if (channel < 0) {
        // With three voices all busy, successive cues take over voices 0, 1, 2 and then 0 again.
        channel = firstCueChannel() + nextCue_;
        nextCue_ = (nextCue_ + 1) % cueVoices_;
        Mix_HaltChannel(channel);
    }
    // Set for each cue, because a channel keeps the volume of the one before.
    Mix_Volume(channel, mixVolume(volume));
    if (Mix_PlayChannel(channel, chunk, 0) < 0)
        Log::errorf("Audio: cue '{}' did not start: {}", clip->name(), Mix_GetError());
}

}  // namespace tb

namespace tb {

// Counts busy cue channels only; the music channel is left out.
int SdlMixerBackend::cuesPlaying() const {
    if (!mixerUp_) return 0;
    int count = 0;
    for (int i = 0; i < cueVoices_; ++i)
        if (Mix_Playing(firstCueChannel() + i)) ++count;
    return count;
}

}  // namespace tb
