// The character on its stage: inside the free space between the top buttons and the item bar,
// filling most of its height, centred and standing on the pedestal, at every window shape and
// for both characters.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiQuery.h"
#include "scenes/StageLayout.h"
#include "support/MainFixture.h"

namespace {

using scenes::StageLayout;

struct ScreenBox {
    float left, right, top, bottom;  // pixels, y down
    float height() const { return bottom - top; }
    float centreX() const { return (left + right) / 2; }
};

ScreenBox onScreen(const tb::Camera& cam, tb::Vec3 a, tb::Vec3 b, int w, int h) {
    const tb::Vec2 p = cam.worldToScreen(a, w, h), q = cam.worldToScreen(b, w, h);
    return {std::min(p.x, q.x), std::max(p.x, q.x), std::min(p.y, q.y), std::max(p.y, q.y)};
}

// What a sprite renderer draws, on screen.
ScreenBox drawn(const tb::Camera& cam, const tb::GameObject& o, int w, int h) {
    const auto [lo, hi] = o.getComponent<tb::SpriteRenderer>()->bounds();
    return onScreen(cam, lo, hi, w, h);
}

TEST(StageLayout, TheCharacterFillsTheStageCentredOnItsPedestalAtEveryShape) {
    tb::test::MainFixture f;
    auto* layout = f.rt.findObjectOfType<StageLayout>(true);
    ASSERT_NE(layout, nullptr);
    tb::Camera* cam = tb::Camera::main(f.rt);
    ASSERT_NE(cam, nullptr);
    struct Shape {
        int w, h;
    };
    for (Shape s : {Shape{1280, 720}, Shape{1920, 1080}, Shape{1024, 768}, Shape{720, 1280}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        layout->layout(s.w, s.h);
        const float canvasScale = std::min(s.w / 1280.0f, s.h / 720.0f);
        // Beside the top buttons, or below them where the character is too wide to pass between.
        const float top = layout->topInset() * canvasScale;
        const float bottom = s.h - scenes::kStageBottomInset * canvasScale;
        const ScreenBox pedestal = drawn(*cam, *layout->pedestal, s.w, s.h);
        float feet = -1;
        for (tb::GameObject* base : {f.gm->BaseFemale.get(), f.gm->BaseMale.get()}) {
            SCOPED_TRACE(base->name());
            const ScreenBox body = drawn(*cam, *base, s.w, s.h);
            // Inside the stage, and most of its height.
            EXPECT_GE(body.top, top - 0.5f);
            EXPECT_LE(pedestal.bottom, bottom + 0.5f);
            EXPECT_GE(body.left, 0);
            EXPECT_LE(body.right, s.w);
            EXPECT_GE(body.height() / (bottom - top), 0.70f);
            // Never between the top buttons when too wide to pass between them.
            if ((body.right - body.left) / 2 > scenes::kTopButtonsGap * canvasScale) {
                EXPECT_GE(layout->topInset(), scenes::kStageTopInsetBelowButtons);
            }
            // Centred, on the pedestal, which is centred too.
            EXPECT_NEAR(body.centreX(), s.w / 2.0f, 1.0f);
            EXPECT_NEAR(pedestal.centreX(), s.w / 2.0f, 1.0f);
            EXPECT_GT(body.bottom, pedestal.top);
            EXPECT_LT(body.bottom, pedestal.bottom);
            // Both characters the same: their feet on one line.
            if (feet >= 0) {
                EXPECT_NEAR(body.bottom, feet, 1.0f);
            }
            feet = body.bottom;
        }
    }
}

TEST(StageLayout, FollowsTheWindowAndTheHoldersOwnScale) {
    tb::test::MainFixture f;
    auto* layout = f.rt.findObjectOfType<StageLayout>(true);
    tb::Camera* cam = tb::Camera::main(f.rt);
    f.rt.screen.width = 1024;
    f.rt.screen.height = 768;
    f.rt.advance(0.05);
    const ScreenBox before = drawn(*cam, *f.gm->BaseFemale, 1024, 768);
    const ScreenBox pedestal = drawn(*cam, *layout->pedestal, 1024, 768);
    EXPECT_GT(before.bottom, pedestal.top);
    // The tall-screen rule shrinks a holder: the character stays centred with its feet down.
    tb::GameObject* holder = f.gm->BaseFemale->parent();
    holder->setLocalScale({0.9f, 0.9f, 1});
    f.rt.advance(0.05);
    const ScreenBox after = drawn(*cam, *f.gm->BaseFemale, 1024, 768);
    EXPECT_NEAR(after.height(), before.height() * 0.9f, 1.0f);
    EXPECT_NEAR(after.bottom, before.bottom, 1.0f);
    EXPECT_NEAR(after.centreX(), 512, 1.0f);
}

// Offline, the notice under the home button shows through the whole edit: the character's picture
// (its canvas, wider than any hair, up to the headroom) never runs under it.
TEST(StageLayout, TheHairStaysClearOfTheNoConnectionNotice) {
    tb::test::MainFixture f;
    auto* layout = f.rt.findObjectOfType<StageLayout>(true);
    tb::Camera* cam = tb::Camera::main(f.rt);
    tb::GameObject* notice = f.cc->NetPanel.get();
    ASSERT_NE(notice, nullptr);
    notice->setActive(true);
    struct Shape {
        int w, h;
    };
    for (Shape s :
         {Shape{1280, 720}, Shape{1920, 1080}, Shape{1024, 768}, Shape{720, 1280}, Shape{600, 1280}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        f.rt.screen.width = s.w;
        f.rt.screen.height = s.h;
        f.rt.advance(0.05);
        const auto r = tb::ui::screenRectOf(*notice);
        ASSERT_TRUE(r);
        const float noticeRight = r->xMax(), noticeBottom = r->yMax();  // y down
        const StageLayout::Box c = layout->composition();
        const ScreenBox hairTop = onScreen(*cam, {c.left, c.top, 0}, {c.right, c.top, 0}, s.w, s.h);
        for (tb::GameObject* base : {f.gm->BaseFemale.get(), f.gm->BaseMale.get()}) {
            SCOPED_TRACE(base->name());
            const ScreenBox body = drawn(*cam, *base, s.w, s.h);
            const float hairLeft = body.left;
            EXPECT_TRUE(hairLeft >= noticeRight || hairTop.top >= noticeBottom)
                << "hair from x " << hairLeft << " y " << hairTop.top << ", notice to x " << noticeRight
                << " y " << noticeBottom;
        }
    }
}

}  // namespace
