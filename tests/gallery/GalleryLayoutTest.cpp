// The gallery on a tall screen: the page and the strip of slots take the width, stay on screen and
// clear of the Back button; back on a wide screen everything is where it was.
#include <gtest/gtest.h>

#include "gallery/GalleryLayout.h"
#include "platform/store/TempFolder.h"
#include "platform/ui/UiQuery.h"
#include "support/MainFixture.h"

namespace {

// The comparisons are strict, so rectangles that only share an edge do not overlap: a strip
// starting at y = 600 passes against a page with y = 100 and height 500.
bool overlap(const tb::Rect& a, const tb::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

struct Boxes {
    tb::Rect page, strip, back;
};

Boxes boxesAt(tb::test::MainFixture& f, int w, int h) {
    f.rt.screen.width = w;
    f.rt.screen.height = h;
    // Writing the size changes two fields only; these frames let the layout react before the
    // rectangles are read.
    f.rt.advance(0.2);
    Boxes b{};
    // Each name is paired with the field its rectangle goes into. An object without a rectangle is
    // reported by name and its field keeps its initial value, so the remaining boxes are still
    // measured.
    for (auto [name, into] : {std::pair{"ScrollSnapRect", &b.page}, std::pair{"SmallGallery", &b.strip},
                              std::pair{"GalleryBack", &b.back}}) {
        const auto r = tb::ui::screenRectOf(*f.find(name));
        EXPECT_TRUE(r.has_value()) << name;
        if (r) *into = *r;
    }
    return b;
}

TEST(GalleryLayout, TallScreensUseTheWidthAndWideOnesKeepTheirLayout) {
    tb::test::TempFolder dir;
    tb::test::MainFixture f(
        {.parts = tb::test::MainOptions::Parts::Linked, .dataDir = dir.path(), .settle = 1});
    f.press("GalleryButton");
    f.rt.advance(0.5);
    ASSERT_TRUE(f.shown("Gallery"));
    // This baseline comes from the same fixture that later goes through both tall sizes, so
    // anything a tall layout fails to put back shows in the final comparison.
    const Boxes wide = boxesAt(f, 1280, 720);

    for (auto [w, h] : {std::pair{720, 1280}, std::pair{390, 844}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const Boxes tall = boxesAt(f, w, h);
        for (const tb::Rect& r : {tall.page, tall.strip}) {
            // Four fifths of the screen is the least width accepted, for example 312 on the 390
            // wide screen.
            EXPECT_GE(r.width, 0.8f * static_cast<float>(w));
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.x + r.width, static_cast<float>(w));
            EXPECT_LE(r.y + r.height, static_cast<float>(h));
            EXPECT_FALSE(overlap(r, tall.back));
        }
        EXPECT_FALSE(overlap(tall.page, tall.strip));
        // The page sits in the upper half of the screen.
        EXPECT_LT(tall.page.y + tall.page.height / 2, static_cast<float>(h) / 2);
        ASSERT_NE(f.find("Gallery")->getComponent<gallery::GalleryLayout>(), nullptr);
        EXPECT_TRUE(f.find("Gallery")->getComponent<gallery::GalleryLayout>()->tall());
    }

    const Boxes again = boxesAt(f, 1280, 720);
    for (auto [before, after] : {std::pair{wide.page, again.page}, std::pair{wide.strip, again.strip}}) {
        EXPECT_FLOAT_EQ(before.x, after.x);
        EXPECT_FLOAT_EQ(before.y, after.y);
        EXPECT_FLOAT_EQ(before.width, after.width);
        EXPECT_FLOAT_EQ(before.height, after.height);
    }
}

}  // namespace
