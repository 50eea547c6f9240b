#pragma once
// A decoded sound: 16-bit samples at the file's own rate and channel count.
// Clips are shared (music source, backends and the library hold the same one).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tb {

class AudioClip {
  public:
    // Each returns nullptr and logs one error line when the data is not a readable WAV.
    static std::shared_ptr<AudioClip> fromFile(std::string name, const std::filesystem::path& path);
    static std::shared_ptr<AudioClip> fromMemory(std::string name, std::span<const std::uint8_t> wav);
    // Already decoded samples (interleaved when channels > 1); nullptr for a bad rate or layout.
    static std::shared_ptr<AudioClip> fromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<std::int16_t> samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    std::size_t frameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    double durationSeconds() const { return static_cast<double>(frameCount()) / sampleRate_; }
    const std::vector<std::int16_t>& samples() const { return samples_; }

    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

  private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<std::int16_t> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace tb
