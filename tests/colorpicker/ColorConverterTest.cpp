/*
 * Pins the arithmetic that turns colours into hue, saturation and brightness and back, down to
 * single byte values. Tables of inputs go through the static conversions, and the record's
 * constructors are checked against the same results. Exact comparison is used wherever the result
 * is a byte or a stored input; a tolerance is left for derived values. Much of it guards edges:
 * halves that round to even, hues outside 0 to 360, ties between channels and NaN.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "colorpicker/ColorConverter.h"
#include "colorpicker/RGBHSL.h"

namespace {

// The expected hues are written to four decimals, such as 30.1176 for 60 * 128 / 255 = 30.117647,
// so the tolerance has to cover the digits left off.
constexpr float kHueTol = 1e-4f;

// The stored hue is listed apart from the input because an input outside the range is stored as 0.
struct HslCase {
    float h, s, l;
    int r, g, b;
    float storedHue;
};

// The third input sets the largest channel, so full saturation at 1 is a pure hue, not white. For
// hue 30 with both others 0.5, the largest channel is 127.5, rounded to 128; the smallest is half
// of that, 63.75, rounded to 64; the middle one lies halfway between, 95.625, rounded to 96. At
// hue 299 red is 59/60 of 255, or 250.75, which gives 251.
TEST(ColorConverter, ConvertHSLTable) {
    const HslCase cases[] = {
        {0, 1, 1, 255, 0, 0, 0},
        {60, 1, 1, 255, 255, 0, 60},
        {120, 1, 1, 0, 255, 0, 120},
        {180, 1, 0.5f, 0, 128, 128, 180},  // 127.5 goes to 128
        {240, 1, 1, 0, 0, 255, 240},
        {299, 1, 1, 251, 0, 255, 299},  // magenta's hue does not come back as magenta
        {330, 1, 1, 255, 0, 128, 330},
        {30, 0.5f, 0.5f, 128, 96, 64, 30},
        {200, 0, 0.5f, 128, 128, 128, 200},  // no saturation: grey whatever the hue
        {90, 1, 0, 0, 0, 0, 90},
        {360, 1, 1, 255, 0, 0, 0},    // wraps to red and stores hue 0
        {420, 1, 1, 255, 255, 0, 0},  // secondary channel still shaped by 420
        {-30, 1, 1, 255, 0, 0, 0},    // negative secondary channel floors at 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "hsl " << c.h << "," << c.s << "," << c.l);
        const RGBHSL rec = ColorConverter::ConvertHSL(c.h, c.s, c.l);
        EXPECT_EQ(rec.R, c.r);
        EXPECT_EQ(rec.G, c.g);
        EXPECT_EQ(rec.B, c.b);
        EXPECT_EQ(rec.A, 255);
        EXPECT_EQ(rec.H, c.storedHue);
        EXPECT_EQ(rec.S, c.s);
        EXPECT_EQ(rec.L, c.l);
    }
}

TEST(ColorConverter, ConvertHSLTreatsNaNHueAsZero) {
    const RGBHSL rec = ColorConverter::ConvertHSL(std::numeric_limits<float>::quiet_NaN(), 1, 1);
    EXPECT_EQ(rec.R, 255);  // treated as hue 0 with no secondary channel
    EXPECT_EQ(rec.G, 0);
    EXPECT_EQ(rec.B, 0);
    EXPECT_EQ(rec.H, 0.0f);
}

TEST(ColorConverter, HueBasedFieldsAreRedAtBothEdges) {
    // The field's last column is x * 360 / 255 with x = 255, i.e. hue 360.
    const float lastColumnHue = 255 * 360.0f / 255.0f;
    // Takes in the darkest and brightest rows and the pair on either side of the middle, where
    // rounding could make the two edges differ.
    for (int y : {0, 1, 64, 127, 128, 200, 255}) {
        for (float sat : {0.0f, 0.5f, 1.0f}) {
            SCOPED_TRACE(testing::Message() << "y " << y << " s " << sat);
            const float l = y / 255.0f;
            const RGBHSL left = ColorConverter::ConvertHSL(0, sat, l);
            const RGBHSL right = ColorConverter::ConvertHSL(lastColumnHue, sat, l);
            EXPECT_EQ(left, right);
            EXPECT_EQ(right.G, right.B);  // red family: no green or blue lead
            EXPECT_GE(right.R, right.G);
        }
    }
}

struct RgbCase {
    int r, g, b;
    float h, s, l;
};

// For (64, 128, 32) green is largest and the spread is 96, so the hue is 120 + 60 * (32 - 64) / 96
// = 100 and the saturation 96 / 128 = 0.75. Magenta starts at -60, since red wins its tie with
// blue, and adding 359 gives 299.
TEST(ColorConverter, ChannelsToHueSaturationBrightnessTable) {
    const RgbCase cases[] = {
        {255, 0, 0, 0, 1, 1},
        {255, 255, 0, 60, 1, 1},  // red wins the tie with green
        {0, 255, 0, 120, 1, 1},
        {0, 255, 255, 180, 1, 1},  // green wins the tie with blue
        {0, 0, 255, 240, 1, 1},
        {255, 128, 0, 30.1176f, 1, 1},
        {255, 0, 255, 299, 1, 1},  // negative hues wrap by 359
        {255, 0, 128, 328.8824f, 1, 1},
        {255, 0, 1, 358.7647f, 1, 1},
        {64, 128, 32, 100, 0.75f, 128 / 255.0f},
        {128, 128, 128, 0, 0, 128 / 255.0f},
        {0, 0, 0, 0, 0, 0},
        {255, 255, 255, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "rgb " << c.r << "," << c.g << "," << c.b);
        const auto [h, s, l] = ColorConverter::ConvertRGB(tb::Color::fromBytes(c.r, c.g, c.b));
        EXPECT_NEAR(h, c.h, kHueTol);
        EXPECT_FLOAT_EQ(s, c.s);
        EXPECT_FLOAT_EQ(l, c.l);

        // The four-byte constructor derives the same values and keeps the channels.
        const RGBHSL rec(c.r, c.g, c.b, 77);
        EXPECT_EQ(rec.R, c.r);
        EXPECT_EQ(rec.G, c.g);
        EXPECT_EQ(rec.B, c.b);
        EXPECT_EQ(rec.A, 77);
        EXPECT_EQ(rec.H, h);
        EXPECT_EQ(rec.S, s);
        EXPECT_EQ(rec.L, l);
    }
}

// Going back from hue 299 leaves red at 59/60 of full, so 255 becomes 251. Code that needs the
// original bytes has to keep them rather than rebuild them from the hue.
TEST(ColorConverter, MagentaDoesNotRoundTrip) {
    const RGBHSL magenta(255, 0, 255, 255);
    EXPECT_EQ(magenta.H, 299.0f);
    const RGBHSL back(magenta.H, magenta.S, magenta.L, std::uint8_t{255});
    EXPECT_EQ(back.R, 251);
    EXPECT_EQ(back.G, 0);
    EXPECT_EQ(back.B, 255);
}

// Grey has no spread between its channels and black has no brightness, so the usual quotients
// would divide by zero; both results are fixed at 0 instead.
TEST(ColorConverter, GetHueAndGetSaturationDirect) {
    EXPECT_EQ(ColorConverter::GetHue(tb::Color{0.3f, 0.3f, 0.3f}, 0.3f, 0.0f), 0.0f);
    EXPECT_EQ(ColorConverter::GetSaturation(0.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(ColorConverter::GetSaturation(0.25f, 0.5f), 0.5f);
}

TEST(RGBHSL, HslConstructorKeepsItsInputsAndAlpha) {
    const RGBHSL rec(360.0f, 1.0f, 1.0f, std::uint8_t{10});
    EXPECT_EQ(rec.R, 255);
    EXPECT_EQ(rec.G, 0);
    EXPECT_EQ(rec.B, 0);
    EXPECT_EQ(rec.A, 10);      // ConvertHSL alone would give 255
    EXPECT_EQ(rec.H, 360.0f);  // stored as passed, not wrapped
    EXPECT_EQ(ColorConverter::ConvertHSL(360.0f, 1.0f, 1.0f).A, 255);
}

// The values contradict each other on purpose: bytes 1, 2, 3 would derive a hue of 210, not 100.
// Getting 100 back shows that nothing is recomputed.
TEST(RGBHSL, SevenValueConstructorStoresUnchecked) {
    const RGBHSL rec(std::uint8_t{1}, std::uint8_t{2}, std::uint8_t{3}, 100.0f, 0.5f, 0.25f, std::uint8_t{4});
    EXPECT_EQ(rec.R, 1);
    EXPECT_EQ(rec.G, 2);
    EXPECT_EQ(rec.B, 3);
    EXPECT_EQ(rec.A, 4);
    EXPECT_EQ(rec.H, 100.0f);
    EXPECT_EQ(rec.S, 0.5f);
    EXPECT_EQ(rec.L, 0.25f);
}

TEST(ColorConverter, ConvertColorDerivesFromRoundedBytes) {
    // 0.5 * 255 = 127.5 -> 128; the hue must come from 128/255, not from 0.5.
    const RGBHSL rec = ColorConverter::ConvertColor(tb::Color{1.0f, 0.5f, 0.0f, 0.5f});
    EXPECT_EQ(rec.R, 255);
    EXPECT_EQ(rec.G, 128);
    EXPECT_EQ(rec.B, 0);
    EXPECT_EQ(rec.A, 128);
    EXPECT_NEAR(rec.H, 30.1176f, kHueTol);
    EXPECT_EQ(rec, RGBHSL(255, 128, 0, 128));

    // Each channel sits on a half, and halves go to the even neighbour: 128.5 to 128, 2.5 to 2,
    // 3.5 to 4 and 254.5 to 254. Plain rounding up would change three of the four.
    const RGBHSL halves = ColorConverter::ConvertColor(
        tb::Color{128.5f / 255.0f, 2.5f / 255.0f, 3.5f / 255.0f, 254.5f / 255.0f});
    EXPECT_EQ(halves.R, 128);
    EXPECT_EQ(halves.G, 2);
    EXPECT_EQ(halves.B, 4);
    EXPECT_EQ(halves.A, 254);
}

TEST(ColorConverter, ConvertRGBHSLDividesEveryChannel) {
    // Bytes are divided by 255 with no further rounding, so 128 becomes about 0.50196, not 0.5,
    // and alpha 51 becomes 0.2.
    const tb::Color c = ColorConverter::ConvertRGBHSL(RGBHSL(255, 128, 0, 51));
    EXPECT_EQ(c, (tb::Color{1.0f, 128 / 255.0f, 0.0f, 0.2f}));
}

TEST(ColorConverter, ConvertNormalizedRoundsHalvesToEvenAndIgnoresAlpha) {
    const auto [r, g, b] =
        ColorConverter::ConvertNormalized(tb::Color{128.5f / 255.0f, 127.5f / 255.0f, 1.0f, 0.0f});
    EXPECT_EQ(r, 128.0f);
    EXPECT_EQ(g, 128.0f);
    EXPECT_EQ(b, 255.0f);
    const auto [r2, g2, b2] = ColorConverter::ConvertNormalized(tb::Color{2.5f / 255.0f, 0.0f, 0.9f, 1.0f});
    EXPECT_EQ(r2, 2.0f);
    EXPECT_EQ(g2, 0.0f);
    EXPECT_EQ(b2, 230.0f);
}

// Values past either end stop at 0 or 255, and NaN becomes 0. In C++, converting a NaN or an
// out-of-range float straight to a byte is undefined, so these rows matter as much as the halves.
TEST(ColorConverter, RoundToByteTable) {
    const std::pair<float, int> cases[] = {
        {0.5f, 0},     {1.5f, 2},
        {127.5f, 128}, {128.5f, 128},
        {254.5f, 254}, {254.6f, 255},
        {255.0f, 255}, {300.0f, 255},
        {-3.0f, 0},    {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(ColorConverter::RoundToByte(in), out) << in;
}

// The arguments are lower bound, upper bound, value. The plain form keeps the upper bound, while
// the exclusive form sends anything at or above it to the lower bound: 360 becomes 0, not 360.
// Both return the lower bound for values below it.
TEST(ColorConverter, ClampAndClampExclusive) {
    EXPECT_EQ(ColorConverter::Clamp(0, 10, -1), 0);
    EXPECT_EQ(ColorConverter::Clamp(0, 10, 11), 10);
    EXPECT_EQ(ColorConverter::Clamp(0, 10, 10), 10);
    EXPECT_EQ(ColorConverter::Clamp(0, 10, 4.5f), 4.5f);
    EXPECT_EQ(ColorConverter::ClampExclusive(0, 360, -0.5f), 0);
    EXPECT_EQ(ColorConverter::ClampExclusive(0, 360, 360), 0);
    EXPECT_EQ(ColorConverter::ClampExclusive(0, 360, 359.5f), 359.5f);
    EXPECT_EQ(ColorConverter::ClampExclusive(5, 360, 5), 5);
}

TEST(Color, BytesRoundTripAndRounding) {
    // Pairs each value with its complement, so swapped channels would show at once. Every byte
    // must survive the division by 255 and the rounding back.
    for (int v = 0; v < 256; ++v) {
        const auto bytes = tb::Color::fromBytes(v, 255 - v, v, 255 - v).toBytes();
        EXPECT_EQ(bytes[0], v);
        EXPECT_EQ(bytes[1], 255 - v);
    }
    EXPECT_EQ((tb::Color{-1.0f, 2.0f, 0.5f, std::nanf("")}.toBytes()),
              (std::array<std::uint8_t, 4>{0, 255, 128, 0}));
}

}  // namespace
