/*
 * Checks the generators for the 256 x 256 colour field and the 256-row strip beside it. A slow
 * reference converts each texel on its own, and the generated field has to match it byte for byte,
 * as does the colour picked from each texel's position. Hand-worked texels then check the
 * reference's own view of the modes. The remaining tests cover memory order, refused modes and
 * strip rows.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "colorpicker/ColorConverter.h"
#include "colorpicker/ColorField.h"
#include "colorpicker/FieldPicking.h"
#include "platform/core/Color.h"
#include "platform/core/Log.h"

using tb::ColorFieldTexels;
using tb::ColorViewMode;
using tb::Texel;

namespace {

// The field as the picker defines it, one full conversion per texel: the fast generator must
// agree with this everywhere.
tb::Color referenceColour(ColorViewMode mode, float value, int x, int y) {
    // Dividing by 255 rather than 256 makes the last row and column reach exactly 1, and hue 360.
    // Column 85 has hue 85 * 360 / 255 = 120, pure green at full saturation.
    const float ux = x / 255.0f;
    const float uy = y / 255.0f;
    const float columnHue = x * 360.0f / 255.0f;
    // The conversion rounds each channel to a byte before dividing by 255, so the three hue-based
    // modes yield only multiples of 1/255. The red, green and blue modes below keep their
    // unrounded floats.
    auto hsv = [](float h, float s, float l) {
        return ColorConverter::ConvertRGBHSL(ColorConverter::ConvertHSL(h, s, l));
    };
    // The slider's value fixes one component and the two axes supply the others. Which axis drives
    // which component differs by mode: in Green, x is blue and y is red.
    switch (mode) {
        case ColorViewMode::Hue:
            return hsv(value, ux, uy);
        case ColorViewMode::Saturation:
            return hsv(columnHue, value, uy);
        case ColorViewMode::Lightness:
            return hsv(columnHue, uy, value);
        case ColorViewMode::Red:
            return {value, ux, uy, 1.0f};
        case ColorViewMode::Green:
            return {uy, value, ux, 1.0f};
        case ColorViewMode::Blue:
            return {ux, uy, value, 1.0f};
        case ColorViewMode::NONE:
            break;
    }
    return {0, 0, 0, 0};
}

Texel bytesOf(const tb::Color& c) {
    const auto b = c.toBytes();
    return {b[0], b[1], b[2], b[3]};
}

// Counts mismatches and reports the first few, so a broken sector shows where it is.
void expectMatchesReference(ColorViewMode mode, float value) {
    SCOPED_TRACE(testing::Message() << tb::colorViewModeName(mode) << " value " << value);
    ColorFieldTexels field;
    ASSERT_TRUE(tb::generateField(mode, value, field));
    int mismatches = 0;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            // The pick below uses the texel's centre, (x + 0.5, y + 0.5), so it cannot land on a
            // neighbour through rounding at an edge.
            const tb::Color ref = referenceColour(mode, value, x, y);
            const Texel got = field.texel(x, y);
            const Texel want = bytesOf(ref);
            // What a touch picks is the grid colour converted back; the bytes must carry it.
            const bool pickOk =
                tb::colorAtFieldPosition(field, {x + 0.5f, y + 0.5f}) == ColorConverter::ConvertColor(ref);
            if (got != want || !pickOk) {
                // All 65,536 texels are still counted, but only five are printed, since a wrong
                // sector could otherwise flood the output.
                if (++mismatches <= 5)
                    ADD_FAILURE() << "texel (" << x << ", " << y << ") got " << int(got[0]) << ","
                                  << int(got[1]) << "," << int(got[2]) << "," << int(got[3]) << " want "
                                  << int(want[0]) << "," << int(want[1]) << "," << int(want[2]) << ","
                                  << int(want[3]) << " pick ok " << pickOk;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// The casts keep only the low eight bits, so arguments must lie in 0 to 255; 256 would silently
// become 0.
Texel rgba(int r, int g, int b, int a = 255) {
    return {std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), std::uint8_t(a)};
}

}  // namespace

TEST(ColorField, EveryModeMatchesThePerTexelConversion) {
    // Sector edges, the wrap at 360 and values no slider gives.
    for (float h :
         {0.0f, 30.0f, 59.99999f, 60.0f, 90.5f, 179.3f, 240.0f, 299.99f, 359.6f, 360.0f, -10.0f, 400.0f})
        expectMatchesReference(ColorViewMode::Hue, h);
    // 0.501960813 is 128/255, a value a byte colour produces, and -0.25 and 1.5 lie outside 0 to
    // 1, so the generator must treat overshoot just as the reference does.
    for (ColorViewMode mode : {ColorViewMode::Saturation, ColorViewMode::Lightness, ColorViewMode::Red,
                               ColorViewMode::Green, ColorViewMode::Blue})
        for (float v : {0.0f, 0.25f, 1.0f / 3.0f, 0.5f, 0.501960813f, 0.77f, 1.0f, -0.25f, 1.5f})
            expectMatchesReference(mode, v);
}

TEST(ColorField, MatchesThePerTexelConversionAtRandomSliderValues) {
    // The fixed seed makes a failure repeat with the same standard library. The C++ standard fixes
    // the generator's sequence but not the distribution's, so another library may test other
    // values.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> slider(0.0f, 1.0f);
    // Relies on the six modes being numbered 0 to 5 with Hue as 0, since only mode 0 has its value
    // scaled to 360. Renumbering the modes would pass values in the wrong range.
    for (int mode = 0; mode <= 5; ++mode)
        for (int i = 0; i < 4; ++i) {
            const float v = slider(rng);
            expectMatchesReference(ColorViewMode(mode), mode == 0 ? v * 360.0f : v);
        }
}

// Row 0 is the bottom of the field and row 255 the top. For Blue at 0.2, texel (10, 20) takes red
// from x and green from y, and the fixed channel is 0.2 * 255 = 51.
TEST(ColorField, ChosenTexels) {
    struct Case {
        ColorViewMode mode;
        float value;
        int x, y;
        Texel want;
    };
    const Case cases[] = {
        {ColorViewMode::Hue, 0, 0, 0, rgba(0, 0, 0)},
        {ColorViewMode::Hue, 0, 200, 0, rgba(0, 0, 0)},  // lower row black
        {ColorViewMode::Hue, 0, 255, 0, rgba(0, 0, 0)},
        {ColorViewMode::Hue, 0, 255, 255, rgba(255, 0, 0)},    // upper-right pure red
        {ColorViewMode::Hue, 0, 0, 255, rgba(255, 255, 255)},  // no saturation: white
        {ColorViewMode::Hue, 120, 255, 255, rgba(0, 255, 0)},
        {ColorViewMode::Hue, 30, 255, 128, rgba(128, 64, 0)},  // 127.5 and 63.75 rounded
        {ColorViewMode::Saturation, 1, 0, 255, rgba(255, 0, 0)},
        {ColorViewMode::Saturation, 1, 255, 255, rgba(255, 0, 0)},  // hue 360 wraps to red
        {ColorViewMode::Saturation, 1, 85, 255, rgba(0, 255, 0)},   // hue 120
        {ColorViewMode::Saturation, 1, 170, 255, rgba(0, 0, 255)},  // hue 240
        {ColorViewMode::Saturation, 0.5f, 0, 0, rgba(0, 0, 0)},
        {ColorViewMode::Lightness, 1, 0, 255, rgba(255, 0, 0)},
        {ColorViewMode::Lightness, 1, 255, 255, rgba(255, 0, 0)},
        {ColorViewMode::Lightness, 1, 100, 0, rgba(255, 255, 255)},  // no saturation
        {ColorViewMode::Lightness, 0.5f, 85, 255, rgba(0, 128, 0)},
        {ColorViewMode::Red, 1, 0, 0, rgba(255, 0, 0)},
        {ColorViewMode::Red, 1, 255, 255, rgba(255, 255, 255)},
        {ColorViewMode::Red, 0.5f, 10, 20, rgba(128, 10, 20)},  // the fixed channel rounds 127.5 up
        {ColorViewMode::Green, 0.5f, 10, 20, rgba(20, 128, 10)},
        {ColorViewMode::Blue, 0.2f, 10, 20, rgba(10, 20, 51)},
        {ColorViewMode::Blue, 0, 255, 0, rgba(255, 0, 0)},
    };
    // One buffer serves all the cases, so each generation has to overwrite what the previous mode
    // left.
    ColorFieldTexels field;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << tb::colorViewModeName(c.mode) << " " << c.value << " at " << c.x << "," << c.y);
        ASSERT_TRUE(tb::generateField(c.mode, c.value, field));
        EXPECT_EQ(field.texel(c.x, c.y), c.want);
    }
}

TEST(ColorField, IsStoredInTextureOrder) {
    // Rows top to bottom, so an upload is one copy: the first bytes are texel (0, 255).
    ColorFieldTexels field;
    tb::generateField(ColorViewMode::Blue, 1.0f, field);
    const std::uint8_t* d = field.data();
    EXPECT_EQ(rgba(d[0], d[1], d[2], d[3]), rgba(0, 255, 255));
    // The last four bytes are texel (255, 0), the right end of the bottom row: full red from x, no
    // green from y, and the fixed full blue.
    const std::uint8_t* last = d + ColorFieldTexels::kByteCount - 4;
    EXPECT_EQ(rgba(last[0], last[1], last[2], last[3]), rgba(255, 0, 255));
    // Coordinates outside the field read as transparent black instead of reaching beyond the
    // buffer.
    EXPECT_EQ(field.texel(-1, 0), rgba(0, 0, 0, 0));
    EXPECT_EQ(field.texel(0, 256), rgba(0, 0, 0, 0));
}

TEST(ColorField, NoViewForNone) {
    ColorFieldTexels field;
    // Fills the field with opaque colour first, so the zeros checked at the end show that a
    // refused mode clears it rather than leaving the old picture.
    tb::generateField(ColorViewMode::Red, 1.0f, field);
    tb::LogCapture cap;
    EXPECT_FALSE(tb::generateField(ColorViewMode::NONE, 1.0f, field));
    EXPECT_EQ(cap.errorCount(), 1);
    // A number that matches no mode is refused in the same way as NONE.
    EXPECT_FALSE(tb::generateField(static_cast<ColorViewMode>(42), 1.0f, field));
    EXPECT_EQ(field.texel(0, 0), rgba(0, 0, 0, 0));
    EXPECT_EQ(field.texel(255, 255), rgba(0, 0, 0, 0));
}

TEST(ColorStrip, RowsForEveryMode) {
    struct Case {
        ColorViewMode mode;
        RGBHSL colour;
        int row;
        Texel want;
    };
    // The seven-value constructor keeps brightness at exactly 0.5; deriving it from byte 128 would
    // give 128/255. At full saturation, hue 30 then gives 127.5 and 63.75, which round to the 128
    // and 64 expected in row 255.
    const RGBHSL orangeHalf(std::uint8_t(128), 64, 0, 30.0f, 1.0f, 0.5f, 255);
    const RGBHSL blue(std::uint8_t(0), 0, 255, 240.0f, 1.0f, 1.0f, 255);
    // The hue rows expect pure colours from this dull one, so the hue strip does not depend on the
    // current colour. The channel strips do: they keep its other two channels.
    const RGBHSL some(10, 20, 30, 255);
    const Case cases[] = {
        {ColorViewMode::Hue, some, 0, rgba(255, 0, 0)},
        {ColorViewMode::Hue, some, 255, rgba(255, 0, 0)},  // red at both ends
        {ColorViewMode::Hue, some, 85, rgba(0, 255, 0)},
        {ColorViewMode::Hue, some, 170, rgba(0, 0, 255)},
        {ColorViewMode::Saturation, orangeHalf, 0, rgba(128, 128, 128)},
        {ColorViewMode::Saturation, orangeHalf, 255, rgba(128, 64, 0)},
        {ColorViewMode::Lightness, blue, 0, rgba(0, 0, 0)},
        {ColorViewMode::Lightness, blue, 255, rgba(0, 0, 255)},
        {ColorViewMode::Red, some, 0, rgba(0, 20, 30)},
        {ColorViewMode::Red, some, 200, rgba(200, 20, 30)},
        {ColorViewMode::Green, some, 77, rgba(10, 77, 30)},
        {ColorViewMode::Blue, some, 255, rgba(10, 20, 255)},
        {ColorViewMode::NONE, some, 0, rgba(0, 0, 0, 0)},
        {ColorViewMode::NONE, some, 255, rgba(0, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << tb::colorViewModeName(c.mode) << " row " << c.row);
        EXPECT_EQ(tb::generateStrip(c.mode, c.colour)[c.row], c.want);
    }
}

TEST(ColorStrip, ChannelStripRowsAreTheirIndex) {
    const RGBHSL colour(200, 100, 50, 255);
    const auto red = tb::generateStrip(ColorViewMode::Red, colour);
    const auto green = tb::generateStrip(ColorViewMode::Green, colour);
    const auto blue = tb::generateStrip(ColorViewMode::Blue, colour);
    // The row number must appear unchanged in the varying channel, with no rounding drift
    // anywhere. The assertions stop at the first wrong row and print its index.
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(red[i], rgba(i, 100, 50)) << i;
        ASSERT_EQ(green[i], rgba(200, i, 50)) << i;
        ASSERT_EQ(blue[i], rgba(200, 100, i)) << i;
    }
}
