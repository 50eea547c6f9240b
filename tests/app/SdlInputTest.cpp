#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <fmt/format.h>

#include <SDL.h>

#include "app/SdlInput.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Input.h"

using namespace tb;

TEST(SdlInput, WindowEventsBecomeTheFramesPointerKeysAndText) {
    Runtime rt;
    InputState& input = Input::of(rt);
    const SdlWindowScale dense{{2, 2},
                               {1280, 720}};  // a window of 640 x 360 points drawing 1280 x 720 pixels
    SdlInput sdl{input};

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 50;
    EXPECT_TRUE(sdl.feed(e, dense));
    e.button.button = SDL_BUTTON_RIGHT;
    EXPECT_TRUE(sdl.feed(e, dense)) << "a right press is fed as a secondary press";
    e.button.button = SDL_BUTTON_MIDDLE;
    EXPECT_FALSE(sdl.feed(e, dense)) << "only the primary button is the pointer";

    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    for (SDL_Keycode code : {SDLK_RETURN, SDLK_BACKSPACE, SDLK_F5}) {
        k.key.keysym.sym = code;
        EXPECT_EQ(sdl.feed(k, dense), code != SDLK_F5);
    }
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    std::snprintf(t.text.text, sizeof t.text.text, "%s", "Zoë");
    EXPECT_TRUE(sdl.feed(t, dense));
    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    w.wheel.y = 1;
    w.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    EXPECT_TRUE(sdl.feed(w, dense));

    rt.step(1.0 / 60);
    EXPECT_TRUE(input.pointerWentDown());
    EXPECT_EQ(input.pointerPosition().x, 200);
    EXPECT_EQ(input.pointerPosition().y, 100);
    EXPECT_TRUE(input.keyWentDown(Key::Return));
    EXPECT_TRUE(input.keyWentDown(Key::BackSpace));
    EXPECT_EQ(input.textThisFrame(), "Zoë");
    EXPECT_EQ(input.scrollThisFrame().y, -1) << "a flipped wheel scrolls the other way";
    ASSERT_EQ(input.secondaryPressesThisFrame().size(), 1u);
    EXPECT_EQ(input.secondaryPressesThisFrame()[0].x, 200);

    SDL_Event up{};
    up.type = SDL_MOUSEBUTTONUP;
    up.button.button = SDL_BUTTON_LEFT;
    up.button.x = 110;
    up.button.y = 50;
    sdl.feed(up, dense);
    rt.step(1.0 / 60);
    EXPECT_TRUE(input.pointerWentUp());
    EXPECT_FALSE(input.pointerHeld());
    EXPECT_EQ(input.pointerPosition().x, 220);
}

namespace {

SDL_Event button(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

std::string pointerPath(const InputState& input) {
    std::string out;
    for (const InputEvent& e : input.frameEvents()) {
        const char* kind = e.kind == InputEvent::Kind::PointerMove   ? "move"
                           : e.kind == InputEvent::Kind::PointerDown ? "down"
                           : e.kind == InputEvent::Kind::PointerUp   ? "up"
                                                                     : "other";
        out += fmt::format("{} {},{}; ", kind, e.position.x, e.position.y);
    }
    return out;
}

}  // namespace

// A mouse warped and clicked at once, or a touch landing with no hover, must still press where
// it lands: the frame's pointer path moves there before the press.
TEST(SdlInput, APressAwayFromTheLastPositionMovesThePointerThereFirst) {
    Runtime rt;
    InputState& input = Input::of(rt);
    SdlInput sdl{input};
    const SdlWindowScale scale{{1, 1}, {1280, 720}};

    SDL_Event hover{};
    hover.type = SDL_MOUSEMOTION;
    hover.motion.x = 10;
    hover.motion.y = 10;
    sdl.feed(hover, scale);
    rt.step(1.0 / 60);
    EXPECT_EQ(pointerPath(input), "move 10,10; ");

    sdl.feed(button(SDL_MOUSEBUTTONDOWN, 597, 560), scale);
    sdl.feed(button(SDL_MOUSEBUTTONUP, 597, 560), scale);
    rt.step(1.0 / 60);
    EXPECT_EQ(pointerPath(input), "move 597,560; down 597,560; up 597,560; ");

    // SDL's mouse copy of a touch is left out: the finger events are the pointer.
    EXPECT_FALSE(sdl.feed(button(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID), scale));
    hover.motion.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(sdl.feed(hover, scale));
    rt.step(1.0 / 60);
    EXPECT_EQ(pointerPath(input), "");
}

TEST(SdlInput, OneFingerOrTheMouseIsThePointerAndATouchSpansTheFrame) {
    Runtime rt;
    InputState& input = Input::of(rt);
    SdlInput sdl{input};
    const SdlWindowScale scale{{2, 2}, {1280, 720}};  // a touch spans the frame, whatever the points

    struct Step {
        SDL_Event event;
        bool used;
        const char* path;  // what the next frame sees
    };
    const Step steps[] = {
        {finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), true, "move 640,360; down 640,360; "},
        {finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f), false, ""},  // a second finger: no second press
        {button(SDL_MOUSEBUTTONDOWN, 5, 5), false, ""},      // nor the system's mouse copy of the touch
        {finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f), false, ""},
        {finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f), true, "move 320,360; "},
        {finger(SDL_FINGERUP, 8, 0.2f, 0.2f), false, ""},
        {finger(SDL_FINGERUP, 7, 0.25f, 0.5f), true, "up 320,360; "},
        // With the first finger up, the next one down is the pointer.
        {finger(SDL_FINGERDOWN, 8, 1.0f, 0.0f), true, "move 1280,0; down 1280,0; "},
        {finger(SDL_FINGERUP, 8, 1.0f, 0.0f), true, "up 1280,0; "},
        // SDL's touch copy of the mouse is not a second pointer.
        {finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID), false, ""},
        // While the mouse holds the pointer a finger does not take it.
        {button(SDL_MOUSEBUTTONDOWN, 100, 50), true, "move 200,100; down 200,100; "},
        {finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f), false, ""},
        {finger(SDL_FINGERUP, 9, 0.5f, 0.5f), false, ""},
        {button(SDL_MOUSEBUTTONUP, 100, 50), true, "up 200,100; "},
        {button(SDL_MOUSEBUTTONUP, 100, 50), false, ""},  // a release with no press before it
    };
    for (const Step& s : steps) {
        EXPECT_EQ(sdl.feed(s.event, scale), s.used) << s.path;
        rt.step(1.0 / 60);
        EXPECT_EQ(pointerPath(input), s.path);
    }
    EXPECT_FALSE(input.pointerHeld());
}
