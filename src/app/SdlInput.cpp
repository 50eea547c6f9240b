#include "app/SdlInput.h"

#include <optional>

#include <SDL.h>

#include "platform/core/Math.h"
#include "platform/ui/Input.h"

namespace tb {
namespace {

std::optional<Key> keyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_BACKSPACE: return Key::BackSpace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_SPACE: return Key::Space;
        default: return std::nullopt;
    }
}

}  // namespace

bool feedSdlEvent(const SDL_Event& e, InputState& input, Vec2 scale) {
    auto pixels = [&](int x, int y) { return Vec2{static_cast<float>(x) * scale.x, static_cast<float>(y) * scale.y}; };
    switch (e.type) {
        case SDL_MOUSEMOTION: input.feedPointerMove(pixels(e.motion.x, e.motion.y)); return true;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT) return false;
            input.feedPointerDown(pixels(e.button.x, e.button.y));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) return false;
            input.feedPointerUp(pixels(e.button.x, e.button.y));
            return true;
        case SDL_MOUSEWHEEL: {
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input.feedScroll({static_cast<float>(e.wheel.x) * flip, static_cast<float>(e.wheel.y) * flip});
            return true;
        }
        case SDL_KEYDOWN:
            if (auto k = keyOf(e.key.keysym.sym)) {
                input.feedKey(*k);
                return true;
            }
            return false;
        case SDL_TEXTINPUT: input.feedText(e.text.text); return true;
        default: return false;
    }
}

}  // namespace tb
