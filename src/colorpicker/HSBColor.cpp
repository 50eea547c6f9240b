/*
 * Converts colours between red, green, blue and the quick picker's hue, saturation, brightness
 * form. Both directions work in degrees inside, in sectors of 60, and store the hue as a fraction
 * of a turn. Alpha passes through unchanged, but the hue of a grey or black does not survive a
 * round trip.
 */
#include "colorpicker/HSBColor.h"

#include <algorithm>

HSBColor HSBColor::FromColor(const tb::Color& c) {
    const float max = std::max({c.r, c.g, c.b});
    // Black has no hue or saturation; returning here also avoids dividing by a zero maximum below.
    if (max <= 0.0f) return {0.0f, 0.0f, 0.0f, c.a};
    const float min = std::min({c.r, c.g, c.b});
    const float diff = max - min;
    float hue = 0.0f;
    // Greys skip this block and keep hue 0, since diff would be a zero divisor.
    if (max > min) {
        // Green is tested before blue; red is what is left.
        if (c.g == max) {
            // For (0.5, 1, 0) this is (0 - 0.5) / 1 * 60 + 120 = 90 degrees, stored as 0.25.
            hue = (c.b - c.r) / diff * 60.0f + 120.0f;
        } else if (c.b == max) {
            hue = (c.r - c.g) / diff * 60.0f + 240.0f;
        } else {
            hue = (c.g - c.b) / diff * 60.0f;
            // Reds leaning to blue come out negative and are moved up a turn: (1, 0, 0.5) gives
            // -30, then 330.
            if (c.b > c.g) hue += 360.0f;
        }
        if (hue < 0.0f) hue += 360.0f;
    }
    return {hue / 360.0f, diff / max, max, c.a};
}

tb::Color HSBColor::ToColor(const HSBColor& hsb) {
    float r = 0.0f, g = 0.0f, b = 0.0f;
    if (hsb.s == 0.0f) {
        r = g = b = hsb.b;
    } else {
        const float max = hsb.b;
        const float dif = hsb.b * hsb.s;
        const float min = hsb.b - dif;
        const float H = hsb.h * 360.0f;
        // In each sector one channel is at max, one at min and the third runs between them. Hue
        // 0.25 at full saturation and brightness is 90 degrees, so red is (90 - 120) * 1 / -60 + 0
        // = 0.5 with green at 1.
        if (H < 60.0f) {
            r = max;
            g = H * dif / 60.0f + min;
            b = min;
        } else if (H < 120.0f) {
            r = (H - 120.0f) * dif / -60.0f + min;
            g = max;
            b = min;
        } else if (H < 180.0f) {
            r = min;
            g = max;
            b = (H - 120.0f) * dif / 60.0f + min;
        } else if (H < 240.0f) {
            r = min;
            g = (H - 240.0f) * dif / -60.0f + min;
            b = max;
        } else if (H < 300.0f) {
            r = (H - 240.0f) * dif / 60.0f + min;
            g = min;
            b = max;
        } else if (H <= 360.0f) {
            // Includes exactly 360, so a hue of 1 gives the same red as a hue of 0.
            r = max;
            g = min;
            b = (H - 360.0f) * dif / -60.0f + min;
        }
        // Beyond a full turn (or NaN) stays black.
    }
    return {std::clamp(r, 0.0f, 1.0f), std::clamp(g, 0.0f, 1.0f), std::clamp(b, 0.0f, 1.0f), hsb.a};
}
