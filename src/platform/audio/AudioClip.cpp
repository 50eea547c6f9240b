/*
 * Turns WAV data, or samples already decoded, into immutable 16-bit clips at the source's own rate
 * and channel count. File and memory input both end in one shared SDL decode step, the file being
 * read whole into memory first; ready-made samples skip SDL and only have their layout checked. A
 * failure logs one line and gives nullptr, so a caller that gets a clip can rely on a positive
 * rate and channel count.
 */
#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <cstring>
#include <fstream>

#include "platform/core/Log.h"

namespace tb {

namespace {

// Decodes through SDL (no subsystem needed) and converts to 16-bit at the source rate.
std::shared_ptr<AudioClip> decode(std::string name, SDL_RWops* rw, const std::string& where) {
    if (!rw) {
        Log::errorf("Audio clip '{}' could not be read from {}: {}", name, where, SDL_GetError());
        return nullptr;
    }
    SDL_AudioSpec wav{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 hands rw to SDL, which closes it on success and on failure, so no path here frees it.
    if (!SDL_LoadWAV_RW(rw, 1, &wav, &buffer, &length)) {
        Log::errorf("Audio clip '{}' is not a usable WAV ({}): {}", name, where, SDL_GetError());
        return nullptr;
    }
    // Clip durations divide by both values, so a zero must not get through.
    if (wav.channels == 0 || wav.freq <= 0) {
        SDL_FreeWAV(buffer);
        Log::errorf("Audio clip '{}' has no channels or rate ({})", name, where);
        return nullptr;
    }
    SDL_AudioCVT cvt;
    // Channels and rate are the same on both sides, so only the sample format can change.
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, wav.channels, wav.freq) <
        0) {
        SDL_FreeWAV(buffer);
        Log::errorf("Audio clip '{}' has a sample format we cannot convert ({}): {}", name, where,
                    SDL_GetError());
        return nullptr;
    }
    // SDL converts in place, so the buffer needs room for the largest stage: 1000 bytes of 8-bit
    // sound have a len_mult of 2 and grow to 2000.
    std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
    if (length > 0) std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    std::size_t bytes = length;
    if (cvt.needed) {
        cvt.buf = work.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) < 0) {
            Log::errorf("Audio clip '{}' failed to convert ({}): {}", name, where, SDL_GetError());
            return nullptr;
        }
        bytes = static_cast<std::size_t>(cvt.len_cvt);
    }
    // The division drops a trailing partial frame: 10 bytes of stereo at 4 bytes a frame give 2
    // frames, so 4 samples are kept.
    std::size_t frameBytes = sizeof(std::int16_t) * wav.channels;
    std::vector<std::int16_t> samples((bytes / frameBytes) * wav.channels);
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(std::int16_t));
    return std::make_shared<AudioClip>(std::move(name), wav.freq, wav.channels, std::move(samples));
}

}  // namespace

// Checks nothing itself; the factories validate first, because frameCount() divides by the channel
// count.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::fromFile(std::string name, const std::filesystem::path& path) {
    // Read it ourselves so a missing file and a bad file get distinct log lines.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        Log::errorf("Audio clip '{}' could not be opened: {}", name, path.string());
        return nullptr;
    }
    // The stream was opened at its end, so the position is the size; a failed tellg gives -1 and
    // is refused below. The 1 GiB cap also keeps the size within the int SDL takes.
    const auto size = static_cast<std::streamoff>(in.tellg());
    if (size <= 0 || size > (std::streamoff{1} << 30)) {
        Log::errorf("Audio clip '{}' has an unusable size ({} bytes): {}", name, size, path.string());
        return nullptr;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        Log::errorf("Audio clip '{}' could not be read: {}", name, path.string());
        return nullptr;
    }
    // SDL only borrows the bytes, which works because decode copies what it needs before the
    // vector is destroyed.
    return decode(std::move(name), SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())),
                  path.string());
}

std::shared_ptr<AudioClip> AudioClip::fromMemory(std::string name, std::span<const std::uint8_t> wav) {
    if (wav.empty()) {
        Log::errorf("Audio clip '{}' is empty", name);
        return nullptr;
    }
    return decode(std::move(name), SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), "memory");
}

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<std::int16_t> samples) {
    // The channel test comes before the modulo, so zero never divides. Five samples in two
    // channels are refused, as the last frame would be half empty.
    if (sampleRate <= 0 || channels <= 0 || channels > 8 || samples.size() % channels != 0) {
        Log::errorf("Audio clip '{}' has a bad layout: rate {}, {} channels, {} samples", name, sampleRate,
                    channels, samples.size());
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(name), sampleRate, channels, std::move(samples));
}

}  // namespace tb
