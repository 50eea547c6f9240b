// The interface kit: placement, images with a fallback, labels and bound buttons.
#include <gtest/gtest.h>

#include <map>

#include "UiFixture.h"
#include "platform/core/Log.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiBuilder.h"

using namespace tb;
using tbtest::UiTest;

namespace {

// Target for bound buttons. Its operations are registered by name in the constructor, so they
// exist before any button is bound to them. picked starts at -1 to tell "never called" from any
// argument the test passes.
class Counter : public Behaviour {
  public:
    Counter() {
        ops_.add("Bump", [this] { ++bumps; });
        ops_.addInt("Pick", [this](int n) { picked = n; });
    }
    std::string_view typeName() const override { return "Counter"; }
    int bumps = 0;
    int picked = -1;
};

// Adds a sprite lookup that knows a single name, "star", and counts how often it is asked.
class UiBuilderTest : public UiTest {
  protected:
    UiBuilderTest() { sprites["star"] = tbtest::solidSprite(8, 4, tbtest::rgb(255, 255, 255)); }
    // The lookup captures the fixture, so the builder must not outlive the test, and sprites added
    // to the map later are still found.
    ui::UiBuilder builder(ui::IconButtonStyle style = {}) {
        return ui::UiBuilder(
            rt,
            [this](std::string_view name) -> SpritePtr {
                // Counted before the search, so that failed lookups show up too.
                ++lookups;
                // The map's find() takes a std::string, and a string_view does not convert to one
                // implicitly.
                auto it = sprites.find(std::string(name));
                return it == sprites.end() ? nullptr : it->second;
            },
            style);
    }
    GameObject& root() { return canvas->gameObject(); }

    std::map<std::string, SpritePtr> sprites;
    int lookups = 0;
};

// Screen rects have y down from the top-left; the canvas is 1280 x 720 units at this size.
TEST_F(UiBuilderTest, PlacesRectsAgainstTheirParent) {
    ui::UiBuilder b = builder();
    GameObject& corner = b.rect("Corner", root(), {0, 1}, {0, 1}, {10, -20}, {100, 50});
    GameObject& box = b.centred("Box", root(), {100, -50}, {200, 100});
    GameObject& fill = b.stretched("Fill", box);
    GameObject& bare = b.child("Bare", box);
    // Offsets are given with y up and checked with y down. The corner's -20 therefore becomes 20
    // from the top. The box's centre is (640 + 100, 360 + 50) = (740, 410), and taking off half of
    // 200 x 100 leaves (640, 360). The stretched child has the same rect as its parent.
    struct Case {
        GameObject* object;
        float x, y, w, h;
    } cases[] = {
        {&corner, 10, 20, 100, 50},
        {&box, 640 + 100 - 100, 360 + 50 - 50, 200, 100},
        {&fill, 640, 360, 200, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object->name());
        const Rect r = RectTransform::of(*c.object).screenRect();
        EXPECT_NEAR(r.x, c.x, 0.01f);
        EXPECT_NEAR(r.y, c.y, 0.01f);
        EXPECT_NEAR(r.width, c.w, 0.01f);
        EXPECT_NEAR(r.height, c.h, 0.01f);
    }
    EXPECT_EQ(bare.parent(), &box);
    EXPECT_EQ(fill.parent(), &box);
}

TEST_F(UiBuilderTest, ImagesShowTheSpriteOrAPlainBlockOfTheFallback) {
    ui::UiBuilder b = builder();
    // Three different colours, so the result shows which path was taken: white leaves a found
    // sprite's own colours alone, the fallback stands in for a missing one, and a tint applies
    // either way.
    const Color fallback{0.2f, 0.4f, 0.6f, 1};
    const Color tint{1, 0.5f, 0.25f, 1};
    const Color white{1, 1, 1, 1};
    struct Case {
        const char* what;
        // Stored as a function so that each case builds its image on a fresh object, made in the
        // loop.
        std::function<UiImage&(GameObject&)> make;
        bool sprite;
        Color colour;
        bool keepAspect;
    } cases[] = {
        {"found, keeps aspect", [&](GameObject& o) -> UiImage& { return b.image(o, "star", fallback); }, true,
         white, true},
        {"found, fills",
         [&](GameObject& o) -> UiImage& { return b.image(o, "star", fallback, ui::Fit::Fill); }, true, white,
         false},
        {"missing", [&](GameObject& o) -> UiImage& { return b.image(o, "nothing", fallback); }, false,
         fallback, false},
        {"no name", [&](GameObject& o) -> UiImage& { return b.image(o, "", fallback); }, false, fallback,
         false},
        {"tinted, found", [&](GameObject& o) -> UiImage& { return b.tinted(o, "star", tint); }, true, tint,
         false},
        {"tinted, missing", [&](GameObject& o) -> UiImage& { return b.tinted(o, "nothing", tint); }, false,
         tint, false},
        {"plain", [&](GameObject& o) -> UiImage& { return b.plain(o, tint); }, false, tint, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiImage& img = c.make(b.centred(c.what, root(), {0, 0}, {10, 10}));
        EXPECT_EQ(img.sprite() != nullptr, c.sprite);
        EXPECT_EQ(img.color(), c.colour);
        EXPECT_EQ(img.preserveAspect(), c.keepAspect);
    }
    // Taken after the table has run, since its cases have already raised the count.
    const int before = lookups;
    b.image(b.child("Empty", root()), "", fallback);
    EXPECT_EQ(lookups, before) << "an empty name is not looked up";
}

TEST_F(UiBuilderTest, ABuilderWithoutALookupUsesTheFallback) {
    // Without a lookup, asking for a name must give null and must not try to call an empty
    // function.
    ui::UiBuilder b(rt);
    UiImage& img = b.image(b.child("Icon", root()), "star", {0, 1, 0, 1});
    EXPECT_EQ(img.sprite(), nullptr);
    EXPECT_EQ(img.color(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(b.sprite("star"), nullptr);
}

TEST_F(UiBuilderTest, TextTakesSizeColourAndAlignment) {
    ui::UiBuilder b = builder();
    Text& centred = b.text(b.child("A", root()), "Hello", 24, {1, 0, 0, 1});
    Text& left = b.text(b.child("B", root()), "Left", 18, {0, 0, 1, 1}, TextAnchor::MiddleLeft);
    EXPECT_EQ(centred.text(), "Hello");
    EXPECT_EQ(centred.fontSize(), 24);
    EXPECT_EQ(centred.color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(centred.alignment(), TextAnchor::MiddleCenter);
    EXPECT_EQ(left.alignment(), TextAnchor::MiddleLeft);
    EXPECT_FALSE(centred.raycastTarget()) << "labels do not take touches from their buttons";
}

TEST_F(UiBuilderTest, ButtonsCallTheirOperationWithTheArgumentWhenTapped) {
    auto& counter = rt.createObject("Host").addComponent<Counter>();
    ui::UiBuilder b = builder();
    GameObject& bump = b.centred("Bump", root(), {-200, 0}, {100, 100});
    b.plain(bump, {1, 1, 1, 1});
    // The image is added first because the button takes the graphic already on its object as its
    // target.
    Button& bumpButton = b.button(bump, &counter, "Bump");
    EXPECT_EQ(bumpButton.targetGraphic(), bump.getComponent<Graphic>());
    b.iconButton("Pick", root(), {0.5f, 0.5f}, {200, 0}, 80, "star", &counter, "Pick", 4);
    GameObject& idle = b.centred("Idle", root(), {0, 200}, {100, 100});
    b.plain(idle, {1, 1, 1, 1});
    b.button(idle, nullptr, {});  // a click is for listeners added later

    // The canvas centre is (640, 360), so offsets of -200 and 200 across give x 440 and 840, and
    // 200 up gives y 160. The last tap hits the button without a target and must leave both
    // counters as they were.
    tap({440, 360});
    tap({840, 360});
    tap({640, 160});
    EXPECT_EQ(counter.bumps, 1);
    EXPECT_EQ(counter.picked, 4);

    // Capturing starts just before the bad binding, and nothing is tapped afterwards, so the error
    // has to come from button() itself.
    LogCapture log;
    b.button(b.child("Wrong", root()), &counter, "Missing");
    EXPECT_TRUE(log.containsError("Missing")) << "a name the target lacks is reported when bound";
}

TEST_F(UiBuilderTest, IconButtonsAreSquareWithACaptionInTheirStyle) {
    ui::IconButtonStyle style;
    style.fallback = {0.9f, 0.1f, 0.1f, 1};
    style.captionColour = {0.1f, 0.1f, 0.3f, 1};
    style.captionSize = 20;
    style.captionHeight = 26;
    ui::UiBuilder b = builder(style);
    GameObject& found =
        b.iconButton("Found", root(), {0, 1}, {100, -100}, 84, "star", nullptr, {}, {}, "Save");
    GameObject& missing = b.iconButton("Missing", root(), {0, 1}, {300, -100}, 60, "nothing", nullptr, {});

    const Rect r = RectTransform::of(found).screenRect();
    // The offset places the icon's centre, at (100, 100) on screen, so half of 84 comes off each
    // way and the icon spans 58 to 142.
    EXPECT_NEAR(r.x, 100 - 42, 0.01f);
    EXPECT_NEAR(r.y, 100 - 42, 0.01f);
    EXPECT_NEAR(r.width, 84, 0.01f);
    EXPECT_NEAR(r.height, 84, 0.01f);
    EXPECT_TRUE(found.getComponent<UiImage>()->preserveAspect());
    // The style's own fallback colour is used when an icon's sprite is not found.
    EXPECT_EQ(missing.getComponent<UiImage>()->color(), style.fallback);
    EXPECT_EQ(missing.findDescendant("Caption"), nullptr) << "no caption without text";

    GameObject* caption = found.findDescendant("Caption");
    ASSERT_NE(caption, nullptr);
    const Rect c = RectTransform::of(*caption).screenRect();
    // The icon ends at y 142, so the caption starts at 144. It is wider than the icon by the
    // style's overhang, which this test leaves at its default and reads back.
    EXPECT_NEAR(c.y, r.yMax() + 2, 0.01f) << "just under the icon";
    EXPECT_NEAR(c.width, 84 + style.captionOverhang, 0.01f);
    EXPECT_NEAR(c.height, 26, 0.01f);
    auto* text = caption->getComponent<Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "Save");
    EXPECT_EQ(text->fontSize(), 20);
    EXPECT_EQ(text->color(), style.captionColour);
}

// A row steps its cells along from the parent's left edge, the pivot taken into account; a cell
// placed by index leaves the extent alone. A scroll strip's content ends where its row does.
TEST_F(UiBuilderTest, RowsAndStripsPlaceCellsAStepApart) {
    ui::UiBuilder b = builder();
    GameObject& holder = b.rect("Holder", root(), {0, 1}, {0, 1}, {0, 0}, {1000, 100});
    // Cells start 8 in from the left and step by 132, which leaves 12 between cells 120 wide. With
    // a centred pivot the first cell is placed at 8 + 60 = 68, so that its left edge still falls
    // at 8.
    ui::Row row(b, holder, 8, 132, {120, 120}, {0.5f, 0.5f});
    GameObject& first = row.next("First");
    GameObject& second = row.next("Second");
    // Index 4 lands at 8 + 4 * 132 = 536. Only next() advances the row, so the extent below counts
    // two cells and stays at 272.
    GameObject& fifth = row.at("Fifth", 4);
    EXPECT_FLOAT_EQ(row.extent(), 8 + 2 * 132);
    for (auto [cell, left] : {std::pair{&first, 8.f}, {&second, 140.f}, {&fifth, 536.f}}) {
        SCOPED_TRACE(cell->name());
        const Rect r = RectTransform::of(*cell).screenRect();
        EXPECT_NEAR(r.x, left, 0.01f);
        // The holder's middle is y 50 and a cell is 120 tall, so it sticks out 10 above the top of
        // the screen.
        EXPECT_NEAR(r.y, -10, 0.01f) << "centred on the holder's middle";
        EXPECT_NEAR(r.width, 120, 0.01f);
        EXPECT_EQ(cell->parent(), &holder);
    }

    GameObject& viewport = b.rect("Viewport", root(), {0, 1}, {0, 1}, {0, -200}, {300, 100});
    ui::ScrollStrip strip(b, viewport, 8, 136, {128, 128});
    GameObject& a = strip.next("A");
    strip.next("B");
    strip.next("C");
    // Called once the last cell is in, because the content's width depends on how many there are:
    // 8 + 3 * 136 = 416, wider than the 300 viewport, so there is something to scroll.
    strip.finish();
    EXPECT_EQ(a.parent(), &strip.content());
    EXPECT_EQ(strip.content().parent(), &viewport);
    EXPECT_NE(viewport.getComponent<RectMask2D>(), nullptr);
    EXPECT_FALSE(strip.scroll().vertical);
    EXPECT_EQ(strip.scroll().movementType, ScrollRect::MovementType::Clamped);
    EXPECT_NEAR(RectTransform::of(strip.content()).screenRect().width, 8 + 3 * 136, 0.01f);
    EXPECT_NEAR(RectTransform::of(a).screenRect().x, 8, 0.01f) << "pivot on the left";
}

}  // namespace
