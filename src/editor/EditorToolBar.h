#pragma once
// The editor's creative tools on screen: the undo, redo and randomise buttons with their keys, and
// the lock toggle on each category button that keeps the category out of randomise.
#include <cstdint>
#include <string_view>

#include "platform/core/Runtime.h"

namespace tb {
class Button;
}
class GameManager;

// Keeps Undo and Redo pressable only when there is something to undo or redo, and turns the keys
// into presses of the buttons: Ctrl+Z, Ctrl+Shift+Z or Ctrl+Y, and R. A key does what its button
// would, so nothing happens while the button is hidden or covered, or a text field is typed in.
class EditorToolBar : public tb::Behaviour {
  public:
    tb::Ref<GameManager> gm;
    tb::Ref<tb::Button> undo, redo, randomise;

    void update() override;
    std::string_view typeName() const override { return "EditorToolBar"; }

  private:
    void pressIfReachable(tb::Button* button);
};

// On a category button: a long press or a right click toggles the category's lock, as L does for
// the category on the bar, and a small padlock shows while it is on. Scripts call "Toggle".
class CategoryLock : public tb::Behaviour {
  public:
    CategoryLock();
    tb::Ref<GameManager> gm;
    int category = 0;
    tb::Ref<tb::GameObject> button;            // the category button it sits on
    tb::Ref<tb::GameObject> padlock;           // shown while the category is kept
    static constexpr double kLongPress = 0.5;  // seconds

    void Toggle();
    void update() override;
    std::string_view typeName() const override { return "CategoryLock"; }

  private:
    std::uint64_t handledPress_ = 0;
};
