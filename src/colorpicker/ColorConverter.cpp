/*
 * Converts between colour records, platform colours and float triples. What the code calls
 * lightness is the largest channel, as in hue-saturation-brightness, not the midpoint of the
 * largest and smallest. ConvertHSL and ConvertRGB are the two directions, and the byte results all
 * go through RoundToByte or the platform colour's own byte conversion.
 */
#include "colorpicker/ColorConverter.h"

#include <algorithm>
#include <cmath>

RGBHSL ColorConverter::ConvertHSL(float hue, float saturation, float lightness) {
    // The chroma c is the spread between the largest and smallest channel. Hue 30 with saturation
    // and lightness 1 gives c = 1 and x = 0.5, hence bytes 255, 128, 0.
    const float c = saturation * lightness;
    // The secondary channel uses the hue as passed; fmod keeps the dividend's sign.
    const float x = c * (1.0f - std::fabs(std::fmod(hue / 60.0f, 2.0f) - 1.0f));
    if (!(hue >= 0.0f && hue < 360.0f)) hue = 0.0f;  // NaN lands here too

    float r = 0.0f, g = 0.0f, b = 0.0f;
    if (hue < 60.0f) {
        r = c;
        g = x;
    } else if (hue < 120.0f) {
        r = x;
        g = c;
    } else if (hue < 180.0f) {
        g = c;
        b = x;
    } else if (hue < 240.0f) {
        g = x;
        b = c;
    } else if (hue < 300.0f) {
        r = x;
        b = c;
    } else {
        r = c;
        b = x;
    }
    const float m = lightness - c;
    // The record keeps the hue, saturation and lightness as given, not values worked back from the
    // rounded bytes.
    return RGBHSL(RoundToByte((m + r) * 255.0f), RoundToByte((m + g) * 255.0f), RoundToByte((m + b) * 255.0f),
                  hue, saturation, lightness, 255);
}

std::array<float, 3> ColorConverter::ConvertRGB(const tb::Color& color) {
    const float max = std::max({color.r, color.g, color.b});
    const float min = std::min({color.r, color.g, color.b});
    const float diff = max - min;
    // Black has no largest channel to divide by, so its saturation is 0.
    const float saturation = max == 0.0f ? 0.0f : diff / max;
    return {GetHue(color, max, diff), saturation, max};
}

float ColorConverter::GetHue(const tb::Color& color, float max, float diff) {
    if (diff == 0.0f) return 0.0f;
    float h;
    // Exact comparison works because max must be one of these very channels; on a tie red wins,
    // then green. For (1, 0, 0.5) the quotient is -0.5, so the hue is -30 and wraps to 329.
    if (color.r == max)
        h = std::fmod((color.g - color.b) / diff, 6.0f);
    else if (color.g == max)
        h = (color.b - color.r) / diff + 2.0f;
    else
        h = (color.r - color.g) / diff + 4.0f;
    float hue = h * 60.0f;
    // 359, not 360: the picker has always wrapped this way and stored codes depend on it.
    if (hue < 0.0f) hue += 359.0f;
    return hue;
}

float ColorConverter::GetSaturation(float diff, float max) {
    return max == 0.0f ? 0.0f : diff / max;
}

RGBHSL ColorConverter::ConvertColor(const tb::Color& color) {
    return RGBHSL(RoundToByte(color.r * 255.0f), RoundToByte(color.g * 255.0f), RoundToByte(color.b * 255.0f),
                  RoundToByte(color.a * 255.0f));
}

tb::Color ColorConverter::ConvertRGBHSL(const RGBHSL& record) {
    return tb::Color::fromBytes(record.R, record.G, record.B, record.A);
}

std::array<float, 3> ColorConverter::ConvertNormalized(const tb::Color& color) {
    return {std::nearbyint(color.r * 255.0f), std::nearbyint(color.g * 255.0f),
            std::nearbyint(color.b * 255.0f)};
}

float ColorConverter::Clamp(float min, float max, float value) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

float ColorConverter::ClampExclusive(float min, float maxEx, float value) {
    if (value < min || value >= maxEx) return min;
    return value;
}

std::uint8_t ColorConverter::RoundToByte(float value) {
    // Written as a negated test because NaN fails every comparison and would otherwise reach the
    // cast.
    if (!(value > 0.0f)) return 0;
    if (value >= 255.0f) return 255;
    return static_cast<std::uint8_t>(std::nearbyint(value));
}
