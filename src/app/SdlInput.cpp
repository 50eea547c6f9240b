#include "app/SdlInput.h"

#include <SDL.h>

#include "platform/ui/Input.h"

namespace tb {
namespace {

std::optional<Key> keyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_BACKSPACE:
            return Key::BackSpace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_SLASH:
            return Key::Slash;
        case SDLK_QUESTION:
            return Key::Question;
        default:
            if (code >= SDLK_a && code <= SDLK_z)
                return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
            if (code >= SDLK_0 && code <= SDLK_9)
                return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
            return std::nullopt;
    }
}

}  // namespace

void SdlInput::pointerTo(Vec2 at) {
    // A press or release away from the last known position (a warped mouse, a touch that lands
    // without hovering) first moves the pointer there, so the frame sees the same path a
    // hovering mouse gives.
    if (!last_ || !(*last_ == at)) input_.feedPointerMove(at);
    last_ = at;
}

bool SdlInput::feed(const SDL_Event& e, const SdlWindowScale& scale) {
    auto points = [&](int x, int y) {
        return Vec2{static_cast<float>(x) * scale.pixelsPerPoint.x,
                    static_cast<float>(y) * scale.pixelsPerPoint.y};
    };
    auto normalised = [&](float x, float y) {
        return Vec2{x * scale.framePixels.x, y * scale.framePixels.y};
    };
    switch (e.type) {
        case SDL_MOUSEMOTION:
            // Touches arrive as fingers below; SDL's mouse copy of them would press twice.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            pointerTo(points(e.motion.x, e.motion.y));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return false;
            if (e.button.button == SDL_BUTTON_RIGHT) {
                if (e.type == SDL_MOUSEBUTTONDOWN) input_.feedSecondaryPress(points(e.button.x, e.button.y));
                return e.type == SDL_MOUSEBUTTONDOWN;
            }
            if (e.button.button != SDL_BUTTON_LEFT) return false;
            // One pointer at a time: a system's own mouse copy of a held finger is not a second press.
            if (finger_) return false;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (!down && !mouseHeld_) return false;  // the press went to a finger or outside the window
            const Vec2 at = points(e.button.x, e.button.y);
            pointerTo(at);
            if (down)
                input_.feedPointerDown(at);
            else
                input_.feedPointerUp(at);
            mouseHeld_ = down;
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL's touch copy of the mouse, where it makes one: the mouse events already count.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
            const auto id = static_cast<std::int64_t>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                if (finger_ || mouseHeld_) return false;  // a second finger, or the mouse is pressed
                finger_ = id;
            } else if (finger_ != id) {
                return false;
            }
            const Vec2 at = normalised(e.tfinger.x, e.tfinger.y);
            pointerTo(at);
            if (e.type == SDL_FINGERDOWN) input_.feedPointerDown(at);
            if (e.type == SDL_FINGERUP) {
                input_.feedPointerUp(at);
                finger_.reset();
            }
            return true;
        }
        case SDL_MOUSEWHEEL: {
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input_.feedScroll({static_cast<float>(e.wheel.x) * flip, static_cast<float>(e.wheel.y) * flip});
            return true;
        }
        case SDL_KEYDOWN:
            if (auto k = keyOf(e.key.keysym.sym)) {
                unsigned mods = kModNone;
                if (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) mods |= kModCtrl;
                if (e.key.keysym.mod & KMOD_SHIFT) mods |= kModShift;
                input_.feedKey(*k, mods);
                return true;
            }
            return false;
        case SDL_TEXTINPUT:
            input_.feedText(e.text.text);
            return true;
        default:
            return false;
    }
}

std::string SdlClipboard::text() const {
    char* t = SDL_GetClipboardText();  // never null; empty when there is nothing or on failure
    std::string out = t ? t : "";
    SDL_free(t);
    return out;
}

void SdlClipboard::setText(const std::string& text) {
    SDL_SetClipboardText(text.c_str());
}

}  // namespace tb
