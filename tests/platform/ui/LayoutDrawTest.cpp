/*
 * Builds small UI scenes on the fixture's canvas and checks the computed rects as well as the
 * pixels that are drawn. The canvas lays out a 1280 x 720 reference frame, so in a window of that
 * size one unit is one pixel and expected positions read as screen pixels. The tests change a
 * property, then probe single pixels with px, count them with countLit or read a rect back. After
 * a resize or a switch of render mode, frame() has to run before anything is measured.
 */
#include <gtest/gtest.h>

#include "platform/render/SortingLayers.h"
#include "platform/ui/UiFixture.h"
#include "platform/ui/UiQuery.h"

using namespace tb;
using namespace tbtest;

namespace {

// Reads the screen back once and counts pixels with a non-zero colour channel, ignoring alpha, so
// it relies on a black background. The box has to lie on the screen, as nothing here clips it. Its
// far edges are exclusive: x 340 with width 300 covers columns 340 to 639, so neighbouring boxes
// share no pixel.
int countLit(Renderer& r, Rect box) {
    const Image img = r.readScreen();
    int n = 0;
    for (int y = static_cast<int>(box.y); y < box.yMax(); ++y)
        for (int x = static_cast<int>(box.x); x < box.xMax(); ++x) {
            const Rgba8 p = img.pixel(x, y);
            if (p.r || p.g || p.b) ++n;
        }
    return n;
}

void expectNear(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
}

TEST_F(UiTest, ReferenceLayoutIsScaledToFitTheScreenWithItsAspectKept) {
    struct Case {
        int w, h;
        float scale;
        Vec2 offset;  // where the reference frame's top-left corner lands
    };
    // The scale is the smaller of w / 1280 and h / 720, and half the space left over becomes the
    // offset. For 640 x 480 that is min(0.5, 0.667) = 0.5: the frame is 360 px tall and the spare
    // 120 px leave 60 above. For 1000 x 1000 it is 0.78125, with (1000 - 562.5) / 2 = 218.75
    // above.
    const Case cases[] = {
        {1280, 720, 1.0f, {0, 0}},
        {640, 480, 0.5f, {0, 60}},  // narrower: bars above and below
        {1920, 1080, 1.5f, {0, 0}},
        {2560, 720, 1.0f, {640, 0}},  // wider: bars left and right
        {1000, 1000, 1000.0f / 1280, {0, (1000 - 720 * 1000.0f / 1280) / 2}},
    };
    auto& button = imageAt("Button", {1000, 200}, {100, 50}, rgb(255, 0, 0));
    auto& back = imageAt("Back", {640, 360}, {10, 10}, rgb(0, 0, 255));
    // Back was created after the button, so it must become the first sibling to be drawn behind
    // it.
    back.gameObject().setSiblingIndex(0);
    back.rectTransform().stretch();  // covers the whole window, bars included

    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        ASSERT_TRUE(renderer.resize(c.w, c.h));
        frame();
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale);
        expectNear(ui::referenceToScreen(rt, {0, 0}), c.offset, "frame corner");
        const Rect r = button.rectTransform().screenRect();
        expectNear({r.x, r.y}, c.offset + Vec2{950, 175} * c.scale, "button corner");
        expectNear({r.width, r.height}, Vec2{100, 50} * c.scale, "button size");
        const Rect ref = ui::referenceRectOf(button.rectTransform());
        expectNear({ref.x, ref.y}, {950, 175}, "button in reference units");
        expectNear({ref.width, ref.height}, {100, 50}, "button size in reference units");

        const Vec2 centre = c.offset + Vec2{1000, 200} * c.scale;
        EXPECT_EQ(px(static_cast<int>(centre.x), static_cast<int>(centre.y)), rgb(255, 0, 0));
        // Two pixels out, to stay clear of an edge that falls between pixels: at 1000 x 1000 the
        // button starts at x 742.1875.
        EXPECT_EQ(px(static_cast<int>(r.x) - 2, static_cast<int>(centre.y)), rgb(0, 0, 255));
        EXPECT_EQ(px(0, 0), rgb(0, 0, 255));
        EXPECT_EQ(px(c.w - 1, c.h - 1), rgb(0, 0, 255));
    }
}

TEST_F(UiTest, OverlayCoversTheWorldAndACameraCanvasLetsASpriteInFrontShow) {
    imageAt("Panel", {640, 360}, {1280, 720}, rgb(255, 0, 0));
    auto& sprite = rt.createObject("Sprite");
    auto& sr = sprite.addComponent<SpriteRenderer>();
    sr.setSprite(solidSprite(100, 100, rgb(0, 255, 0)));  // one unit: 100 px at the centre
    sr.setSortingOrder(5);
    frame();

    // Overlay: drawn after the whole world, whatever the sprite's order.
    EXPECT_EQ(px(640, 360), rgb(255, 0, 0));
    EXPECT_EQ(px(10, 10), rgb(255, 0, 0));

    // Camera mode, switched at run time: drawn in the world at the canvas's own layer and
    // order, so a sprite sorted in front shows through and one behind is covered.
    canvas->setRenderMode(RenderMode::ScreenSpaceCamera);
    frame();
    EXPECT_EQ(px(640, 360), rgb(0, 255, 0));
    EXPECT_EQ(px(10, 10), rgb(255, 0, 0));
    const Rect panel =
        canvas->gameObject().findDescendant("Panel")->getComponent<RectTransform>()->screenRect();
    EXPECT_NEAR(panel.width, 1280, 0.01f);  // the same layout on screen as an overlay
    EXPECT_NEAR(panel.x, 0, 0.01f);

    // Order is tried from both sides: the sprite drops below the canvas, then returns to 5 while
    // the canvas rises to 10. No frame() follows either change, so px must already show the new
    // order.
    sr.setSortingOrder(-1);
    EXPECT_EQ(px(640, 360), rgb(255, 0, 0));
    sr.setSortingOrder(5);
    canvas->setSortingOrder(10);
    EXPECT_EQ(px(640, 360), rgb(255, 0, 0));

    canvas->setRenderMode(RenderMode::ScreenSpaceOverlay);
    // With the canvas at 0 and the sprite at 5, sorting alone would favour the sprite; only the
    // overlay mode puts the panel back on top.
    canvas->setSortingOrder(0);
    frame();
    EXPECT_EQ(px(640, 360), rgb(255, 0, 0));
}

TEST_F(UiTest, FillAmountsDrawPartOfTheImage) {
    // A 200 x 200 image centred at (640, 360). The probes on the axes sit a little clockwise of
    // them, 60 px out, so none lies on a radial fill's edge; the corner probes are diagonal.
    struct Case {
        const char* what;
        FillMethod method;
        float amount;
        bool fromEnd;
        bool top, right, bottom, left;
        bool topLeft, topRight, bottomLeft, bottomRight;
    };
    // The image spans x 540 to 740 and y 260 to 460. Horizontal 0.6 lights x 540 to 660, so the
    // top probe at x 645 is lit and the right one at 700 is not. The clockwise quarter lights just
    // the top-right quadrant: the top probe (5, -60) is inside it, while the right probe (60, 5)
    // is already past its end.
    const Case cases[] = {
        {"horizontal quarter", FillMethod::Horizontal, 0.25f, false, false, false, false, true, true, false,
         true, false},
        {"horizontal 0.6", FillMethod::Horizontal, 0.6f, false, true, false, true, true, true, false, true,
         false},
        {"horizontal from the right", FillMethod::Horizontal, 0.6f, true, true, true, true, false, false,
         true, false, true},
        {"vertical from the bottom", FillMethod::Vertical, 0.6f, false, false, true, true, true, false, false,
         true, true},
        {"radial quarter, clockwise from the top", FillMethod::Radial360, 0.25f, false, true, false, false,
         false, false, true, false, false},
        {"radial quarter, anticlockwise", FillMethod::Radial360, 0.25f, true, false, false, false, true, true,
         false, false, false},
        {"radial three quarters", FillMethod::Radial360, 0.75f, false, true, true, true, false, false, true,
         true, true},
        {"radial full", FillMethod::Radial360, 1.0f, false, true, true, true, true, true, true, true, true},
        {"radial empty", FillMethod::Radial360, 0.0f, false, false, false, false, false, false, false, false,
         false},
        {"horizontal empty", FillMethod::Horizontal, 0.0f, false, false, false, false, false, false, false,
         false, false},
    };
    auto& withSprite = imageAt("Bar", {640, 360}, {200, 200}, rgb(255, 255, 255));
    withSprite.setSprite(solidSprite(8, 8, rgb(255, 255, 255)));
    withSprite.setType(UiImage::Type::Filled);
    auto& plain = imageAt("Plain", {640, 360}, {200, 200}, rgb(255, 255, 255));
    plain.setType(UiImage::Type::Filled);

    for (UiImage* img : {&withSprite, &plain}) {
        // Both images occupy the same square, so only the one under test may be active; the other
        // would light probes that should be dark.
        withSprite.gameObject().setActive(img == &withSprite);
        plain.gameObject().setActive(img == &plain);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (img == &plain ? " (no sprite)" : " (sprite)"));
            img->setFillMethod(c.method);
            img->setFillFromEnd(c.fromEnd);
            img->setFillAmount(c.amount);
            auto lit = [&](int dx, int dy) { return px(640 + dx, 360 + dy) != kBackground; };
            EXPECT_EQ(lit(5, -60), c.top);
            EXPECT_EQ(lit(60, 5), c.right);
            EXPECT_EQ(lit(-5, 60), c.bottom);
            EXPECT_EQ(lit(-60, -5), c.left);
            EXPECT_EQ(lit(-60, -60), c.topLeft);
            EXPECT_EQ(lit(60, -60), c.topRight);
            EXPECT_EQ(lit(-60, 60), c.bottomLeft);
            EXPECT_EQ(lit(60, 60), c.bottomRight);
        }
    }
    // Amounts outside 0 to 1 are clamped when set, so the getter returns the limit and not the
    // value passed in.
    plain.setFillAmount(1.7f);
    EXPECT_FLOAT_EQ(plain.fillAmount(), 1.0f);
    plain.setFillAmount(-1);
    EXPECT_FLOAT_EQ(plain.fillAmount(), 0.0f);
}

TEST_F(UiTest, TextLabelsAreDrawnInTheirRectWithTheirAlignment) {
    auto& o = rectAt("Label", {640, 360}, {600, 100}).gameObject();
    auto& text = o.addComponent<Text>();
    text.setFontSize(40);
    text.setColor({1, 1, 1, 1});
    text.setAlignment(TextAnchor::MiddleLeft);
    // The label spans x 340 to 940, and these halves meet at its middle, 640. The text has to be
    // short enough at this size to fit one half, or the zero counts for the opposite half would
    // fail.
    const Rect left{340, 310, 300, 100}, right{640, 310, 300, 100}, label{340, 310, 600, 100};

    EXPECT_EQ(countLit(renderer, label), 0);
    text.setText("Tailorbird");
    EXPECT_GT(countLit(renderer, left), 100);
    EXPECT_EQ(countLit(renderer, right), 0);
    EXPECT_EQ(countLit(renderer, {0, 0, 1280, 300}), 0);

    text.setAlignment(TextAnchor::MiddleRight);
    EXPECT_EQ(countLit(renderer, left), 0);
    EXPECT_GT(countLit(renderer, right), 100);

    text.setText("Dünya ağacı");  // UTF-8 is drawn, not dropped
    EXPECT_GT(countLit(renderer, right), 100);
    o.setActive(false);
    EXPECT_EQ(countLit(renderer, label), 0);
}

TEST_F(UiTest, NativeSizeTakesTheSpritesPixelSize) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax;
    };
    const Case cases[] = {
        {"fixed anchors", {0.5f, 0.5f}, {0.5f, 0.5f}},
        {"stretched anchors", {0, 0}, {1, 1}},
        {"stretched across", {0, 0.5f}, {1, 0.5f}},
    };
    auto& img = imageAt("Img", {640, 360}, {10, 10}, rgb(255, 255, 255));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With stretched anchors the parent's size feeds into the rect, so setNativeSize() has to
        // reach 64 x 32 whatever the anchors contribute. Changing them on each pass also disturbs
        // the size left by the pass before.
        img.rectTransform().setAnchors(c.anchorMin, c.anchorMax);
        img.setSprite(solidSprite(64, 32, rgb(255, 255, 255), 10.0f));
        img.setNativeSize();
        EXPECT_EQ(img.rectTransform().rect().size(), (Vec2{64, 32}));
    }
    // No sprite: nothing to measure, the size stays.
    img.setSprite(nullptr);
    // A size unlike the sprite's 64 x 32, so a leftover measurement would be noticed.
    img.rectTransform().setSize({5, 6});
    img.setNativeSize();
    EXPECT_EQ(img.rectTransform().rect().size(), (Vec2{5, 6}));
}

}  // namespace
