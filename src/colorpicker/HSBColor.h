#pragma once
// The quick picker's colour: hue as a fraction of a turn, saturation, brightness (the largest
// channel) and alpha, all 0..1.
#include "platform/core/Color.h"

struct HSBColor {
    float h = 0.0f;
    float s = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    HSBColor() = default;
    HSBColor(float h_, float s_, float b_, float a_) : h(h_), s(s_), b(b_), a(a_) {}
    HSBColor(float h_, float s_, float b_) : h(h_), s(s_), b(b_), a(1.0f) {}
    explicit HSBColor(const tb::Color& c) : HSBColor(FromColor(c)) {}

    static HSBColor FromColor(const tb::Color& c);
    static tb::Color ToColor(const HSBColor& hsb);
    tb::Color ToColor() const { return ToColor(*this); }

    friend bool operator==(const HSBColor&, const HSBColor&) = default;
};
