/*
 * Fills in whichever half of a colour the caller left out, channels or hue, saturation and
 * brightness, through ColorConverter, and keeps the given half as passed.
 */
#include "colorpicker/RGBHSL.h"

#include "colorpicker/ColorConverter.h"

RGBHSL::RGBHSL(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) : R(r), G(g), B(b), A(a) {
    const auto [h, s, l] = ColorConverter::ConvertRGB(ColorConverter::ConvertRGBHSL(*this));
    H = h;
    S = s;
    L = l;
}

RGBHSL::RGBHSL(float h, float s, float l, std::uint8_t a) : A(a), H(h), S(s), L(l) {
    const RGBHSL fromHsl = ColorConverter::ConvertHSL(h, s, l);
    R = fromHsl.R;
    G = fromHsl.G;
    B = fromHsl.B;
}
