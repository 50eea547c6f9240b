#pragma once
// The game's sounds, synthesised: short cues and looping music, written as 16-bit mono WAV.
// Plain C++ so the generator builds before anything else.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tb::soundgen {

constexpr int kSampleRate = 44100;

struct Clip {
    std::string name;
    int sampleRate = kSampleRate;
    std::vector<float> samples;  // mono, -1..1
    // Music only: the loop is exactly bars * samplesPerBar samples.
    int bars = 0;
    int samplesPerBar = 0;
    bool isMusic() const { return bars > 0; }
};

// Every clip the sound component names, music first.
const std::vector<std::string>& clipNames();
// An unknown name gives a clip with no samples.
Clip synthesize(std::string_view name);

std::vector<std::int16_t> toPcm16(std::span<const float> samples);
std::vector<std::uint8_t> encodeWav(std::span<const std::int16_t> samples, int sampleRate);

// Writes <dir>/<name>.wav for every clip (through a temporary name, so a reader never sees
// half a file). On failure returns false with a message in error.
bool writeAllClips(const std::filesystem::path& dir, std::string& error);

}  // namespace tb::soundgen
