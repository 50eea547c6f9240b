// Sprites drawn at another size than their texels, and opaque textures, go through copies the
// renderer keeps between frames; what is on screen must still follow every change.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/RenderFixture.h"

using namespace tb;
using namespace tbtest;

namespace {

// 2 x 2 texels, one colour per quadrant: red top-left, green top-right, blue bottom-left,
// white bottom-right. At one texel per world unit each texel covers 10 x 10 pixels.
TexturePtr quadrants() {
    Image img(2, 2, rgb(0, 0, 0));
    img.setPixel(0, 0, rgb(255, 0, 0));
    img.setPixel(1, 0, rgb(0, 255, 0));
    img.setPixel(0, 1, rgb(0, 0, 255));
    img.setPixel(1, 1, rgb(255, 255, 255));
    return Texture::fromImage(std::move(img));
}

TEST_F(RenderTest, ScaledSpritesFollowTexelsTintScaleAndPlace) {
    auto tex = quadrants();
    auto& sr = addSprite("s", Sprite::create(tex, {0.5f, 0.5f}, 1.0f));
    // Pixel (100, 50) is the sprite's centre; it spans 90..109 x 40..59. Scaled smoothly, so the
    // probes stay in the outer quarter of each texel, where nothing blends.
    struct Probe {
        int x, y;
        Rgba8 want;
    };
    auto expectAll = [&](const std::vector<Probe>& probes, const char* what) {
        for (const auto& p : probes) EXPECT_EQ(px(p.x, p.y), p.want) << what << " at " << p.x << "," << p.y;
    };
    expectAll({{90, 40, rgb(255, 0, 0)},
               {109, 40, rgb(0, 255, 0)},
               {90, 59, rgb(0, 0, 255)},
               {109, 59, rgb(255, 255, 255)},
               {89, 50, kBackground},
               {110, 50, kBackground}},
              "first frame");

    tex->setPixel32(1, 1, rgb(255, 0, 255));
    tex->apply();
    expectAll({{108, 58, rgb(255, 0, 255)}, {91, 41, rgb(255, 0, 0)}}, "texel changed");

    sr.setColor({1, 0, 0, 1});
    expectAll({{108, 58, rgb(255, 0, 0)}, {108, 41, kBackground}}, "tinted red");
    sr.setColor({1, 1, 1, 1});

    sr.gameObject().setLocalScale({2, 1, 1});  // 40 x 20 pixels: 80..119
    expectAll({{80, 40, rgb(255, 0, 0)}, {119, 59, rgb(255, 0, 255)}, {79, 50, kBackground}}, "wider");

    // Centred on the left edge of the screen: only its right half shows.
    sr.gameObject().setLocalPosition({-10, 0, 0});
    expectAll({{10, 40, rgb(0, 255, 0)},
               {19, 40, rgb(0, 255, 0)},
               {10, 59, rgb(255, 0, 255)},
               {20, 50, kBackground}},
              "off the edge");
}

// Pictures shown at one and a half times their texels, as a 1280 x 720 layout is at 1920 x 1080.
TEST_F(RenderTest, ScaledCopiesAreSmoothWithoutStairsOrDarkEdges) {
    // A ramp of one grey step per texel: copying the nearest texel repeats every other one (a
    // stair), blending steps evenly.
    Image ramp(64, 4, rgb(0, 0, 0));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 64; ++x) ramp.setPixel(x, y, rgb(static_cast<std::uint8_t>(x * 4), 0, 0));
    auto& grey = addSprite(
        "ramp", Sprite::create(Texture::fromImage(std::move(ramp)), {0.5f, 0.5f}, 10.0f / 1.5f), {0, 3, 0});
    // A red disc with a hard edge, its clear texels black as our pictures' are, over white: a
    // smooth edge blends red into white; averaging clear black in without its alpha would grey it.
    Image disc(40, 40, {0, 0, 0, 0});
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (std::hypot(x + 0.5 - 20, y + 0.5 - 20) < 18) disc.setPixel(x, y, rgb(255, 0, 0));
    addSprite("white", solidSprite(60, 60, rgb(255, 255, 255)), {-5, -1, 0});
    auto& red = addSprite(
        "disc", Sprite::create(Texture::fromImage(std::move(disc)), {0.5f, 0.5f}, 10.0f / 1.5f), {-5, -1, 0});
    red.setSortingOrder(1);
    (void)grey;

    // The ramp's 96 pixels span 52..147 on row 20; the disc's 60 span 20..79 x 30..89.
    int repeats = 0, falls = 0;
    for (int x = 54; x < 146; ++x) {
        const int a = px(x, 20).r, b = px(x + 1, 20).r;
        repeats += a == b;
        falls += b < a;
    }
    EXPECT_EQ(repeats, 0) << "no texel is shown twice in a row";
    EXPECT_EQ(falls, 0);
    int blended = 0;
    for (int y = 30; y < 90; ++y)
        for (int x = 20; x < 80; ++x) {
            const Rgba8 p = px(x, y);
            ASSERT_GE(p.r, 250) << "a dark fringe at " << x << "," << y;
            EXPECT_EQ(p.g, p.b) << x << "," << y;
            blended += p.g > 20 && p.g < 235;
        }
    // The circle's edge is some 170 pixels long; nearest texels would blend none of it.
    EXPECT_GT(blended, 100);
}

TEST_F(RenderTest, OpaqueTexturesCoverAndTranslucentOnesStillBlend) {
    addSprite("under", solidSprite(40, 40, rgb(255, 0, 0)));
    auto tex = Texture::fromImage(Image(20, 20, rgb(0, 0, 255)));
    auto& top = addSprite("top", Sprite::create(tex, {0.5f, 0.5f}, 10.0f));
    top.setSortingOrder(1);
    EXPECT_EQ(px(100, 50), rgb(0, 0, 255));

    // The same texture made half clear must blend from the next frame on, 1:1 and scaled.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) tex->setPixel32(x, y, {0, 0, 255, 128});
    tex->apply();
    for (float scale : {1.0f, 1.5f}) {
        top.gameObject().setLocalScale({scale, scale, 1});
        const Rgba8 p = px(100, 50);
        EXPECT_NEAR(p.r, 127, 3) << scale;
        EXPECT_NEAR(p.b, 128, 3) << scale;
    }
    // A tint with alpha makes an opaque texture translucent too.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) tex->setPixel32(x, y, rgb(0, 0, 255));
    tex->apply();
    top.setColor({1, 1, 1, 0.5f});
    EXPECT_NEAR(px(100, 50).r, 127, 3);
}

}  // namespace
