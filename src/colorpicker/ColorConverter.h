#pragma once
// Conversions between the picker's record, the platform colour and float triples.
// Pure functions; every float-to-byte step rounds halves to even.
#include <array>
#include <cstdint>

#include "colorpicker/RGBHSL.h"
#include "platform/core/Color.h"

class ColorConverter {
  public:
    ColorConverter() = delete;

    // Hue (degrees), saturation and brightness to an opaque record. A hue outside
    // 0..360 is stored as 0 (after it has shaped the secondary channel).
    static RGBHSL ConvertHSL(float hue, float saturation, float lightness);

    // Channels to (hue, saturation, brightness).
    static std::array<float, 3> ConvertRGB(const tb::Color& color);

    static float GetHue(const tb::Color& color, float max, float diff);
    static float GetSaturation(float diff, float max);

    // Channels rounded to bytes first; H, S, L then come from those bytes.
    static RGBHSL ConvertColor(const tb::Color& color);
    static tb::Color ConvertRGBHSL(const RGBHSL& record);

    // (r, g, b) as whole numbers 0..255 held in floats; alpha is ignored.
    static std::array<float, 3> ConvertNormalized(const tb::Color& color);

    static float Clamp(float min, float max, float value);
    // min when value is below min or at/above maxEx, else value.
    static float ClampExclusive(float min, float maxEx, float value);

    // Rounds halves to even and keeps the result within 0..255 (NaN gives 0).
    static std::uint8_t RoundToByte(float value);
};
