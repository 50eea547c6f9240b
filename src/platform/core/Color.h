#pragma once
// The platform's colour value: straight RGBA, each channel 0..1.
#include <array>
#include <cmath>
#include <cstdint>

namespace tb {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    friend bool operator==(const Color&, const Color&) = default;

    static Color fromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    // Clamped to 0..1, rounded with halves to even (the game's rule for every float-to-byte step).
    std::array<std::uint8_t, 4> toBytes() const {
        return {channelToByte(r), channelToByte(g), channelToByte(b), channelToByte(a)};
    }

    static std::uint8_t channelToByte(float v) {
        if (!(v > 0.0f)) return 0;  // also catches NaN
        if (v >= 1.0f) return 255;
        return static_cast<std::uint8_t>(std::nearbyint(v * 255.0f));
    }
};

}  // namespace tb
