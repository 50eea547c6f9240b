/*
 * Exercises the renderer's drawing callbacks on a small screen and checks the result by reading
 * pixels back. Callbacks are registered with a slot that places them either among the world's
 * sprites or in the overlays on top, and they draw through a context using screen coordinates with
 * y growing downwards. Several callbacks capture local variables by reference, so a test can
 * change a fill or a text style and draw again without registering anew.
 */
#include <gtest/gtest.h>

#include "platform/render/RenderFixture.h"
#include "platform/render/TextEngine.h"

using namespace tb;
using namespace tbtest;

namespace {

// Counts pixels in the rectangle with any colour channel above zero. Faint antialiased edges count
// as lit, and the result means something only over a black background.
int countLit(const Image& img, ScreenRect r) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < r.y + r.h; ++y)
        for (int x = static_cast<int>(r.x); x < r.x + r.w; ++x) {
            const Rgba8 p = img.pixel(x, y);
            if (p.r || p.g || p.b) ++n;
        }
    return n;
}

TEST_F(RenderTest, OverlaysDrawOverTheWorldAndWorldCallbacksSortWithSprites) {
    // Later layers draw in front, so Effects covers Default whatever the order values within
    // Default are.
    renderer.sortingLayers().setLayers({"Default", "Effects"});
    addSprite("world", solidSprite(40, 40, rgb(255, 0, 0)));
    auto sprite = solidSprite(4, 4, rgb(0, 0, 255));
    // A camera-mode canvas on Default, order 5: over the Default sprite (order 0), under Effects.
    const int worldId =
        renderer.addDrawCallback({DrawSlot::Kind::World, "Default", 5}, [&](DrawContext& ctx) {
            // World y grows upwards and screen y downwards, so b, the upper corner, gives the top
            // edge. At 10 pixels per unit a is (90, 60) and b is (110, 40), which makes a 20 x 20
            // rectangle at (90, 40).
            const Vec2 a = ctx.worldToScreen({-1, -1, 0}), b = ctx.worldToScreen({1, 1, 0});
            ctx.fillRect({a.x, b.y, b.x - a.x, a.y - b.y}, {0, 1, 0, 1});
        });
    addSprite("effect", solidSprite(6, 6, rgb(255, 255, 0))).setSortingLayerName("Effects");
    // The three probes step outwards from the centre: the effect covers 97..102, the canvas
    // 90..109 and the world sprite 80..119.
    EXPECT_EQ(px(100, 50), rgb(255, 255, 0));  // the effect in front of the canvas
    EXPECT_EQ(px(92, 50), rgb(0, 255, 0));     // the canvas over the world sprite
    EXPECT_EQ(px(85, 50), rgb(255, 0, 0));

    // Screen overlays: after the whole world, by order then registration.
    renderer.addDrawCallback({DrawSlot::Kind::ScreenOverlay, "", 1}, [&](DrawContext& ctx) {
        ctx.fillRect({0, 0, 200, 100}, {1, 1, 1, 1});
    });
    // Registered after the white overlay but with a lower order, so it must draw beneath it.
    renderer.addDrawCallback({DrawSlot::Kind::ScreenOverlay, "", 0}, [&](DrawContext& ctx) {
        ctx.fillRect({0, 0, 200, 100}, {0, 0, 0, 1});
    });
    // An empty slot is a screen overlay of order 0, so this one starts out hidden under the white
    // overlay of order 1.
    const int topId = renderer.addDrawCallback({}, [&](DrawContext& ctx) {
        ctx.drawSprite(*sprite, ScreenQuad::fromRect({0, 0, 10, 10}), {1, 1, 1, 1});
    });
    EXPECT_EQ(px(100, 50), rgb(255, 255, 255));
    EXPECT_EQ(px(5, 5), rgb(255, 255, 255));  // order 1 draws over both order-0 overlays
    // Moving an existing callback to order 2 lifts it over the white overlay without registering
    // it again.
    renderer.setDrawSlot(topId, {DrawSlot::Kind::ScreenOverlay, "", 2});
    EXPECT_EQ(px(5, 5), rgb(0, 0, 255));
    renderer.removeDrawCallback(topId);
    EXPECT_EQ(px(5, 5), rgb(255, 255, 255));
    renderer.removeDrawCallback(worldId);
}

TEST_F(RenderTest, FillAmountsCutTheSprite) {
    // A 40 x 40 pixel white image at the centre: pixels 80..119 x 30..69.
    auto sprite = solidSprite(40, 40, rgb(255, 255, 255));
    // The callback reads this variable each time it runs, so the loop below switches cases by
    // assigning to it.
    Fill fill;
    renderer.addDrawCallback({}, [&](DrawContext& ctx) {
        ctx.drawSprite(*sprite, ScreenQuad::fromRect({80, 30, 40, 40}), {1, 1, 1, 1}, fill);
    });
    struct Case {
        Fill fill;
        std::vector<std::pair<int, int>> lit, dark;
    };
    // Half a horizontal fill keeps columns 80..99, so 98 is lit and 102 dark. A quarter with the
    // flag set keeps 110..119, counted from the right. Half a vertical fill keeps the lower rows,
    // 50..69. With no fill method the amount is ignored, so 0 still draws the whole sprite.
    const Case cases[] = {
        {{FillMethod::Horizontal, 0.5f, false}, {{82, 50}, {98, 35}}, {{102, 50}, {118, 65}}},
        {{FillMethod::Horizontal, 0.25f, true}, {{118, 50}, {111, 40}}, {{108, 50}, {85, 50}}},
        {{FillMethod::Vertical, 0.5f, false}, {{100, 68}, {82, 52}}, {{100, 32}, {100, 47}}},
        // Radial from 12 o'clock, clockwise: a quarter is the top-right quadrant.
        {{FillMethod::Radial360, 0.25f, false},
         {{110, 40}, {101, 32}, {118, 48}},
         {{90, 40}, {110, 60}, {90, 60}}},
        {{FillMethod::Radial360, 0.25f, true}, {{90, 40}}, {{110, 40}}},
        {{FillMethod::Radial360, 0.75f, false}, {{110, 40}, {110, 60}, {90, 60}}, {{90, 40}}},
        {{FillMethod::Horizontal, 0.0f, false}, {}, {{100, 50}, {82, 50}}},
        {{FillMethod::None, 0.0f, false}, {{100, 50}, {82, 50}}, {}},
    };
    for (const auto& c : cases) {
        fill = c.fill;
        renderer.draw();  // the fill lives in the callback, not in the scene
        for (auto [x, y] : c.lit) EXPECT_EQ(px(x, y), rgb(255, 255, 255)) << x << "," << y;
        for (auto [x, y] : c.dark) EXPECT_EQ(px(x, y), kBackground) << x << "," << y;
    }
}

TEST_F(RenderTest, ClippingLimitsDrawingAndNests) {
    renderer.addDrawCallback({}, [&](DrawContext& ctx) {
        // Covers columns 50..149; a nested clip can only narrow this, never widen it.
        ctx.pushClip({50, 0, 100, 100});
        ctx.pushClip({0, 0, 80, 100});  // intersects to 50..80
        ctx.fillRect({0, 0, 200, 100}, {1, 0, 0, 1});
        ctx.popClip();
        ctx.fillRect({0, 90, 200, 10}, {0, 1, 0, 1});  // clipped to 50..150
        ctx.pushClip({0, 0, 10, 10});                  // left pushed: undone after the callback
    });
    // Lies outside every clip the first callback pushed, so it shows only if the leftover clip was
    // dropped between callbacks.
    renderer.addDrawCallback({}, [&](DrawContext& ctx) { ctx.fillRect({190, 0, 10, 10}, {0, 0, 1, 1}); });
    EXPECT_EQ(px(60, 50), rgb(255, 0, 0));
    // Column 40 is inside the inner clip but outside the outer one; column 90 is the reverse. Both
    // must stay dark for the two to intersect.
    EXPECT_EQ(px(40, 50), kBackground);
    EXPECT_EQ(px(90, 50), kBackground);
    EXPECT_EQ(px(100, 95), rgb(0, 255, 0));
    EXPECT_EQ(px(160, 95), kBackground);
    EXPECT_EQ(px(195, 5), rgb(0, 0, 255));
}

TEST_F(RenderTest, TextIsDrawnAlignedInItsBox) {
    // Without the font the pixel counts below would fail for a reason that has nothing to do with
    // alignment, so stop here first.
    ASSERT_FALSE(findFontFile("DejaVu Sans").empty());
    TextStyle style;
    style.sizePx = 20;
    style.color = {1, 1, 1, 1};
    // The accented letter takes two bytes in UTF-8, so the text is not plain ASCII.
    std::string label = "Héllo";
    renderer.addDrawCallback({}, [&](DrawContext& ctx) { ctx.drawText(label, {0, 0, 200, 100}, style); });
    const ScreenRect left{0, 0, 100, 100}, right{100, 0, 100, 100};
    Image img = renderer.readScreen();
    EXPECT_GT(countLit(img, left), 20);
    EXPECT_EQ(countLit(img, right), 0);

    style.alignH = TextAlignH::Right;
    style.alignV = TextAlignV::Bottom;
    // The callback sees the changed style by reference, but the screen keeps the old picture until
    // it is drawn again.
    renderer.draw();
    img = renderer.readScreen();
    EXPECT_EQ(countLit(img, left), 0);
    // Bottom right: the text has to be in the lower half of the right side, and the upper half
    // must be empty.
    EXPECT_GT(countLit(img, {100, 50, 100, 50}), 20);
    EXPECT_EQ(countLit(img, {100, 0, 100, 50}), 0);
}

TEST_F(RenderTest, MeasuringWrapsAtWordsWithinTheWidth) {
    TextStyle style;
    style.sizePx = 16;
    // A width of 0 sets no limit, so this is the size of the text on a single line.
    const Vec2 one = renderer.measureText("tailor bird", style, 0);
    EXPECT_GT(one.x, 40);
    EXPECT_GT(one.y, 10);
    // One pixel less than the line needs forces a break at the space, giving two lines that are
    // each narrower.
    const Vec2 wrapped = renderer.measureText("tailor bird", style, one.x - 1);
    EXPECT_LT(wrapped.x, one.x);
    EXPECT_FLOAT_EQ(wrapped.y, 2 * one.y);
    const Vec2 lines = renderer.measureText("a\nb\nc", style, 0);
    EXPECT_FLOAT_EQ(lines.y, 3 * one.y);
    style.wrap = false;
    // With wrapping off the width of 10 is ignored and the height stays that of one line.
    EXPECT_FLOAT_EQ(renderer.measureText("tailor bird", style, 10).y, one.y);
    EXPECT_EQ(renderer.measureText("", style, 0), (Vec2{0, 0}));
}

}  // namespace
