/*
 * Checks the input state that is read once a frame. Pointer, key, text and scroll calls are only
 * queued when fed, and the next Runtime step turns them into what that frame sees. The step after
 * clears presses, releases, text and events unless new ones were fed, while held and the pointer
 * position stay until changed.
 */
#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "platform/ui/Input.h"

using namespace tb;

namespace {

TEST(InputStateTest, WhatIsFedBetweenFramesIsWhatTheNextFrameSees) {
    Runtime rt;
    InputState& in = Input::of(rt);
    // The rows share one InputState, so they must run in this order: each starts from the held
    // state and position the last one left.
    struct Frame {
        const char* what;
        void (*feed)(InputState&);
        bool down, held, up;
        Vec2 position;
    };
    const Frame frames[] = {
        {"nothing yet", [](InputState&) {}, false, false, false, {0, 0}},
        {"pressed",
         [](InputState& s) {
             s.feedPointerDown({10, 20});
         },
         true,
         true,
         false,
         {10, 20}},
        {"held and moved",
         [](InputState& s) {
             s.feedPointerMove({30, 40});
         },
         false,
         true,
         false,
         {30, 40}},
        {"held still", [](InputState&) {}, false, true, false, {30, 40}},
        {"released",
         [](InputState& s) {
             s.feedPointerUp({35, 40});
         },
         false,
         false,
         true,
         {35, 40}},
        {"a tap within one frame",
         [](InputState& s) {
             // A press and release in one frame must both be seen; held is false because it tells
             // the state at the frame's end.
             s.feedTap({5, 5});
         },
         true,
         false,
         true,
         {5, 5}},
        {"after the tap", [](InputState&) {}, false, false, false, {5, 5}},
    };
    Vec2 before{};
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.what);
        f.feed(in);
        EXPECT_EQ(in.pointerPosition(), before) << "seen before its frame";
        rt.step(1.0 / 60);
        EXPECT_EQ(in.pointerWentDown(), f.down);
        EXPECT_EQ(in.pointerHeld(), f.held);
        EXPECT_EQ(in.pointerWentUp(), f.up);
        EXPECT_EQ(in.pointerPosition(), f.position);
        before = f.position;
    }

    in.feedKey(Key::Return);
    in.feedText("ab");
    in.feedText("ç");
    in.feedScroll({0, 1});
    in.feedScroll({0, 2});
    rt.step(1.0 / 60);
    EXPECT_TRUE(in.keyWentDown(Key::Return));
    EXPECT_FALSE(in.keyWentDown(Key::Escape));
    EXPECT_EQ(in.textThisFrame(), "abç");
    EXPECT_EQ(in.scrollThisFrame(), (Vec2{0, 3}));
    // Texts are joined in order and scroll steps summed (1 + 2 = 3), but the five calls stay five
    // separate events.
    EXPECT_EQ(in.frameEvents().size(), 5u);
    rt.step(1.0 / 60);
    EXPECT_FALSE(in.keyWentDown(Key::Return));
    EXPECT_EQ(in.textThisFrame(), "");
    EXPECT_TRUE(in.frameEvents().empty());
}

TEST(InputStateTest, KeyNamesRoundTripAndUnknownNamesAreRefused) {
    for (Key k : {Key::Return, Key::Escape, Key::BackSpace, Key::Tab, Key::Delete, Key::Left, Key::Right,
                  Key::Home, Key::End, Key::Space})
        EXPECT_EQ(keyFromName(keyName(k)), k) << keyName(k);
    EXPECT_EQ(keyFromName("Backspace"), std::nullopt);  // names are exact
    EXPECT_EQ(keyFromName(""), std::nullopt);
    // Enter is no second name for Return.
    EXPECT_EQ(keyFromName("Enter"), std::nullopt);
}

TEST(InputStateTest, TextInputIsWantedOnlyWhileSomethingAsksForIt) {
    Runtime rt;
    InputState& in = Input::of(rt);
    std::vector<bool> heard;
    in.onTextInputWanted.connect([&](bool on) { heard.push_back(on); });
    in.setTextInputWanted(true);
    // Asking again while it is already on must not notify again: the listener hears one true and
    // one false.
    in.setTextInputWanted(true);
    in.setTextInputWanted(false);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_FALSE(in.textInputWanted());
}

}  // namespace
