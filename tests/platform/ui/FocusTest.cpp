/*
 * Checks how keyboard focus moves between controls, when its ring shows and how a key becomes a
 * press. The tests place controls at known screen positions, feed keys or taps, run a frame, then
 * read the name of the object with the ring and the list of buttons that fired. Fed input takes
 * effect in a frame, so leaving out a frame() makes a check see the old state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Focus.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiFixture.h"

using namespace tb;
using namespace tbtest;

namespace {

class FocusTest : public UiTest {
  protected:
    // Each click adds the name to clicked, so a test can check both which buttons fired and in
    // what order.
    Button& buttonAt(const std::string& name, Vec2 centre, Vec2 size = {100, 60}, GameObject* parent = nullptr) {
        auto& img = imageAt(name, centre, size, rgb(200, 200, 200), parent);
        auto& b = img.gameObject().addComponent<Button>();
        b.setTargetGraphic(&img);
        b.onClick.connect([this, name] { clicked.push_back(name); });
        return b;
    }
    // Return and Space press through a tap that lands one frame later, so callers that expect a
    // click run a further frame().
    void key(Key k, unsigned mods = kModNone) {
        input.feedKey(k, mods);
        frame();
    }
    // Gives an empty string when the ring is hidden, even if the manager still has a focused
    // object, so a name in a check also proves that the ring is showing.
    std::string focusedName() {
        GameObject* f = focus.ringShown() ? focus.focused() : nullptr;
        return f ? f->name() : "";
    }
    std::vector<std::string> tabCycle(int presses) {
        std::vector<std::string> seen;
        for (int i = 0; i < presses; ++i) {
            key(Key::Tab);
            seen.push_back(focusedName());
        }
        return seen;
    }

    FocusManager& focus = FocusManager::of(rt);
    std::vector<std::string> clicked;
};

TEST_F(FocusTest, TabGoesInReadingOrderAndWrapsShiftTabGoesBack) {
    // Rows by height, left to right within a row, whatever order they were made in; a little
    // higher or lower in the same row still counts as that row.
    buttonAt("C", {900, 110});
    buttonAt("A", {100, 100});
    buttonAt("B", {500, 92});
    buttonAt("E", {700, 400});
    buttonAt("D", {300, 410});
    frame();
    // Sorted by y alone the order would be B, A, C, E, D. Heights 92, 100 and 110 count as one row
    // and 400 and 410 as the next, then x decides. The sixth press wraps from E to A.
    EXPECT_EQ(tabCycle(6), (std::vector<std::string>{"A", "B", "C", "D", "E", "A"}));
    key(Key::Tab, kModShift);
    EXPECT_EQ(focusedName(), "E");
    EXPECT_TRUE(clicked.empty()) << "moving presses nothing";
}

TEST_F(FocusTest, ArrowsGoToTheNearestThatWay) {
    buttonAt("Middle", {640, 360});
    buttonAt("Right", {900, 370});
    buttonAt("FarRight", {1200, 360});
    buttonAt("Up", {600, 120});
    buttonAt("DownLeft", {300, 600});
    frame();
    // Targets come in reading order, so the first is Up at y 120. Focusing it from code shows the
    // ring too, which the ASSERT below relies on.
    focus.focus(focus.targets().at(0));
    struct Step {
        Key key;
        const char* lands;
    };
    // Each step starts where the last one landed, so the order matters. Right from FarRight stays
    // put, as arrows do not wrap. Down from Middle reaches DownLeft although it lies further
    // sideways (340) than down (240).
    const Step steps[] = {{Key::Down, "Middle"}, {Key::Right, "Right"}, {Key::Right, "FarRight"},
                          {Key::Right, "FarRight"}, {Key::Left, "Right"}, {Key::Left, "Middle"},
                          {Key::Down, "DownLeft"}, {Key::Up, "Middle"}};
    ASSERT_EQ(focusedName(), "Up");
    for (const Step& s : steps) {
        key(s.key);
        EXPECT_EQ(focusedName(), s.lands) << keyName(s.key);
    }
}

TEST_F(FocusTest, EnterAndSpacePressWhatHasTheRingAsATapWould) {
    Button& a = buttonAt("A", {200, 200});
    buttonAt("B", {600, 200});
    frame();
    key(Key::Return);
    EXPECT_TRUE(clicked.empty()) << "no ring shown: nothing to press";
    key(Key::Tab);
    key(Key::Return);
    frame();  // the tap lands at the next frame's input
    key(Key::Tab);
    key(Key::Space);
    frame();
    EXPECT_EQ(clicked, (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(focus.ringShown()) << "its own taps leave the ring up";

    // Switched off, it cannot be reached or pressed; the pointer's own press hides the ring.
    a.setInteractable(false);
    EXPECT_EQ(tabCycle(2), (std::vector<std::string>{"B", "B"}));
    tap({600, 200});
    EXPECT_FALSE(focus.ringShown());
    key(Key::Tab);
    EXPECT_EQ(focusedName(), "B") << "the ring comes back where it was";
}

TEST_F(FocusTest, APanelOverTheScreenTakesTheRingAndGivesItBack) {
    buttonAt("Open", {200, 200});
    buttonAt("Other", {600, 200});
    auto& panel = imageAt("Panel", {640, 360}, {1280, 720}, rgb(10, 10, 10));
    buttonAt("PanelClose", {0, 0}, {80, 80}, &panel.gameObject());
    panel.gameObject().setActive(false);
    frame();
    key(Key::Tab);
    ASSERT_EQ(focusedName(), "Open");
    panel.gameObject().setActive(true);
    // No key is fed here: the frame alone must move the ring off the covered button.
    frame();
    EXPECT_EQ(focusedName(), "PanelClose");
    EXPECT_EQ(tabCycle(2), (std::vector<std::string>{"PanelClose", "PanelClose"}))
        << "what the panel covers is out of reach";
    panel.gameObject().setActive(false);
    frame();
    EXPECT_EQ(focusedName(), "Open");
}

TEST_F(FocusTest, ATextFieldKeepsItsKeysAndTabLeavesIt) {
    auto& img = imageAt("Field", {300, 300}, {300, 60}, rgb(255, 255, 255));
    auto& field = img.gameObject().addComponent<InputField>();
    auto& label = rectAt("Text", {0, 0}, {280, 50}, &img.gameObject()).gameObject().addComponent<Text>();
    field.setTextComponent(&label);
    buttonAt("Save", {300, 450});
    std::vector<std::string> handled;
    // Logs the keys that get as far as the shortcut handlers; the list must stay empty while the
    // field is being edited.
    focus.addKeyHandler([&](const InputEvent& e) {
        handled.emplace_back(keyName(e.key));
        return false;
    });
    frame();
    key(Key::Tab);
    ASSERT_EQ(focusedName(), "Field");
    key(Key::Return);
    frame();
    ASSERT_TRUE(field.isFocused()) << "Enter on the field puts the caret in it";
    handled.clear();
    input.feedText("Ann ");
    // A typed space comes as text, so the Space key event next to it must add nothing: the field
    // ends as "Ann " with one space.
    input.feedKey(Key::Space);
    input.feedKey(Key::Left);
    frame();
    EXPECT_EQ(field.text(), "Ann ");
    EXPECT_TRUE(focus.typing());
    EXPECT_TRUE(handled.empty()) << "shortcuts keep out of typing";
    EXPECT_EQ(focusedName(), "Field") << "the arrow moved the caret, not the ring";
    key(Key::Tab);
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(focusedName(), "Save");
    key(Key::Return);
    frame();
    EXPECT_EQ(clicked, (std::vector<std::string>{"Save"}));
}

TEST_F(FocusTest, ThumbnailsOutOfAScrollAreasViewAreScrolledIntoIt) {
    auto& view = rectAt("View", {640, 360}, {400, 120});
    view.gameObject().addComponent<UiImage>().setColor({0.2f, 0.2f, 0.2f, 1});
    view.gameObject().addComponent<RectMask2D>();
    auto& scroll = view.gameObject().addComponent<ScrollRect>();
    scroll.vertical = false;
    auto& content = rectAt("Content", {0, 0}, {1400, 100}, &view.gameObject());
    content.place({0, 0.5f}, {0, 0.5f}, {0, 0}, {1400, 100});
    scroll.setContent(&content);
    scroll.setViewport(&view);
    for (int i = 0; i < 10; ++i) {
        auto& cell = rectAt("Item" + std::to_string(i), {0, 0}, {120, 100}, &content.gameObject());
        // Cells sit 140 apart, so Item9 is centred at 1330 and spans 1270 to 1390 in the content,
        // far beyond the 400 wide view until it is scrolled.
        cell.place({0, 0.5f}, {0.5f, 0.5f}, {70.0f + 140.0f * static_cast<float>(i), 0}, {120, 100});
        auto& img = cell.gameObject().addComponent<UiImage>();
        cell.gameObject().addComponent<Button>().setTargetGraphic(&img);
    }
    frame();
    ASSERT_EQ(focus.targets().size(), 10u) << "the whole strip is in reach";
    for (int i = 0; i < 10; ++i) key(Key::Tab);
    ASSERT_EQ(focusedName(), "Item9");
    // Read straight after the last Tab's frame, so the scrolling has to be done by then.
    const Rect cell = RectTransform::of(*focus.focused()).screenRect();
    const Rect shown = view.screenRect();
    EXPECT_GE(cell.x, shown.x - 0.5f);
    EXPECT_LE(cell.x + cell.width, shown.x + shown.width + 0.5f);
}

TEST_F(FocusTest, TheRingIsDrawnRoundWhatItIsOn) {
    buttonAt("A", {300, 300}, {100, 100});
    frame();
    // The button's top edge is at 300 - 50 = 250, so this samples 6 pixels above it, first without
    // the ring as a baseline.
    const auto before = px(300, 244);
    key(Key::Tab);
    frame();
    // Just outside the button's top edge, inside the ring's band.
    const auto ring = px(300, 244);
    EXPECT_NE(ring.r, before.r);
    EXPECT_EQ(px(300, 300).r, 200) << "the button itself is left as it is";
    tap({900, 600});
    frame();
    EXPECT_EQ(px(300, 244).r, before.r) << "gone once the pointer is used";
}

}  // namespace
