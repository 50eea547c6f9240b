/*
 * Drives buttons, a toggle and a slider with a simulated pointer and checks what a user would
 * cause and see. Widgets are built at fixed screen positions; press(), moveTo() and release(), or
 * tap() and drag() for whole gestures, send input to them. Results are read back from counters and
 * lists filled by listeners, from the widgets' state and from the colours of drawn pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiFixture.h"

using namespace tb;
using namespace tbtest;

namespace {

class ButtonTest : public UiTest {
  protected:
    ButtonTest() {
        // Centred on (300, 300) with size 200 by 80, the button covers x from 200 to 400 and y
        // from 260 to 340. The points used in the tests are chosen against these edges.
        auto& img = imageAt("Play", {300, 300}, {200, 80}, rgb(200, 200, 200));
        button = &img.gameObject().addComponent<Button>();
        button->setTargetGraphic(&img);
        // Connected before any test adds its own listener, so this counter is first in line.
        button->onClick.connect([this] { ++clicks; });
    }
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonTest, PressAndReleaseOnTheButtonIsOneClick) {
    struct Case {
        const char* what;
        std::vector<Vec2> path;  // press at the first point, move through the rest, release at the last
        int clicks;
    };
    // What counts is where the pointer goes down and where it comes up; leaving in between does no
    // harm. (201, 261) is just inside the corner, and (405, 300) is 5 pixels past the right edge.
    const Case cases[] = {
        {"tap in the middle", {{300, 300}}, 1},
        {"tap at the edge", {{201, 261}}, 1},
        {"wobble inside", {{300, 300}, {320, 310}, {250, 290}}, 1},
        {"slides off and is released outside", {{300, 300}, {350, 300}, {500, 300}}, 0},
        {"slides off and comes back", {{300, 300}, {500, 300}, {310, 300}}, 1},
        {"pressed outside, released on it", {{600, 300}, {300, 300}}, 0},
        {"tap beside it", {{405, 300}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one button, so the count starts again for each.
        clicks = 0;
        press(c.path.front());
        for (std::size_t i = 1; i < c.path.size(); ++i) moveTo(c.path[i]);
        EXPECT_EQ(clicks, 0) << "no click before the release";
        release(c.path.back());
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_FALSE(button->isPressed());
    }
}

TEST_F(ButtonTest, ListenersRunInOrderAndCanBeRemoved) {
    std::vector<std::string> heard;
    // The returned connection is dropped and the listener stays: letting go of a plain Connection
    // doesn't disconnect it, while a ScopedConnection does at the end of its scope.
    button->onClick.connect([&] { heard.push_back("a"); });
    Connection b = button->onClick.connect([&] { heard.push_back("b"); });
    {
        ScopedConnection c = button->onClick.connect([&] { heard.push_back("c"); });
        tap({300, 300});
    }
    b.disconnect();
    tap({300, 300});
    // The first tap reaches a, b and c. By the second, c has left its scope and b was
    // disconnected, so only a is added.
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "c", "a"}));
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, PressedTintWhileHeldAndNoClicksWhenNotInteractableOrHidden) {
    press({300, 300});
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(button->targetGraphic()->stateTint(), button->colors.pressed);
    release({300, 300});
    EXPECT_EQ(button->targetGraphic()->stateTint(), button->colors.normal);

    button->setInteractable(false);
    EXPECT_EQ(button->targetGraphic()->stateTint(), button->colors.disabled);
    tap({300, 300});
    // Pressing from code is refused as well while the button is not interactable, so the count
    // stays at the 1 from the first release.
    button->press();
    EXPECT_EQ(clicks, 1);

    button->setInteractable(true);
    button->gameObject().setActive(false);
    tap({300, 300});
    EXPECT_EQ(clicks, 1);
    // An inactive object can't be hit at all, so the pointer finds nothing there.
    EXPECT_EQ(events.raycast({300, 300}), nullptr);
    button->gameObject().setActive(true);
    tap({300, 300});
    EXPECT_EQ(clicks, 2);
}

// Registers two operations by name, one without an argument and one taking an int, so that a
// button can be bound to them by text. The name from typeName() is the first half of a binding's
// description, as in "Menu.Pick".
class Menu : public Behaviour {
  public:
    Menu() {
        ops_.add("Open", [this] { ++opened; });
        ops_.addInt("Pick", [this](int n) { picked = n; });
    }
    std::string_view typeName() const override { return "Menu"; }
    int opened = 0;
    // Starts at -1, so a call that never came can't be mistaken for a picked value.
    int picked = -1;
};

TEST_F(ButtonTest, BoundOperationsAreCalledByNameAndMissingOnesAreLogged) {
    auto& menu = rt.createObject("MenuHost").addComponent<Menu>();
    LogCapture log;
    button->bindOperation(menu, "Open");
    button->bindOperation(menu, "Pick", 7);
    // No such operation exists: the binding logs an error right away and another at the click, and
    // the tap still calls the two good bindings and the onClick listener.
    button->bindOperation(menu, "Close");
    EXPECT_TRUE(log.containsError("Close"));
    tap({300, 300});
    EXPECT_EQ(menu.opened, 1);
    EXPECT_EQ(menu.picked, 7);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->bindings()[1].describe(), "Menu.Pick");
    EXPECT_GE(log.errorCount(), 2);  // once when bound, again at the click
}

TEST_F(UiTest, ToggleFlipsOnClickAndShowsItsGraphicWhileOn) {
    auto& box = imageAt("Box", {300, 300}, {40, 40}, rgb(100, 100, 100));
    // A child at the middle of the box, so one pixel at (300, 300) shows white while the toggle is
    // on and the grey box while it is off.
    auto& check = imageAt("Check", {0, 0}, {20, 20}, rgb(255, 255, 255), &box.gameObject());
    auto& toggle = box.gameObject().addComponent<Toggle>();
    toggle.setGraphic(&check);
    std::vector<bool> heard;
    toggle.onValueChanged.connect([&](bool on) { heard.push_back(on); });
    // The toggle starts on, so the first tap turns it off.
    tap({300, 300});
    EXPECT_FALSE(toggle.isOn());
    EXPECT_EQ(px(300, 300), rgb(100, 100, 100));
    tap({300, 300});
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(px(300, 300), rgb(255, 255, 255));
    toggle.setIsOnWithoutNotify(false);
    // The value is already false here, so nothing is reported; heard holds just the two taps.
    toggle.setIsOn(false);
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

class SliderTest : public UiTest {
  protected:
    // A 400-unit track from x = 440 to 840 at y = 400, its handle 20 wide in a slide area.
    SliderTest() {
        auto& track = imageAt("Volume", {640, 400}, {400, 20}, rgb(60, 60, 60));
        slider = &track.gameObject().addComponent<Slider>();
        auto& fillArea = rectAt("Fill Area", {0, 0}, {0, 0}, &track.gameObject());
        fillArea.stretch();
        auto& fill = imageAt("Fill", {0, 0}, {0, 0}, rgb(0, 200, 0), &fillArea.gameObject());
        fill.rectTransform().setSizeDelta({0, 0});
        auto& slide = rectAt("Handle Slide Area", {0, 0}, {0, 0}, &track.gameObject());
        slide.stretch();
        handle = &imageAt("Handle", {0, 0}, {20, 30}, rgb(255, 255, 255), &slide.gameObject());
        handle->rectTransform().setSizeDelta({20, 30});
        slider->setFillRect(&fill.rectTransform());
        slider->setHandleRect(&handle->rectTransform());
        slider->setTargetGraphic(handle);
        // With a range of 0 to 10, one unit of value is 400 / 10 = 40 pixels of track.
        slider->setMaxValue(10);
        // Connected after the setup, so heard holds only changes made by the tests.
        slider->onValueChanged().connect([this](float v) { heard.push_back(v); });
        // Lays the slider out once, so the handle has its place before a test reads or grabs it.
        frame();
    }
    float handleX() { return handle->rectTransform().screenRect().center().x; }
    Slider* slider = nullptr;
    UiImage* handle = nullptr;
    std::vector<float> heard;
};

TEST_F(SliderTest, DraggingTheHandleSetsTheValueAlongTheTrack) {
    EXPECT_FLOAT_EQ(handleX(), 440);
    // From 440 to 740 is 300 of 400 pixels, so 0.75 of the range, or 7.5.
    drag({440, 400}, {740, 400});
    EXPECT_NEAR(slider->value(), 7.5f, 1e-4f);
    EXPECT_NEAR(slider->normalizedValue(), 0.75f, 1e-4f);
    EXPECT_NEAR(handleX(), 740, 0.01f);
    EXPECT_EQ(px(600, 400), rgb(0, 200, 0));  // the fill reaches the handle
    // The handle ends at 750, so this pixel shows the bare track.
    EXPECT_EQ(px(780, 400), rgb(60, 60, 60));
    ASSERT_FALSE(heard.empty());
    EXPECT_NEAR(heard.back(), 7.5f, 1e-4f);
    // Strictly rising: a step that leaves the value unchanged must not be reported.
    for (std::size_t i = 1; i < heard.size(); ++i) EXPECT_GT(heard[i], heard[i - 1]);

    // Grabbing the handle off its centre keeps that point under the pointer: no jump.
    const std::size_t before = heard.size();
    press({745, 405});
    EXPECT_EQ(heard.size(), before);
    // The handle was grabbed 5 pixels right of its centre at 740, so moving 40 pixels adds exactly
    // 1. Without the kept offset the value would be (785 - 440) / 40 = 8.625.
    moveTo({785, 405});
    release({785, 405});
    EXPECT_NEAR(slider->value(), 8.5f, 1e-4f);

    // Past the end it stops at the maximum.
    drag({780, 400}, {1200, 400});
    EXPECT_FLOAT_EQ(slider->value(), 10);
}

TEST_F(SliderTest, PressingTheTrackJumpsAndWholeNumbersRound) {
    // Off the handle, which is at 440, the press itself moves the value: (540 - 440) / 40 = 2.5.
    tap({540, 400});
    EXPECT_NEAR(slider->value(), 2.5f, 1e-4f);
    slider->setWholeNumbers(true);
    EXPECT_FLOAT_EQ(slider->value(), 2);  // halves go to even
    // At value 2 the handle is centred on 520 and ends at 530, so this press lands on the track
    // and jumps. The end point gives (655 - 440) / 40 = 5.375, rounded to 5.
    drag({540, 400}, {655, 400});
    EXPECT_FLOAT_EQ(slider->value(), 5);  // 5.375
    slider->setInteractable(false);
    drag({655, 400}, {800, 400});
    EXPECT_FLOAT_EQ(slider->value(), 5);
    // Code may still set the value of a slider that is not interactable, but the range holds: 42
    // becomes 10.
    slider->setValue(42);
    EXPECT_FLOAT_EQ(slider->value(), 10);
}

}  // namespace
