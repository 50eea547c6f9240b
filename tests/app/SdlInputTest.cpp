#include <gtest/gtest.h>

#include <cstdio>

#include <SDL.h>

#include "app/SdlInput.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Input.h"

using namespace tb;

TEST(SdlInput, WindowEventsBecomeTheFramesPointerKeysAndText) {
    Runtime rt;
    InputState& input = Input::of(rt);
    const Vec2 dense{2, 2};  // a window of 640 x 360 points drawing 1280 x 720 pixels

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 50;
    EXPECT_TRUE(feedSdlEvent(e, input, dense));
    e.button.button = SDL_BUTTON_RIGHT;
    EXPECT_FALSE(feedSdlEvent(e, input, dense)) << "only the primary button is the pointer";

    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    for (SDL_Keycode code : {SDLK_RETURN, SDLK_BACKSPACE, SDLK_F5}) {
        k.key.keysym.sym = code;
        EXPECT_EQ(feedSdlEvent(k, input, dense), code != SDLK_F5);
    }
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    std::snprintf(t.text.text, sizeof t.text.text, "%s", "Zoë");
    EXPECT_TRUE(feedSdlEvent(t, input, dense));
    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    w.wheel.y = 1;
    w.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    EXPECT_TRUE(feedSdlEvent(w, input, dense));

    rt.step(1.0 / 60);
    EXPECT_TRUE(input.pointerWentDown());
    EXPECT_EQ(input.pointerPosition().x, 200);
    EXPECT_EQ(input.pointerPosition().y, 100);
    EXPECT_TRUE(input.keyWentDown(Key::Return));
    EXPECT_TRUE(input.keyWentDown(Key::BackSpace));
    EXPECT_EQ(input.textThisFrame(), "Zoë");
    EXPECT_EQ(input.scrollThisFrame().y, -1) << "a flipped wheel scrolls the other way";

    SDL_Event up{};
    up.type = SDL_MOUSEBUTTONUP;
    up.button.button = SDL_BUTTON_LEFT;
    up.button.x = 110;
    up.button.y = 50;
    feedSdlEvent(up, input, dense);
    rt.step(1.0 / 60);
    EXPECT_TRUE(input.pointerWentUp());
    EXPECT_FALSE(input.pointerHeld());
    EXPECT_EQ(input.pointerPosition().x, 220);
}
