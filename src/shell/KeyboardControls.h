#pragma once
// The game's own keys, on top of the focus ring every screen has: Escape goes back (closes the
// topmost panel or prompt, the picker, the gallery; on the editor it asks to leave, as Home
// does), 1 to 9 and 0 choose the categories along the bar, Left and Right go along the item bar,
// and "?" shows the "Shortcuts" overlay. Each key does what a tap on the matching button would.
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace tb {
class GameObject;
class Runtime;
struct InputEvent;
}  // namespace tb

class KeyboardControls : public tb::Behaviour {
  public:
    KeyboardControls();

    tb::Ref<tb::GameObject> Shortcuts;        // the overlay
    tb::Ref<tb::GameObject> shortcutList;     // its text
    tb::Ref<tb::GameObject> picker;           // the colour picker's panel
    tb::Ref<tb::GameObject> pickerButton;     // what closes it again
    tb::Ref<tb::GameObject> itemArea;         // the editor's item bars
    tb::Ref<tb::GameObject> categoryButtons;  // the category bar's buttons

    void awake() override;
    void onDestroy() override;

    // One key of a frame; true when it was the game's.
    bool onKey(const tb::InputEvent& e);
    void ShowShortcuts();
    void HideShortcuts();
    // Presses the back button of what is on top; false when there is none (the home screen).
    bool back();
    // The category button at a place on the bar (0 is the first), when it is in reach.
    bool chooseCategory(int place);
    // Moves the ring one thumbnail along the shown item bar, or onto the bar from anywhere else.
    bool alongItemBar(int direction);

    std::string_view typeName() const override { return "KeyboardControls"; }

  private:
    bool press(tb::GameObject& button);
    int handler_ = 0;
};

namespace shell {

// "KeyboardControls" and the hidden "Shortcuts" overlay under `overlays`; the editor's parts are
// found by name below `canvas`, the picker panel is given.
KeyboardControls& addKeyboardControls(tb::Runtime& rt, tb::GameObject& canvas, tb::GameObject& overlays,
                                      tb::GameObject* picker);

}  // namespace shell
