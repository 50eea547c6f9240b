/*
 * Places sprites in the fixture's world, draws them through the 200 x 100 offscreen renderer and
 * compares single pixels, or whole screens, with colours worked out by hand. A read after a change
 * to a sprite, material, texture, transform or layer list must show that change, so several tests
 * alter a live scene and read the same pixel again. World y grows upwards and pixel y downwards: a
 * world point lands at (100 + 10x, 50 - 10y). Probes sit just inside and just outside an edge, so
 * a shift of one pixel fails in the tests of placement.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/SpriteLibrary.h"

using namespace tb;
using namespace tbtest;

namespace {

TEST_F(RenderTest, BackendReportsItsSizeToTheRuntime) {
    // The renderer is a fixture member built from the runtime, so the size and the draw service
    // must already be registered when the test body starts. With no sprites in the scene, a pixel
    // shows the camera's background colour.
    ASSERT_TRUE(renderer.ok());
    EXPECT_EQ(rt.screen.width, 200);
    EXPECT_EQ(rt.screen.height, 100);
    EXPECT_EQ(rt.services().get<DrawHost>(), &renderer);
    EXPECT_EQ(px(0, 0), kBackground);
}

TEST_F(RenderTest, SpriteLandsWhereTheCameraPutsIt) {
    // 2 x 2 units at world (3, 1): pixels x 120..139, y 30..49.
    addSprite("box", solidSprite(20, 20, rgb(255, 0, 0)), {3, 1, 0});
    EXPECT_EQ(px(125, 35), rgb(255, 0, 0));
    EXPECT_EQ(px(120, 30), rgb(255, 0, 0));
    EXPECT_EQ(px(139, 49), rgb(255, 0, 0));
    // One pixel beyond the left, right and bottom edges. Together with the two corner probes
    // above, this pins both the position and the size of the box.
    EXPECT_EQ(px(119, 35), kBackground);
    EXPECT_EQ(px(140, 35), kBackground);
    EXPECT_EQ(px(125, 50), kBackground);
    // The centre goes to x = 100 + 3 * 10 = 130 and y = 50 - 1 * 10 = 40. Converting that result
    // back must return the starting point, so the two functions have to stay inverses.
    const Vec2 s = camera->worldToScreen({3, 1, 0}, 200, 100);
    EXPECT_FLOAT_EQ(s.x, 130);
    EXPECT_FLOAT_EQ(s.y, 40);
    const Vec3 w = camera->screenToWorld(s, 200, 100);
    EXPECT_FLOAT_EQ(w.x, 3);
    EXPECT_FLOAT_EQ(w.y, 1);
}

TEST_F(RenderTest, TintMultipliesTexelsAndItsAlphaBlends) {
    struct Case {
        Rgba8 texel;
        Color tint;
        Rgba8 expected;
    };
    // Each channel is texel times tint: 200 * 0.5 = 100, and 255 * 0.25 = 63.75, expected as 64.
    // In the last case white at half alpha over black gives about 128.
    const Case cases[] = {
        {rgb(255, 255, 255), {1, 0.5f, 0.25f, 1}, rgb(255, 128, 64)},
        {rgb(200, 100, 50), {0.5f, 1, 1, 1}, rgb(100, 100, 50)},
        {rgb(255, 255, 255), {1, 1, 1, 1}, rgb(255, 255, 255)},
        {rgb(255, 0, 0), {0, 1, 1, 1}, rgb(0, 0, 0)},
        // Half alpha over the black background.
        {rgb(255, 255, 255), {1, 1, 1, 0.5f}, rgb(128, 128, 128)},
    };
    auto& sr = addSprite("box", solidSprite(20, 20, rgb(255, 255, 255)));
    // One renderer is reused for all cases, so this also checks that a new sprite and a new tint
    // both replace what the previous pass drew. The tolerance of 1 allows either rounding of a
    // product such as 255 * 0.5 = 127.5.
    for (const auto& c : cases) {
        sr.setSprite(solidSprite(20, 20, c.texel));
        sr.setColor(c.tint);
        const Rgba8 got = px(100, 50);
        EXPECT_NEAR(got.r, c.expected.r, 1);
        EXPECT_NEAR(got.g, c.expected.g, 1);
        EXPECT_NEAR(got.b, c.expected.b, 1);
    }
}

TEST_F(RenderTest, SortingLayersThenOrderThenCreationDecideWhatIsOnTop) {
    // Layers are listed from back to front, so "Front" covers "Default", which covers "Back".
    renderer.sortingLayers().setLayers({"Back", "Default", "Front"});
    struct Entry {
        const char* layer;
        int order;
        Rgba8 color;
    };
    struct Case {
        const char* what;
        std::vector<Entry> entries;  // created in this order, all on the same spot
        Rgba8 top;
    };
    const Rgba8 red = rgb(255, 0, 0), green = rgb(0, 255, 0), blue = rgb(0, 0, 255);
    // Every case needs at least two overlapping sprites that disagree on the rule being tested. In
    // "unknown layer is Default", red wins over green by order 1 against 0, while blue's order 9
    // does not lift it out of "Back".
    const Case cases[] = {
        {"layer beats order", {{"Front", -5, red}, {"Back", 100, green}}, red},
        {"layer beats creation", {{"Front", 0, red}, {"Default", 0, green}}, red},
        {"order within a layer", {{"Default", 2, red}, {"Default", 1, green}}, red},
        {"creation breaks ties", {{"Default", 0, red}, {"Default", 0, green}}, green},
        {"unknown layer is Default", {{"Nowhere", 1, red}, {"Default", 0, green}, {"Back", 9, blue}}, red},
        {"unknown layer is below Front", {{"Front", 0, blue}, {"Nowhere", 50, red}}, blue},
    };
    for (const auto& c : cases) {
        std::vector<GameObject*> made;
        for (const auto& e : c.entries) {
            auto& sr = addSprite(e.layer, solidSprite(20, 20, e.color));
            sr.setSortingLayerName(e.layer);
            sr.setSortingOrder(e.order);
            made.push_back(&sr.gameObject());
        }
        EXPECT_EQ(px(100, 50), c.top) << c.what;
        // Sprites from a finished case stay in the scene, so they are switched off; otherwise a
        // red one on "Front" would still cover the next case's result.
        for (auto* o : made) o->setActive(false);
    }
}

TEST_F(RenderTest, ReorderingLayersRedrawsInTheNewOrder) {
    renderer.sortingLayers().setLayers({"A", "B"});
    addSprite("a", solidSprite(20, 20, rgb(255, 0, 0))).setSortingLayerName("A");
    addSprite("b", solidSprite(20, 20, rgb(0, 255, 0))).setSortingLayerName("B");
    EXPECT_EQ(px(100, 50), rgb(0, 255, 0));
    // Neither sprite is touched here. Only the layer list changes, so a draw order kept from the
    // earlier frame would still show green.
    renderer.sortingLayers().setLayers({"B", "A"});
    EXPECT_EQ(px(100, 50), rgb(255, 0, 0));
}

TEST_F(RenderTest, ParentTransformsCompose) {
    // Parent at (-2, 0) turned 90 degrees and scaled 2: the child's local (2, 0) lands at
    // (-2, 4), and its 1 x 0.5 unit sprite becomes 1 wide and 2 tall (after the turn, 2 x 1 scaled).
    auto& parent = rt.createObject("parent");
    // The child's offset is scaled, then turned, then moved: (2, 0) becomes (4, 0), then (0, 4),
    // then (-2, 4). Another order of these steps would put the sprite elsewhere.
    parent.setLocalPosition({-2, 0, 0});
    parent.setLocalEulerAngles({0, 0, 90});
    parent.setLocalScale({2, 2, 1});
    auto& child = addSprite("child", solidSprite(10, 5, rgb(0, 255, 0)), {2, 0, 0}, &parent);
    (void)child;
    const Vec2 c = camera->worldToScreen({-2, 4, 0}, 200, 100);  // (80, 10)
    EXPECT_EQ(px(static_cast<int>(c.x), static_cast<int>(c.y)), rgb(0, 255, 0));
    // The turned sprite spans 1 unit (10 px) across x and 2 units (20 px) along y.
    EXPECT_EQ(px(static_cast<int>(c.x) - 4, static_cast<int>(c.y) + 8), rgb(0, 255, 0));
    // The turned sprite reaches 5 pixels sideways and 10 up or down from its centre, so offsets of
    // 7 and 12 fall outside. Left unturned it would reach 10 sideways and 5 vertically, and the
    // probe at 7 would be lit.
    EXPECT_EQ(px(static_cast<int>(c.x) - 7, static_cast<int>(c.y)), kBackground);
    EXPECT_EQ(px(static_cast<int>(c.x), static_cast<int>(c.y) + 12), kBackground);
    // Nothing at the child's unparented spot.
    EXPECT_EQ(px(120, 50), kBackground);
}

TEST_F(RenderTest, FlipMirrorsAboutThePivot) {
    // Left half red, right half blue.
    Image img(20, 10, rgb(255, 0, 0));
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x) img.setPixel(x, y, rgb(0, 0, 255));
    auto& sr = addSprite("s", Sprite::create(Texture::fromImage(img), {0.5f, 0.5f}, 10));
    // The sprite covers x 90..109 with the colour change at 100. Its pivot is in the middle, so
    // flipping swaps the halves without moving the box, and the same two probes serve before and
    // after.
    EXPECT_EQ(px(95, 50), rgb(255, 0, 0));
    EXPECT_EQ(px(105, 50), rgb(0, 0, 255));
    sr.setFlipX(true);
    EXPECT_EQ(px(95, 50), rgb(0, 0, 255));
    EXPECT_EQ(px(105, 50), rgb(255, 0, 0));
}

// Bounds of the pixels where the channel is lit: x0, y0, x1, y1 (inclusive).
std::array<int, 4> litBounds(const Image& img, int channel) {
    // Starts with the minimum far above any screen coordinate here and the maximum at -1, so the
    // first lit pixel sets all four values. If nothing is lit, x1 stays below x0, which callers
    // can test for.
    std::array<int, 4> b{1 << 20, 1 << 20, -1, -1};
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const Rgba8 p = img.pixel(x, y);
            const std::uint8_t v = channel == 0 ? p.r : channel == 1 ? p.g : p.b;
            // Any non-zero value counts as lit, so half-covered edge pixels and translucent art
            // widen the bounds too.
            if (!v) continue;
            b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x), std::max(b[3], y)};
        }
    return b;
}

TEST_F(RenderTest, TrimmedSpritesKeepTheirPlacement) {
    // Full-canvas layers of 60 x 40 with small art placed off-centre and a pivot off-centre.
    Image a(60, 40);
    // The art fills columns 40..51 and rows 5..14, so the trimmed texture should be 12 texels wide
    // while the sprite still reports the full width of 60.
    for (int y = 5; y < 15; ++y)
        for (int x = 40; x < 52; ++x) a.setPixel(x, y, {255, 0, 0, 255});
    Image b(60, 40);
    for (int y = 22; y < 37; ++y)
        for (int x = 3; x < 9; ++x) b.setPixel(x, y, {0, 255, 0, 160});
    // The pivot is a fraction of the full 60 x 40 canvas, not of the trimmed area. Measuring it on
    // the small rectangle would shift the art on screen.
    const Vec2 pivot{0.3f, 0.2f};
    // Two ways to trim are compared: one starts from an image and ends with a smaller texture, the
    // other takes a texture and a region and finds the visible rectangle in it. For b that is x 3,
    // y 22, 6 wide and 15 tall.
    auto trimA = SpriteLibrary::makeTrimmed(a, pivot, 10, "a");
    auto trimB = Sprite::trimmed(Texture::fromImage(b), {0, 0, 60, 40}, pivot, 10);
    ASSERT_TRUE(trimA->isTrimmed());
    EXPECT_EQ(trimA->texture()->width(), 12);  // the loader keeps only the visible texels
    EXPECT_EQ(trimA->fullWidth(), 60);
    EXPECT_EQ(trimB->rect(), (IntRect{3, 22, 6, 15}));

    auto& parent = rt.createObject("parent");
    // One sprite is pure red and the other pure green, so a single screen can be measured for
    // both, one colour channel each.
    auto& ra = addSprite("a", Sprite::create(Texture::fromImage(a), pivot, 10), {-1, -2, 0}, &parent);
    auto& rb = addSprite("b", Sprite::create(Texture::fromImage(b), pivot, 10), {-1, -2, 0}, &parent);
    struct Case {
        Vec3 parentScale;
        int tolerance;  // pixels; nearest-texel scaling may round an edge the other way
    };
    // The negative scale mirrors the pair, which would expose a trim offset that does not follow
    // the flip.
    for (const Case c : {Case{{1, 1, 1}, 0}, Case{{1.5f, 1.5f, 1}, 1}, Case{{-2, 1, 1}, 1}}) {
        parent.setLocalScale(c.parentScale);
        ra.setSprite(Sprite::create(Texture::fromImage(a), pivot, 10));
        rb.setSprite(Sprite::create(Texture::fromImage(b), pivot, 10));
        // The untrimmed sprites are drawn first as the reference. The same two renderers then take
        // the trimmed sprites, so position, parent and order are identical and only the trimming
        // differs.
        const Image full = renderer.readScreen();
        ra.setSprite(trimA);
        rb.setSprite(trimB);
        const Image trimmed = renderer.readScreen();
        if (c.tolerance == 0) {
            EXPECT_TRUE(trimmed == full);
        }
        for (int ch : {0, 1}) {
            const auto want = litBounds(full, ch), got = litBounds(trimmed, ch);
            // Without this check two blank screens would have equal bounds and the comparison
            // would pass.
            ASSERT_GE(want[2], want[0]) << "nothing drawn";
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(got[i], want[i], c.tolerance) << "scale " << c.parentScale.x << " channel " << ch;
        }
    }
}

TEST_F(RenderTest, FullyTransparentTrimDrawsNothingAndKeepsItsSize) {
    // There is no visible texel to trim to, yet the size must still come from the canvas: 20
    // texels at 10 per unit is 2 units.
    auto s = SpriteLibrary::makeTrimmed(Image(30, 20), {0.5f, 0.5f}, 10, "empty");
    EXPECT_EQ(s->fullWidth(), 30);
    EXPECT_FLOAT_EQ(s->size().y, 2.0f);
    addSprite("e", s);
    EXPECT_EQ(px(100, 50), kBackground);
}

TEST_F(RenderTest, MaterialColourAndMainTextureApply) {
    auto mat = std::make_shared<Material>("m");
    auto& sr = addSprite("s", solidSprite(20, 20, rgb(255, 255, 255)));
    sr.setMaterial(mat);
    EXPECT_EQ(px(100, 50), rgb(255, 255, 255));  // no "_Color": white
    mat->setColor("_Color", {0, 1, 0, 1});
    EXPECT_EQ(px(100, 50), rgb(0, 255, 0));
    // The material's texture takes the place of the sprite's white texels, while "_Color" still
    // multiplies it. Magenta (255, 0, 255) times green (0, 1, 0) leaves zero in every channel.
    mat->setMainTexture(Texture::fromImage(Image(20, 20, rgb(255, 0, 255))));
    EXPECT_EQ(px(100, 50), rgb(0, 0, 0));  // magenta times green
    mat->setColor("_Color", {1, 1, 1, 1});
    EXPECT_EQ(px(100, 50), rgb(255, 0, 255));
    // Asking for a colour that was not set returns white and also logs an error naming the
    // property. The capture must exist before the call to catch it.
    LogCapture cap;
    EXPECT_EQ(mat->getColor("_Missing"), (Color{1, 1, 1, 1}));
    EXPECT_TRUE(cap.containsError("_Missing"));
}

TEST_F(RenderTest, TextureChangesShowAfterApply) {
    auto tex = Texture::fromImage(Image(20, 20, rgb(255, 0, 0)));
    addSprite("s", Sprite::create(tex, {0.5f, 0.5f}, 10));
    EXPECT_EQ(px(100, 50), rgb(255, 0, 0));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) tex->setPixel(x, y, {0, 0, 1, 1});
    // The written texels can be read back before apply() is called; the screen is checked only
    // after it.
    EXPECT_EQ(tex->getPixel(3, 3), (Color{0, 0, 1, 1}));
    tex->apply();
    EXPECT_EQ(px(100, 50), rgb(0, 0, 255));
}

TEST_F(RenderTest, InactiveAndDisabledRenderersAreNotDrawn) {
    auto& sr = addSprite("s", solidSprite(20, 20, rgb(255, 0, 0)));
    sr.setEnabled(false);
    EXPECT_EQ(px(100, 50), kBackground);
    // Enabled again before the object is deactivated, so the second check depends on the object's
    // state alone.
    sr.setEnabled(true);
    sr.gameObject().setActive(false);
    EXPECT_EQ(px(100, 50), kBackground);
}

}  // namespace
