// Partial redraws against whole ones: after each change the frame drawn from the changed areas
// must equal, pixel for pixel, the same frame drawn whole.
#include <gtest/gtest.h>

#include <functional>

#include "platform/render/DrawList.h"
#include "platform/render/RenderFixture.h"

using namespace tb;
using namespace tbtest;

namespace {

// Texels that all differ, so a sampling shift of one texel shows.
SpritePtr patternSprite(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(
                x, y,
                {static_cast<std::uint8_t>(x * 37 + y * 11), static_cast<std::uint8_t>(y * 53 + x),
                 static_cast<std::uint8_t>(x * y * 7), static_cast<std::uint8_t>(128 + (x + y) % 128)});
    return Sprite::create(Texture::fromImage(std::move(img)), {0.5f, 0.5f}, 10.0f);
}

bool sameImage(const Image& a, const Image& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!(a.pixel(x, y) == b.pixel(x, y))) return false;
    return true;
}

class PartialRedrawTest : public RenderTest {
  protected:
    PartialRedrawTest() {
        scaled = &addSprite("scaled", patternSprite(13, 9), {-5, 1, 0});
        scaled->gameObject().setLocalScale({1.7f, 1.3f, 1});
        rotated = &addSprite("rotated", patternSprite(11, 11), {3, -1, 0});
        rotated->gameObject().setLocalEulerAngles({0, 0, 30});
        flipped = &addSprite("flipped", patternSprite(12, 8), {6, 2, 0});
        flipped->setFlipX(true);
        mover = &addSprite("mover", patternSprite(6, 6), {-8, -3, 0});
        mover->setSortingOrder(5);
        renderer.addDrawCallback({}, [this](DrawContext& ctx) {
            ctx.fillRect({20, 10, 60, 30}, {0.2f, 0.4f, 0.9f, 0.5f});
            ctx.pushClip({30, 60, 70, 25});
            ctx.drawSprite(*mover->sprite(), ScreenQuad::fromRect({25, 55, 40, 40}), {1, 1, 1, 1},
                           {FillMethod::Radial360, radial, false});
            ctx.drawText(label, {110, 60, 80, 30}, {});
            ctx.popClip();
        });
        renderer.draw();
    }

    // The frame as partially redrawn, then the same frame drawn whole.
    void expectSameAsWhole(const char* what) {
        const Image partial = renderer.readScreen();
        renderer.draw();
        const Image whole = renderer.readScreen();
        EXPECT_TRUE(sameImage(partial, whole)) << what;
    }

    SpriteRenderer *scaled = nullptr, *rotated = nullptr, *flipped = nullptr, *mover = nullptr;
    float radial = 0.3f;
    std::string label = "Anna";
};

TEST_F(PartialRedrawTest, EveryKindOfChangeGivesTheWholeFrame) {
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"a small sprite moved over the scaled one",
         [this] {
             mover->gameObject().setLocalPosition({-5.3f, 0.6f, 0});
         }},
        {"moved across the rotated one",
         [this] {
             mover->gameObject().setLocalPosition({2.6f, -1.2f, 0});
         }},
        {"moved by a fraction of a pixel",
         [this] {
             mover->gameObject().setLocalPosition({2.63f, -1.17f, 0});
         }},
        {"tinted",
         [this] {
             mover->setColor({1, 0.5f, 0.2f, 0.8f});
         }},
        {"the scaled one grows",
         [this] {
             scaled->gameObject().setLocalScale({1.9f, 1.4f, 1});
         }},
        {"the rotated one turns",
         [this] {
             rotated->gameObject().setLocalEulerAngles({0, 0, 47});
         }},
        {"hidden", [this] { flipped->gameObject().setActive(false); }},
        {"shown again", [this] { flipped->gameObject().setActive(true); }},
        {"a radial fill grows",
         [this] {
             radial = 0.65f;
             rt.markChanged();
         }},
        {"a label changes",
         [this] {
             label = "Bella";
             rt.markChanged();
         }},
        {"texels change",
         [this] {
             mover->sprite()->texture()->setPixel32(2, 2, {255, 255, 255, 255});
             mover->sprite()->texture()->apply();
         }},
    };
    for (const auto& c : cases) {
        c.change();
        expectSameAsWhole(c.what);
    }
}

// A picture of opaque texels over the whole frame hides what lies under it, so that is left out
// of the draw; a clear texel, or an edge that stops short of a pixel, must still show it.
TEST_F(PartialRedrawTest, AnOpaqueCoverHidesOnlyWhatItCovers) {
    Image texels(200, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) texels.setPixel(x, y, {10, 200, 30, 255});
    Image holed = texels;
    holed.setPixel(40, 50, {0, 0, 0, 0});
    const SpritePtr opaque = Sprite::create(Texture::fromImage(std::move(texels)), {0.5f, 0.5f}, 10.0f);
    const SpritePtr clearTexel = Sprite::create(Texture::fromImage(std::move(holed)), {0.5f, 0.5f}, 10.0f);
    const Sprite* cover = nullptr;
    ScreenRect at{0, 0, 200, 100};
    renderer.addDrawCallback({}, [&](DrawContext& ctx) {
        // Under the clear texel and the cover's right edge.
        ctx.fillRect({30, 40, 30, 20}, {0.9f, 0.1f, 0.1f, 1});
        ctx.fillRect({150, 0, 50, 100}, {0.9f, 0.1f, 0.1f, 1});
        if (cover) ctx.drawSprite(*cover, ScreenQuad::fromRect(at), {1, 1, 1, 1});
    });
    renderer.draw();
    const Image under = renderer.readScreen();
    const Rgba8 green{10, 200, 30, 255};

    cover = opaque.get();
    rt.markChanged();
    expectSameAsWhole("an opaque cover");
    EXPECT_EQ(px(40, 50), green);
    EXPECT_EQ(px(199, 30), green);

    cover = clearTexel.get();
    rt.markChanged();
    expectSameAsWhole("a cover with a clear texel");
    EXPECT_EQ(px(40, 50), under.pixel(40, 50));
    EXPECT_EQ(px(41, 50), green);

    cover = opaque.get();
    at = {0, 0, 199.5f, 100};
    rt.markChanged();
    expectSameAsWhole("a cover half a pixel short");
    EXPECT_EQ(px(199, 30), under.pixel(199, 30));
    EXPECT_EQ(px(198, 30), green);

    cover = nullptr;
    rt.markChanged();
    EXPECT_TRUE(sameImage(renderer.readScreen(), under)) << "uncovered again";
}

TEST_F(PartialRedrawTest, OnlyTheChangedAreaIsDrawnAgain) {
    const auto before = renderer.drawStats().pixels;
    mover->gameObject().setLocalPosition({-8.5f, -3, 0});
    renderer.readScreen();
    const auto area = renderer.drawStats().pixels - before;
    EXPECT_GT(area, 0);
    EXPECT_LT(area, 200 * 100 / 4);

    // Full redraws on request, and for a new size.
    renderer.setRedrawMode(Renderer::RedrawMode::Full);
    mover->gameObject().setLocalPosition({-8, -3, 0});
    const auto full = renderer.drawStats().pixels;
    renderer.readScreen();
    EXPECT_EQ(renderer.drawStats().pixels - full, 200 * 100);
}

TEST(DrawListTest, ChangesAndRegions) {
    auto command = [](int x, std::uint8_t tint, bool exact = true) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Fill;
        c.colour = {tint, 0, 0, 255};
        c.clip = {0, 0, 1000, 1000};
        c.bounds = {x, 0, x + 10, 10};
        c.exact = exact;
        return c;
    };
    DrawList a, b;
    a.width = b.width = a.height = b.height = 1000;
    for (int i = 0; i < 5; ++i) {
        a.commands.push_back(command(i * 100, 1));
        b.commands.push_back(command(i * 100, 1));
    }
    EXPECT_TRUE(DrawList::changes(a, b).empty());
    b.commands[2] = command(210, 1);  // moved
    auto changed = DrawList::changes(a, b);
    EXPECT_EQ(changed.size(), 2u);
    EXPECT_EQ(mergeRects(changed), (std::vector<PixelRect>{{200, 0, 220, 10}}));

    // Inserted: the commands between the common start and end.
    b = a;
    b.commands.insert(b.commands.begin() + 3, command(700, 2));
    EXPECT_EQ(mergeRects(DrawList::changes(a, b)), (std::vector<PixelRect>{{700, 0, 710, 10}}));

    // One shown and one changed at the end: the big command between them, drawn the same in
    // both frames, is no change (it used to be, with everything between the two).
    b = a;
    b.commands[2].bounds = {0, 0, 1000, 1000};
    DrawList before = b;
    b.commands.insert(b.commands.begin() + 1, command(600, 2));
    b.commands[1].bounds = {600, 600, 610, 610};
    b.commands.back() = command(410, 1);
    EXPECT_EQ(mergeRects(DrawList::changes(before, b)),
              (std::vector<PixelRect>{{600, 600, 610, 610}, {400, 0, 420, 10}}));
    // And two the new frame no longer draws.
    before.commands.insert(before.commands.begin(), command(800, 6));
    before.commands.front().bounds = {800, 800, 810, 810};
    before.commands.erase(before.commands.begin() + 4);
    EXPECT_EQ(mergeRects(DrawList::changes(b, before)),
              (std::vector<PixelRect>{{800, 800, 810, 810}, {600, 600, 610, 610}, {300, 0, 420, 10}}));

    // An inexact command touched by a change is drawn whole.
    b = a;
    b.commands[1] = command(100, 3, false);
    b.commands[1].bounds = {100, 0, 150, 60};
    b.commands.push_back(command(140, 4));
    b.commands.back().bounds = {140, 50, 145, 55};
    a.commands.push_back(b.commands.back());
    a.commands.back().colour = {5, 0, 0, 255};
    const auto regions = b.regionsFor({{140, 50, 145, 55}});
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions[0], (PixelRect{100, 0, 150, 60}));

    // Far apart areas stay apart; many become few.
    EXPECT_EQ(mergeRects({{0, 0, 10, 10}, {500, 500, 510, 510}}).size(), 2u);
    std::vector<PixelRect> many;
    for (int i = 0; i < 30; ++i) many.push_back({i * 30, i * 30, i * 30 + 5, i * 30 + 5});
    EXPECT_LE(mergeRects(many).size(), 12u);
}

}  // namespace
