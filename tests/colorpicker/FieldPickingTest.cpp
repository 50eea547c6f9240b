/*
 * Checks, without a panel or a runtime, the functions that turn a colour into a slider value and
 * that read a colour back from a generated field. Both tests work on plain values, so a failure
 * here points to the arithmetic and not to the user interface.
 */
#include <gtest/gtest.h>

#include "colorpicker/ColorConverter.h"
#include "colorpicker/FieldPicking.h"
#include "platform/core/Log.h"

using tb::ColorViewMode;
using tb::Vec2;

TEST(FieldPicking, SliderPositionForAColour) {
    // The ends are 359 for hue and 255 for a channel: 179.5 / 359 = 0.5 and 51 / 255 = 0.2.
    // Saturation and lightness already run from 0 to 1 and pass through unchanged.
    const struct {
        ColorViewMode mode;
        RGBHSL colour;
        float want;
    } cases[] = {
        {ColorViewMode::Hue, RGBHSL(0, 0, 0, 359.0f, 1.0f, 1.0f, 255), 1.0f},  // 359, not 360, is the end
        {ColorViewMode::Hue, RGBHSL(0, 0, 0, 179.5f, 1.0f, 1.0f, 255), 0.5f},
        {ColorViewMode::Saturation, RGBHSL(0, 0, 0, 0.0f, 0.25f, 1.0f, 255), 0.25f},
        {ColorViewMode::Lightness, RGBHSL(0, 0, 0, 0.0f, 0.25f, 0.75f, 255), 0.75f},
        {ColorViewMode::Red, RGBHSL(51, 102, 204, 255), 0.2f},
        {ColorViewMode::Green, RGBHSL(51, 102, 204, 255), 0.4f},
        {ColorViewMode::Blue, RGBHSL(51, 102, 204, 255), 0.8f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(tb::colorViewModeName(c.mode));
        const auto got = tb::sliderValueFor(c.mode, c.colour);
        ASSERT_TRUE(got);
        EXPECT_FLOAT_EQ(*got, c.want);
    }
    EXPECT_FALSE(tb::sliderValueFor(ColorViewMode::NONE, RGBHSL(1, 2, 3, 255)));
    EXPECT_EQ(tb::cursorPositionFor(ColorViewMode::NONE, RGBHSL(1, 2, 3, 255)), (Vec2{0, 0}));
}

TEST(FieldPicking, CursorColourRoundsHalvesToEvenAndTouchesRoundDown) {
    tb::ColorFieldTexels field;
    ASSERT_TRUE(tb::generateField(ColorViewMode::Red, 0.0f, field));  // texel (x, y) is (0, x, y)
    // The cursor rounds to the nearest texel with halves going to the even one, so 10.5 reads 10
    // but 11.5 reads 12. A touch drops the fraction, so 11.5 and 11.7 both pick 11.
    const struct {
        Vec2 at;
        int cursorG, cursorB;  // what the cursor reads
        int touchG, touchB;    // what a touch there picks
    } cases[] = {
        {{10.5f, 20.5f}, 10, 20, 10, 20},
        {{11.5f, 21.5f}, 12, 22, 11, 21},
        {{11.7f, 0.2f}, 12, 0, 11, 0},
        {{255.0f, 255.0f}, 255, 255, 255, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        const RGBHSL cursor = tb::colorUnderCursor(field, c.at);
        EXPECT_EQ(cursor.G, c.cursorG);
        EXPECT_EQ(cursor.B, c.cursorB);
        const RGBHSL touch = tb::colorAtFieldPosition(field, c.at);
        EXPECT_EQ(touch.G, c.touchG);
        EXPECT_EQ(touch.B, c.touchB);
    }
}
