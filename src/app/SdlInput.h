#pragma once
// The window's SDL events as the game's input: the left button or the first finger down is the
// pointer, the keys the game knows are keys, typed text is text.
#include <cstdint>
#include <optional>

#include <string>

#include "platform/core/Math.h"
#include "platform/ui/Clipboard.h"

union SDL_Event;

namespace tb {

class InputState;

// The window's size as the translation needs it: `pixelsPerPoint` turns the mouse's window
// points into frame pixels (they differ on dense screens); `framePixels` is the frame a touch's
// 0..1 coordinates span.
struct SdlWindowScale {
    Vec2 pixelsPerPoint{1, 1};
    Vec2 framePixels;
};

class SdlInput {
  public:
    explicit SdlInput(InputState& input) : input_(input) {}

    // Feeds one event; false when it is not input the game reads.
    bool feed(const SDL_Event& event, const SdlWindowScale& scale);

  private:
    void pointerTo(Vec2 at);

    InputState& input_;
    // The finger that is the pointer while it is down; other fingers are ignored.
    std::optional<std::int64_t> finger_;
    bool mouseHeld_ = false;    // the left button is the pointer and is down
    std::optional<Vec2> last_;  // the pointer position last fed
};

// The desktop's clipboard, for the window (SDL's video must be running).
class SdlClipboard : public Clipboard {
  public:
    std::string text() const override;
    void setText(const std::string& text) override;
};

}  // namespace tb
