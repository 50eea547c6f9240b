#pragma once
// The window's SDL events as the game's input: the left button (and a single touch, which SDL
// reports as the mouse) is the pointer, the keys the game knows are keys, typed text is text.
union SDL_Event;

namespace tb {

class InputState;
struct Vec2;

// Feeds one event; `pixelsPerPoint` turns window points into frame pixels (they differ on dense
// screens). False when the event is not input.
bool feedSdlEvent(const SDL_Event& event, InputState& input, Vec2 pixelsPerPoint);

}  // namespace tb
