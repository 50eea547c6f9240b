// Sprites drawn at another size than their texels, and opaque textures, go through copies the
// renderer keeps between frames; what is on screen must still follow every change.
#include <gtest/gtest.h>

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
    // Pixel (100, 50) is the sprite's centre; it spans 90..109 x 40..59.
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
    expectAll({{105, 55, rgb(255, 0, 255)}, {95, 45, rgb(255, 0, 0)}}, "texel changed");

    sr.setColor({1, 0, 0, 1});
    expectAll({{105, 55, rgb(255, 0, 0)}, {105, 45, kBackground}}, "tinted red");
    sr.setColor({1, 1, 1, 1});

    sr.gameObject().setLocalScale({2, 1, 1});  // 40 x 20 pixels: 80..119
    expectAll({{80, 40, rgb(255, 0, 0)}, {119, 59, rgb(255, 0, 255)}, {79, 50, kBackground}}, "wider");

    // Centred on the left edge of the screen: only its right half shows.
    sr.gameObject().setLocalPosition({-10, 0, 0});
    expectAll(
        {{0, 40, rgb(0, 255, 0)}, {19, 40, rgb(0, 255, 0)}, {0, 59, rgb(255, 0, 255)}, {20, 50, kBackground}},
        "off the edge");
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
