/*
 * Turns integer samples into the bytes of a WAV with a 44-byte header, and gives a test a folder
 * of its own to write them to. Tests either pass the bytes straight to a loader or store them with
 * ScratchDir::write and load from path(). The folder lives as long as the ScratchDir, so loading
 * must happen within its scope.
 */
#pragma once
// Small WAV files built in memory, and scratch folders that clean up after themselves.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace tbtest {

// A PCM WAV: bits 8 or 16, samples interleaved (8-bit ones are stored unsigned as WAV wants).
inline std::vector<std::uint8_t> makeWav(int rate, int channels, int bits, const std::vector<int>& samples) {
    std::vector<std::uint8_t> out;
    // WAV numbers are little-endian; shifting out the low byte first gives that order on any host.
    auto u16 = [&](unsigned v) {
        out.push_back(static_cast<std::uint8_t>(v & 0xff));
        out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
    };
    auto u32 = [&](std::uint32_t v) {
        u16(v & 0xffff);
        u16(v >> 16);
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * (bits / 8));
    tag("RIFF");
    // The RIFF size leaves out its own 8 bytes of tag and size, so it is 44 - 8 = 36 plus the
    // data. Six 16-bit mono samples give 36 + 12 = 48.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    // Format 1 means uncompressed PCM.
    u16(1);
    u16(static_cast<unsigned>(channels));
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * channels * bits / 8));
    u16(static_cast<unsigned>(channels * bits / 8));
    u16(static_cast<unsigned>(bits));
    tag("data");
    u32(dataBytes);
    for (int s : samples) {
        // Silence is 128 in 8-bit WAV, so -64 is stored as 64 and 127 as 255. Input must lie
        // within -128 to 127.
        if (bits == 8)
            out.push_back(static_cast<std::uint8_t>(s + 128));
        else
            u16(static_cast<unsigned>(static_cast<std::uint16_t>(static_cast<std::int16_t>(s))));
    }
    return out;
}

class ScratchDir {
  public:
    ScratchDir() {
        // The process id separates parallel test processes, and the counter separates folders
        // within one process.
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("tb-audio-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    void write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        std::ofstream out(path_ / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

  private:
    std::filesystem::path path_;
};

}  // namespace tbtest
