#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiFixture.h"
#include "platform/ui/UiQuery.h"

using namespace tb;
using namespace tbtest;

namespace {

// A 400 x 300 viewport centred at (640, 360) (y 210..510 on screen) over a 1200-unit column of
// twelve 100-unit rows, red and blue in turn; row i's top starts i * 100 below the content's top.
class ScrollTest : public UiTest {
  protected:
    ScrollTest() {
        auto& view = imageAt("Viewport", {640, 360}, {400, 300}, rgb(30, 30, 30));
        view.gameObject().addComponent<RectMask2D>();
        area = &view.gameObject().addComponent<ScrollRect>();
        area->horizontal = false;
        area->movementType = ScrollRect::MovementType::Clamped;
        auto& content = rectAt("Content", {0, 0}, {0, 0}, &view.gameObject());
        content.setAnchors({0, 1}, {1, 1});
        content.setPivot({0.5f, 1});
        content.setSizeDelta({0, 1200});
        content.setAnchoredPosition({0, 0});
        area->setContent(&content);
        for (int i = 0; i < 12; ++i) {
            auto& row = imageAt("Row" + std::to_string(i), {0, 0}, {400, 100},
                                i % 2 ? rgb(0, 0, 255) : rgb(255, 0, 0), &content.gameObject());
            row.rectTransform().place({0.5f, 1}, {0.5f, 1}, {0, -100.0f * i}, {400, 100});
            rows.push_back(&row);
        }
        frame();
    }
    float contentY() { return area->content()->anchoredPosition().y; }
    // The screen y of a row's centre.
    float rowY(int i) { return rows[i]->rectTransform().screenRect().center().y; }

    ScrollRect* area = nullptr;
    std::vector<UiImage*> rows;
};

TEST_F(ScrollTest, DraggingMovesTheContentWithThePointerAndClampsAtTheEnds) {
    struct Case {
        const char* what;
        float dragBy;  // screen pixels, negative = up
        float contentY;
        float normalized;
    };
    const Case cases[] = {
        {"up a little", -100, 100, 1 - 100.0f / 900},
        {"up past the end", -2000, 900, 0},
        {"down a little from the end", 250, 650, 1 - 650.0f / 900},
        {"down past the start", 3000, 0, 1},
    };
    area->inertia = false;
    EXPECT_NEAR(rowY(0), 260, 0.01f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drag({640, 400}, {640, 400 + c.dragBy});
        EXPECT_NEAR(contentY(), c.contentY, 0.01f);
        EXPECT_NEAR(area->verticalNormalizedPosition(), c.normalized, 1e-4f);
        EXPECT_NEAR(rowY(0), 260 - c.contentY, 0.01f);
    }
    // Nothing moves sideways when the area scrolls only vertically.
    drag({640, 400}, {800, 300});
    EXPECT_FLOAT_EQ(area->content()->anchoredPosition().x, 0);
    EXPECT_NEAR(contentY(), 100, 0.01f);
}

TEST_F(ScrollTest, TheViewportClipsDrawingAndThePointer) {
    // Row 2 spans 410..510 on screen; row 3, below it, lies outside the viewport.
    EXPECT_EQ(px(640, 505), rgb(255, 0, 0));
    EXPECT_EQ(px(640, 530), kBackground);
    EXPECT_EQ(events.raycast({640, 530}), nullptr);
    EXPECT_EQ(events.raycast({640, 505}), &rows[2]->gameObject());
    area->inertia = false;
    drag({640, 400}, {640, 300});
    EXPECT_EQ(px(640, 505), rgb(0, 0, 255));  // row 3 now
    EXPECT_EQ(px(640, 205), kBackground);
}

TEST_F(ScrollTest, AFlickGlidesOnAndStopsAtTheEdgeAndVelocityCanBeSet) {
    // Quick strokes of 40 px a frame, released while moving.
    press({640, 450});
    for (int i = 1; i <= 5; ++i) moveTo({640, 450.0f - 40 * i});
    release({640, 250});
    const float atRelease = contentY();
    EXPECT_GT(area->velocity().y, 500);
    rt.advance(0.2);
    const float after = contentY();
    EXPECT_GT(after, atRelease + 20);
    rt.advance(10);
    EXPECT_FLOAT_EQ(area->velocity().y, 0);
    EXPECT_LE(contentY(), 900.01f);
    const float rest = contentY();
    rt.advance(1);
    EXPECT_FLOAT_EQ(contentY(), rest);

    area->setVelocity({0, 100000});
    rt.advance(1);
    EXPECT_NEAR(contentY(), 900, 0.01f);
    area->setVelocity({0, -300});
    frame();
    EXPECT_LT(contentY(), 900);
    area->stopMovement();
    EXPECT_EQ(area->velocity(), (Vec2{0, 0}));
}

TEST_F(ScrollTest, ElasticEdgesGiveWayAndSpringBack) {
    area->movementType = ScrollRect::MovementType::Elastic;
    press({640, 400});
    moveTo({640, 450});
    moveTo({640, 500});
    EXPECT_LT(contentY(), 0);
    EXPECT_GT(contentY(), -100);  // pulled 100, moved less
    release({640, 500});
    rt.advance(2);
    EXPECT_NEAR(contentY(), 0, 0.5f);
}

TEST_F(ScrollTest, TheWheelScrollsWithinTheLimits) {
    input.feedPointerMove({640, 400});
    input.feedScroll({0, -1});  // wheel down: shows what is below
    frame();
    EXPECT_NEAR(contentY(), area->scrollSensitivity, 0.01f);
    input.feedScroll({0, 100});
    frame();
    EXPECT_NEAR(contentY(), 0, 0.01f);
    input.feedPointerMove({100, 100});  // outside: not this area's
    input.feedScroll({0, -1});
    frame();
    EXPECT_NEAR(contentY(), 0, 0.01f);
}

TEST_F(ScrollTest, AOneWayAreaTakesEitherWheelAsItsOwn) {
    // A row of twelve 100-unit cells in a 400 x 100 viewport below the column, y 550..650.
    auto& view = imageAt("RowView", {640, 600}, {400, 100}, rgb(30, 30, 30));
    auto& row = view.gameObject().addComponent<ScrollRect>();
    row.vertical = false;
    row.movementType = ScrollRect::MovementType::Clamped;
    auto& strip = rectAt("Strip", {0, 0}, {0, 0}, &view.gameObject());
    strip.setAnchors({0, 0}, {0, 1});
    strip.setPivot({0, 0.5f});
    strip.setSizeDelta({1200, 0});
    strip.setAnchoredPosition({0, 0});
    row.setContent(&strip);
    frame();
    auto stripX = [&] { return strip.anchoredPosition().x; };

    input.feedPointerMove({640, 600});
    input.feedScroll({0, -1});  // wheel down: on toward the right-hand end
    frame();
    EXPECT_NEAR(stripX(), -row.scrollSensitivity, 0.01f);
    input.feedScroll({0, 100});  // far up: back to the start, no further
    frame();
    EXPECT_NEAR(stripX(), 0, 0.01f);
    input.feedScroll({0, -100});  // far down: the right-hand end in view
    frame();
    EXPECT_NEAR(stripX(), -800, 0.01f);

    // Scrolling both ways, the same area leaves a vertical step to the vertical axis.
    row.vertical = true;
    input.feedScroll({0, 1});
    frame();
    EXPECT_NEAR(stripX(), -800, 0.01f);

    // The vertical-only column takes a sideways step toward its bottom.
    input.feedPointerMove({640, 400});
    input.feedScroll({1, 0});
    frame();
    EXPECT_NEAR(contentY(), area->scrollSensitivity, 0.01f);
}

TEST_F(ScrollTest, AButtonInTheContentClicksOnATapButADragScrolls) {
    auto& button = rows[1]->gameObject().addComponent<Button>();
    int clicks = 0;
    button.onClick.connect([&] { ++clicks; });
    tap({640, 360});  // row 1 spans 310..410
    EXPECT_EQ(clicks, 1);
    area->inertia = false;
    drag({640, 360}, {640, 300});
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(contentY(), 60, 0.01f);
    EXPECT_FALSE(button.isPressed());
}

TEST_F(ScrollTest, ScrollingIntoViewMovesJustEnoughAndMakesTheItemReachable) {
    GameObject& row9 = rows[9]->gameObject();
    const Vec2 centre = rows[9]->rectTransform().screenRect().center();
    EXPECT_FALSE(events.reaches(row9, centre));
    EXPECT_TRUE(ui::scrollIntoView(row9));
    // Its bottom now sits on the viewport's bottom edge: content up by 1000 - 300.
    EXPECT_NEAR(contentY(), 700, 0.01f);
    const Rect r = rows[9]->rectTransform().screenRect();
    EXPECT_NEAR(r.yMax(), 510, 0.01f);
    EXPECT_TRUE(events.reaches(row9, r.center()));
    EXPECT_FALSE(ui::scrollIntoView(row9));  // in view already: nothing moves
    EXPECT_TRUE(ui::scrollIntoView(rows[1]->gameObject()));
    EXPECT_NEAR(contentY(), 100, 0.01f);  // its top on the viewport's top
    // Things outside any scroll area are left alone.
    EXPECT_FALSE(ui::scrollIntoView(area->gameObject()));
}

TEST_F(ScrollTest, AScrollbarFollowsTheContentAndMovesIt) {
    auto& bar = imageAt("Bar", {860, 360}, {20, 300}, rgb(80, 80, 80));
    auto& slide = rectAt("Sliding Area", {0, 0}, {0, 0}, &bar.gameObject());
    slide.stretch();
    auto& handle = imageAt("Handle", {0, 0}, {0, 0}, rgb(255, 255, 255), &slide.gameObject());
    auto& scrollbar = bar.gameObject().addComponent<Scrollbar>();
    scrollbar.setDirection(Scrollbar::Direction::BottomToTop);
    scrollbar.setHandleRect(&handle.rectTransform());
    area->setVerticalScrollbar(&scrollbar);
    EXPECT_NEAR(scrollbar.size(), 0.25f, 1e-4f);
    EXPECT_NEAR(scrollbar.value(), 1, 1e-4f);
    area->setVerticalNormalizedPosition(0);
    EXPECT_NEAR(contentY(), 900, 0.01f);
    EXPECT_NEAR(scrollbar.value(), 0, 1e-4f);
    scrollbar.setValue(0.5f);
    EXPECT_NEAR(contentY(), 450, 0.01f);
    EXPECT_NEAR(handle.rectTransform().screenRect().center().y, 360, 0.01f);

    // Dragging the handle (75 long on a 300 track) scrolls the content: up to the top.
    drag({860, 360}, {860, 100});
    EXPECT_NEAR(scrollbar.value(), 1, 1e-4f);
    EXPECT_NEAR(contentY(), 0, 0.01f);
    drag({860, 250}, {860, 250 + 112.5f});
    EXPECT_NEAR(scrollbar.value(), 0.5f, 1e-3f);
    EXPECT_NEAR(contentY(), 450, 0.5f);
}

}  // namespace
