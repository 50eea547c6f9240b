// The interface layout runs only when something a rect depends on changed: every such change,
// including the ones made behind the rects' backs (the screen, the scaler, a new parent), must
// still reach the rects at the next frame, and frames with no change must leave them alone.
#include <functional>
#include <string>

#include "UiFixture.h"

namespace {

using tb::Vec2;
using tbtest::UiTest;

void expectAt(const tb::GameObject& o, Vec2 expected) {
    EXPECT_NEAR(o.localPosition().x, expected.x, 1e-3f) << o.name();
    EXPECT_NEAR(o.localPosition().y, expected.y, 1e-3f) << o.name();
}

TEST_F(UiTest, ChangesMadeOutsideTheRectsReachTheLayoutAtTheNextFrame) {
    // A 100 x 50 rect held 10 units in from the canvas's top-right corner, and a 200 x 100 panel
    // in the middle.
    struct Case {
        std::string what;
        std::function<void(tb::GameObject& corner, tb::GameObject& panel)> change;
        Vec2 expected;  // the corner rect's local position after one frame
    };
    const Case cases[] = {
        // 1000 x 1000 fits the reference at 0.78125: the canvas is 1280 x 1280 units.
        {"screen resized",
         [this](tb::GameObject&, tb::GameObject&) { ASSERT_TRUE(renderer.resize(1000, 1000)); },
         {630, 630}},
        // A reference of half the screen doubles the scale: the canvas is 640 x 360 units.
        {"scaler reference changed",
         [this](tb::GameObject&, tb::GameObject&) {
             canvas->gameObject().getComponent<tb::CanvasScaler>()->referenceResolution = {640, 360};
         },
         {310, 170}},
        // Keeping its local values, the rect keeps its place against the panel's corner.
        {"moved under another rect",
         [](tb::GameObject& corner, tb::GameObject& panel) { corner.setParent(&panel, false); },
         {90, 40}},
        // A direct move wins over the old anchored position, and is kept as the new one.
        {"moved directly",
         [](tb::GameObject& corner, tb::GameObject&) {
             corner.setLocalPosition({5, 6, 0});
         },
         {5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(renderer.resize(1280, 720));
        canvas->gameObject().getComponent<tb::CanvasScaler>()->referenceResolution = {1280, 720};
        auto& panel = rectAt("Panel", {640, 360}, {200, 100});
        auto& corner = rt.createObject("Corner", &canvas->gameObject());
        tb::RectTransform::of(corner).place({1, 1}, {1, 1}, {-10, -10}, {100, 50});
        frame();
        expectAt(corner, {630, 350});

        c.change(corner, panel.gameObject());
        frame();
        expectAt(corner, c.expected);
        // Frames with nothing new change nothing.
        const auto changes = rt.changeCounter();
        frame();
        frame();
        expectAt(corner, c.expected);
        EXPECT_EQ(rt.changeCounter(), changes);
        rt.destroy(&corner);
        rt.destroy(&panel.gameObject());
        frame();
    }
}

TEST_F(UiTest, OnlyChangesThatCanMoveARectTellTheLayout) {
    auto& rect = rectAt("Rect", {640, 360}, {100, 100});
    auto& world = rt.createObject("WorldThing");
    frame();
    struct Case {
        std::string what;
        std::function<void()> change;
        bool tellsLayout;
    };
    tb::GameObject& o = rect.gameObject();
    const Case cases[] = {
        {"rect position",
         [&] {
             o.setLocalPosition({1, 2, 0});
         },
         true},
        {"rect world position",
         [&] {
             o.setWorldPosition({3, 4, 0});
         },
         true},
        {"rect size",
         [&] {
             rect.setSizeDelta({50, 60});
         },
         true},
        {"rect pivot",
         [&] {
             rect.setPivot({0, 0});
         },
         true},
        {"rect hidden", [&] { o.setActive(false); }, true},
        {"rect shown", [&] { o.setActive(true); }, true},
        {"component added", [&] { o.addComponent<tb::UiImage>(); }, true},
        {"parent changed", [&] { world.setParent(&o); }, true},
        // Scale and turns leave every rect where it is (children are laid out in local space).
        {"rect scaled",
         [&] {
             o.setLocalScale({2, 2, 1});
         },
         false},
        {"rect turned",
         [&] {
             o.setLocalEulerAngles({0, 0, 30});
         },
         false},
        {"object without a rect moved",
         [&] {
             world.setLocalPosition({9, 9, 0});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = rt.layoutCounter();
        c.change();
        EXPECT_EQ(rt.layoutCounter() != before, c.tellsLayout);
    }
}

}  // namespace
