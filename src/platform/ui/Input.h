#pragma once
// Pointer, keys and text typed, as the game and the event system read them each frame. Fed by the
// app's SDL event pump or directly by tests and the script mode; what is fed between two frames
// is what the next frame sees. One per runtime.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Signal.h"

namespace tb {

class Runtime;

// clang-format off
enum class Key {
    Return, Escape, BackSpace, Tab, Delete, Left, Right, Home, End, Space, Up, Down,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Slash, Question,
    Other
};
// clang-format on

// Held modifiers of a key event (Ctrl stands for the Command key too).
enum KeyMod : unsigned { kModNone = 0, kModShift = 1u << 0, kModCtrl = 1u << 1 };

// "Return", "Escape", "BackSpace", "Tab", "Up", "a" ... "z", "0" ... "9", "Slash" or "/",
// "Question" or "?" (the names the script mode uses); letters in either case.
std::optional<Key> keyFromName(std::string_view name);
std::string_view keyName(Key key);
// A script's key with modifiers: "ctrl+a", "shift+Left", "ctrl+shift+z".
bool parseKeyChord(std::string_view chord, Key& key, unsigned& mods);

struct InputEvent {
    enum class Kind { PointerMove, PointerDown, PointerUp, Key, Text, Scroll };
    Kind kind = Kind::PointerMove;
    Vec2 position;  // pointer events: screen pixels, origin top-left, y down
    Key key = Key::Other;
    unsigned mods = kModNone;  // KeyMod bits, key events only
    std::string text;          // UTF-8
    Vec2 scroll;               // wheel steps, y up
};

class InputState {
  public:
    explicit InputState(Runtime& rt);
    ~InputState();
    InputState(const InputState&) = delete;
    InputState& operator=(const InputState&) = delete;

    // ---- what this frame sees
    Vec2 pointerPosition() const { return position_; }
    Vec2 pointerDelta() const { return position_ - framePosition_; }
    bool pointerWentDown() const { return wentDown_; }
    bool pointerHeld() const { return held_; }
    bool pointerWentUp() const { return wentUp_; }
    bool keyWentDown(Key key) const;
    const std::string& textThisFrame() const { return text_; }
    Vec2 scrollThisFrame() const { return scroll_; }
    // Where the secondary (right) button was pressed this frame; the event system never sees
    // these, so they neither click nor drag.
    const std::vector<Vec2>& secondaryPressesThisFrame() const { return secondary_; }
    // Everything fed for this frame, in order (the event system and a focused field replay it).
    const std::vector<InputEvent>& frameEvents() const { return frame_; }

    // ---- feeding (any time on the main thread; seen at the next frame's input phase)
    void feedPointerMove(Vec2 screen);
    void feedPointerDown(Vec2 screen);
    void feedPointerUp(Vec2 screen);
    void feedPointerDown() { feedPointerDown(lastFed_); }
    void feedPointerUp() { feedPointerUp(lastFed_); }
    void feedKey(Key key, unsigned mods = kModNone);
    void feedText(std::string utf8);
    void feedScroll(Vec2 steps);
    void feedSecondaryPress(Vec2 screen);
    // Down and up at one point within one frame.
    void feedTap(Vec2 screen);

    // Whether a text field has focus and wants typed text: the platform layer turns its text
    // input (and a phone's on-screen keyboard) on and off with it.
    bool textInputWanted() const { return textWanted_; }
    void setTextInputWanted(bool on);
    Signal<bool> onTextInputWanted;

    // Called at the input phase: takes what was fed as this frame's input.
    void beginFrame();

  private:
    Runtime& rt_;
    int hook_ = 0;
    std::vector<InputEvent> pending_, frame_;
    std::vector<Vec2> pendingSecondary_, secondary_;
    Vec2 position_, framePosition_, lastFed_;
    bool wentDown_ = false, held_ = false, wentUp_ = false;
    std::vector<Key> keys_;
    std::string text_;
    Vec2 scroll_;
    bool textWanted_ = false;
};

struct Input {
    // The runtime's input state, made on first use.
    static InputState& of(Runtime& rt);
};

}  // namespace tb
